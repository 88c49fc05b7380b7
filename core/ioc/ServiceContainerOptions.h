#pragma once

#include "core/ioc/ServiceBinding.h"

#include <atomic>
#include <memory>

namespace Modules::General::Ioc {

// Options of a container; read at each use, so later changes affect what is built afterwards.
class ServiceContainerOptions {
public:
    ServiceContainerOptions() = default;

    // One shared options object with the defaults.
    static const std::shared_ptr<ServiceContainerOptions>& Default();

    ServiceContainerMode Mode() const { return mode_.load(); }
    void SetMode(ServiceContainerMode mode) { mode_.store(mode); }
    // false: transient instances are not kept for disposal.
    bool CaptureDisposableTransientServices() const { return captureTransients_.load(); }
    void SetCaptureDisposableTransientServices(bool value) { captureTransients_.store(value); }
    // false: every constructor parameter must be resolvable.
    bool AllowToInjectDefaults() const { return injectDefaults_.load(); }
    void SetAllowToInjectDefaults(bool value) { injectDefaults_.store(value); }

private:
    std::atomic<ServiceContainerMode> mode_{ServiceContainerMode::RuntimeMultiThread};
    std::atomic<bool> captureTransients_{false};
    std::atomic<bool> injectDefaults_{false};
};

}  // namespace Modules::General::Ioc

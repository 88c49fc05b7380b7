#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/editor/AdvertisingEditorSettings.h"
#include "core/contracts/advertising/IAdvertisingService.h"
#include "core/contracts/advertising/IEventAds.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

// The test ad network ("editor"), meant for development runs only: it is not supported on this
// platform, so the advertising manager drops it before starting anything. It keeps its settings and
// has no ad kinds in this build: it never has an ad. A start it is asked for anyway reports Skipped.
class EditorAdvertisingServiceImplementor : public General::Abstraction::IAdvertisingService {
public:
    static constexpr const char* kServiceName = "editor";

    explicit EditorAdvertisingServiceImplementor(AdvertisingEditorSettings settings);

    const AdvertisingEditorSettings& Settings() const { return settings_; }

    bool IsSupportedByCurrentPlatform() const override { return false; }
    std::string ServiceName() const override { return kServiceName; }
    std::vector<std::shared_ptr<IEventAds>> SupportedAdsModules() const override { return {}; }

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return true; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    void Initialize() override;

private:
    AdvertisingEditorSettings settings_;
    ServiceInitializedEvent onServiceInitialized_;
};

MODULES_TYPE(EditorAdvertisingServiceImplementor, "Modules.Advertising.EditorAdvertisingServiceImplementor",
             .Bases<General::Abstraction::IAdvertisingService>().NoPublicConstructor())

}  // namespace Modules::Advertising

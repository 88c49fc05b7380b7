#pragma once

#include <memory>
#include <string>

#include <nlohmann/ordered_map.hpp>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/testdata/SamplingAbTestData.h"

namespace Modules::General::Abstraction {

// The sampling settings of every analytics back-end, keyed by the back-end's full class name.
class ModulesSamplingAbTestData : public virtual IAbTestData {
public:
    // Kept in insertion order.
    using SamplingMap = nlohmann::ordered_map<std::string, std::shared_ptr<SamplingAbTestData>>;

    static constexpr const char* AdjustModuleName = "Modules.Adjust.AdjustAnalyticsServiceImplementor";
    static constexpr const char* AppsFlyerModuleName = "Modules.AppsFlyer.AppsFlyerAnalyticsServiceImplementor";
    static constexpr const char* FirebaseModuleName = "Modules.Firebase.FirebaseAnalyticsServiceImplementor";

    // Migration off; Adjust and AppsFlyer with the default sampling, Firebase with none.
    ModulesSamplingAbTestData();

    // Whether a player whose stored decision at a back-end is "not drawn" may be drawn once more.
    virtual bool IsSamplingMigrationAllowed() const { return isSamplingMigrationAllowed_; }
    virtual void SetIsSamplingMigrationAllowed(bool value) { isSamplingMigrationAllowed_ = value; }
    virtual const SamplingMap& SamplingTestDataPerModule() const { return samplingTestDataPerModule_; }
    virtual void SetSamplingTestDataPerModule(SamplingMap value) { samplingTestDataPerModule_ = std::move(value); }

private:
    bool isSamplingMigrationAllowed_ = false;
    SamplingMap samplingTestDataPerModule_;
};

}  // namespace Modules::General::Abstraction

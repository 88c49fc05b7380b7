#pragma once

#include <map>
#include <string>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/testdata/SamplingAbTestData.h"

namespace Modules::General::Abstraction {

// The sampling settings of every analytics back-end, keyed by the back-end's full class name.
class ModulesSamplingAbTestData : public virtual IAbTestData {
public:
    // Each entry owns its own record.
    using SamplingMap = std::map<std::string, SamplingAbTestData>;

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

    MODULES_PROPERTY_FIELDS(ModulesSamplingAbTestData,
                            MODULES_PROPERTY_FIELD(ModulesSamplingAbTestData, bool, IsSamplingMigrationAllowed),
                            MODULES_PROPERTY_FIELD(ModulesSamplingAbTestData, SamplingMap, SamplingTestDataPerModule))

private:
    bool isSamplingMigrationAllowed_ = false;
    SamplingMap samplingTestDataPerModule_;
};

MODULES_TYPE(ModulesSamplingAbTestData, "Modules.General.Abstraction.ModulesSamplingAbTestData",
             .Bases<IAbTestData>().Attribute(AbTestDataFieldsOf<ModulesSamplingAbTestData>()))

}  // namespace Modules::General::Abstraction

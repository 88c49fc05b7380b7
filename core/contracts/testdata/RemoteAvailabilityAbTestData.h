#pragma once

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"

namespace Modules::General::Abstraction {

// The remote switch that can close the game for one test group.
class RemoteAvailabilityAbTestData : public virtual IAbTestData {
public:
    // False: the remote availability service shows its blocking popup.
    bool IsApplicationEnabled() const { return isApplicationEnabled_; }
    void SetIsApplicationEnabled(bool value) { isApplicationEnabled_ = value; }
    // Switch of an attribution back-end this build does not contain; nothing reads it.
    bool IsAppsflyerInitializationEnabled() const { return isAppsflyerInitializationEnabled_; }
    void SetIsAppsflyerInitializationEnabled(bool value) { isAppsflyerInitializationEnabled_ = value; }

    MODULES_PROPERTY_FIELDS(RemoteAvailabilityAbTestData,
                            MODULES_PROPERTY_FIELD(RemoteAvailabilityAbTestData, bool, IsApplicationEnabled),
                            MODULES_PROPERTY_FIELD(RemoteAvailabilityAbTestData, bool, IsAppsflyerInitializationEnabled))

private:
    bool isApplicationEnabled_ = true;
    bool isAppsflyerInitializationEnabled_ = true;
};

MODULES_TYPE(RemoteAvailabilityAbTestData, "Modules.General.Abstraction.RemoteAvailabilityAbTestData",
             .Bases<IAbTestData>().Attribute(AbTestDataFieldsOf<RemoteAvailabilityAbTestData>()))

}  // namespace Modules::General::Abstraction

#pragma once

#include <string>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::InAppUpdate {

// The store-version check's rules, as the experiment manifest sets them: whether a soft update is
// offered, and the version below which the update is forced (empty: none).
class InAppUpdateAbTestData : public virtual Abstraction::IAbTestData {
public:
    InAppUpdateAbTestData() = default;

    bool IsSoftUpdateEnabled() const { return isSoftUpdateEnabled_; }
    void SetIsSoftUpdateEnabled(bool value) { isSoftUpdateEnabled_ = value; }
    const std::string& ForcedUpdateVersion() const { return forcedUpdateVersion_; }
    void SetForcedUpdateVersion(std::string value) { forcedUpdateVersion_ = std::move(value); }

    MODULES_PROPERTY_FIELDS(InAppUpdateAbTestData, MODULES_PROPERTY_FIELD(InAppUpdateAbTestData, bool, IsSoftUpdateEnabled),
                            MODULES_PROPERTY_FIELD(InAppUpdateAbTestData, std::string, ForcedUpdateVersion))

private:
    bool isSoftUpdateEnabled_ = false;
    std::string forcedUpdateVersion_;
};

MODULES_TYPE(InAppUpdateAbTestData, "Modules.General.InAppUpdate.InAppUpdateAbTestData",
             .Bases<Abstraction::IAbTestData>().Attribute(Abstraction::AbTestDataFieldsOf<InAppUpdateAbTestData>()))

}  // namespace Modules::General::InAppUpdate

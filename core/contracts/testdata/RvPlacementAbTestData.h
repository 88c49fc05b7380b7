#pragma once

#include <string>

#include "core/contracts/testdata/AbTestRvSettings.h"
#include "core/system/FieldList.h"

namespace Modules::General::Abstraction {

// The rewarded-video settings of one named placement; read-only once made.
class RvPlacementAbTestData {
public:
    // An unnamed placement with the default settings (what the manifest reader starts from).
    RvPlacementAbTestData() = default;
    RvPlacementAbTestData(std::string placementName, AbTestRvSettings rvSettings)
        : placementName_(std::move(placementName)), rvSettings_(std::move(rvSettings)) {}

    const std::string& PlacementName() const { return placementName_; }
    const AbTestRvSettings& RvSettings() const { return rvSettings_; }

    friend const FieldList<RvPlacementAbTestData>& ModulesFieldsOf(TypeTag<RvPlacementAbTestData>) {
        static const FieldList<RvPlacementAbTestData> fields{
            MakeField<RvPlacementAbTestData>("PlacementName", &RvPlacementAbTestData::placementName_),
            MakeField<RvPlacementAbTestData>("RvSettings", &RvPlacementAbTestData::rvSettings_)};
        return fields;
    }

private:
    std::string placementName_;
    AbTestRvSettings rvSettings_;
};

MODULES_TYPE(RvPlacementAbTestData, "Modules.General.Abstraction.RvPlacementAbTestData")

}  // namespace Modules::General::Abstraction

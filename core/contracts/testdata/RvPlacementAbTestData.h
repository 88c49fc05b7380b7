#pragma once

#include <memory>
#include <string>

#include "core/contracts/testdata/AbTestRvSettings.h"

namespace Modules::General::Abstraction {

// The rewarded-video settings of one named placement.
class RvPlacementAbTestData {
public:
    RvPlacementAbTestData(std::string placementName, std::shared_ptr<AbTestRvSettings> rvSettings)
        : placementName_(std::move(placementName)), rvSettings_(std::move(rvSettings)) {}

    const std::string& PlacementName() const { return placementName_; }
    const std::shared_ptr<AbTestRvSettings>& RvSettings() const { return rvSettings_; }

private:
    std::string placementName_;
    std::shared_ptr<AbTestRvSettings> rvSettings_;
};

}  // namespace Modules::General::Abstraction

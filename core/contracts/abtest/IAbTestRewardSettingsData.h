/*
 * Extends advertising test data with a list of reward settings. Both bases are inherited
 * virtually, so an object holds one IAbTestData although two paths lead to it, and conversion to
 * it stays unambiguous.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/testdata/RvPlacementAbTestData.h"

namespace Modules::General::Abstraction {

// Advertising test data that carries rewarded-video settings per placement.
class IAbTestRewardSettingsData : public virtual IAdvertisingAbTestData, public virtual IAbTestData {
public:
    virtual std::vector<RvPlacementAbTestData> GetRewardsSettings() = 0;
};

MODULES_INTERFACE(IAbTestRewardSettingsData, "Modules.General.Abstraction.IAbTestRewardSettingsData",
                  .Bases<IAdvertisingAbTestData, IAbTestData>())

}  // namespace Modules::General::Abstraction

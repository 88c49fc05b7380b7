#pragma once

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

// The game's remote-settings test data, filled from the experiment manifest.
class ZvAbTestData : public virtual Modules::General::Abstraction::IAbTestData {
public:
    ZvAbTestData() = default;

    // Whether the coffee-break interstitial is shown.
    bool showCoffeeBreakInter = true;

    MODULES_FIELDS(ZvAbTestData, showCoffeeBreakInter)
};

MODULES_TYPE(ZvAbTestData, "ZvAbTestData",
             .Bases<Modules::General::Abstraction::IAbTestData>().Attribute(
                 Modules::General::Abstraction::AbTestDataFieldsOf<ZvAbTestData>()))

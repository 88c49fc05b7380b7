#pragma once

#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

// The game's advertising test data: the default in-game advertising record, unchanged. One object is
// registered both with the advertising settings and with the A/B service, which fills it in place.
class AdvertisingAbTestData : public Modules::Advertising::DefaultAdvertisingTestData {
public:
    AdvertisingAbTestData() = default;

    MODULES_DERIVED_FIELDS(AdvertisingAbTestData, Modules::Advertising::DefaultAdvertisingTestData)
};

MODULES_TYPE(AdvertisingAbTestData, "AdvertisingAbTestData",
             .Bases<Modules::Advertising::DefaultAdvertisingTestData, Modules::Advertising::IInGameAdvertisingAbTestData,
                    Modules::General::Abstraction::IAdvertisingAbTestData, Modules::General::Abstraction::IAbTestData>()
                 .Attribute(Modules::General::Abstraction::AbTestDataFieldsOf<AdvertisingAbTestData>()))

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"

namespace Modules::General::Abstraction {

// Which analytics events a share of the players does not send to one analytics back-end.
class SamplingAbTestData : public virtual IAbTestData {
public:
    static constexpr std::int32_t DefaultSamplingDropPercent = 95;

    // 95 % and the standard list of dropped events.
    SamplingAbTestData();
    SamplingAbTestData(std::int32_t samplingDropPercent, std::vector<std::string> samplingDropEvents);

    // The chance in percent that a player is drawn into sampling at the back-end; 0 means never.
    virtual std::int32_t SamplingDropPercent() const { return samplingDropPercent_; }
    virtual void SetSamplingDropPercent(std::int32_t value) { samplingDropPercent_ = value; }
    // The events a drawn player does not send to the back-end.
    virtual const std::vector<std::string>& SamplingDropEvents() const { return samplingDropEvents_; }
    virtual void SetSamplingDropEvents(std::vector<std::string> value) { samplingDropEvents_ = std::move(value); }

    // The 71 event names dropped by default, in order.
    static const std::vector<std::string>& DefaultSamplingDropEvents();

    MODULES_PROPERTY_FIELDS(SamplingAbTestData, MODULES_PROPERTY_FIELD(SamplingAbTestData, std::int32_t, SamplingDropPercent),
                      MODULES_PROPERTY_FIELD(SamplingAbTestData, std::vector<std::string>, SamplingDropEvents))

private:
    std::int32_t samplingDropPercent_;
    std::vector<std::string> samplingDropEvents_;
};

MODULES_TYPE(SamplingAbTestData, "Modules.General.Abstraction.SamplingAbTestData",
             .Bases<IAbTestData>().Attribute(AbTestDataFieldsOf<SamplingAbTestData>()))

}  // namespace Modules::General::Abstraction

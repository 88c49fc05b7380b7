#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// The "ab_test" part of the experiment manifest.
class IAbTestDataModel {
public:
    virtual ~IAbTestDataModel() = default;
    virtual std::int32_t Percent() const = 0;
    virtual void SetPercent(std::int32_t value) = 0;
    virtual nlohmann::json Data() const = 0;
    virtual void SetData(nlohmann::json value) = 0;
    // A group drawn at random: its name and its data.
    virtual std::pair<std::string, nlohmann::json> GetRandomTestData() = 0;
};

MODULES_INTERFACE(IAbTestDataModel, "Modules.General.Abstraction.IAbTestDataModel")

}  // namespace Modules::General::Abstraction

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/contracts/analytics/IEventLogger.h"
#include "core/system/Type.h"

namespace Modules::Analytics {

// Calls the hub holds until the processor is bound. `type` is the back-end addressed, or null for a call
// meant for every back-end.
struct CachedEvent {
    const General::Type* type = nullptr;
    std::string eventName;
    General::Abstraction::EventParameters parameters;
};

struct CachedConversionEvent {
    const General::Type* type = nullptr;
    std::string eventName;
    General::Abstraction::ConversionEventParameters parameters;
};

struct CachedImpressionEvent {
    const General::Type* type = nullptr;
    std::string eventName;
    std::string impressionJsonData;
    std::string adIdentifier;
    float revenue = 0.0f;
    std::string sessionId;
};

struct CachedUserProperty {
    const General::Type* type = nullptr;
    std::string name;
    std::string value;
};

// The stored form of the held lists: one JSON array per kind, one object per call in call order, the
// members in the order of the record's fields; "type" is null or the back-end's full class name.
namespace CachedRecordsJson {

// Resolves a stored back-end name; null when no such back-end is known.
using TypeResolver = const General::Type* (*)(std::string_view fullName);

nlohmann::ordered_json ToJson(const CachedEvent& record);
nlohmann::ordered_json ToJson(const CachedConversionEvent& record);
nlohmann::ordered_json ToJson(const CachedImpressionEvent& record);
nlohmann::ordered_json ToJson(const CachedUserProperty& record);

// One record read back; empty (with the reason in `why`) when a member is missing or of the wrong kind.
// A record naming an unknown back-end sets `unknownType` to that name and gives empty.
template <class Record>
std::optional<Record> FromJson(const nlohmann::ordered_json& json, TypeResolver resolve, std::string& why,
                               std::string& unknownType);

// Parses a stored list with the depth and size limits of outside JSON, keeping member order; empty with
// the reason when it is not a JSON array.
std::optional<nlohmann::ordered_json> ParseList(std::string_view text, std::string& why);

}  // namespace CachedRecordsJson

}  // namespace Modules::Analytics

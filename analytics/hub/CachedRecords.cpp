/*
 * Turns the calls held for later into JSON objects and reads them back, one ToJson and one
 * FromJson for each kind of record. A stored list goes through ParseList first, which checks only
 * the text and the outer array; the elements are then judged one at a time by FromJson. Reading
 * starts with ReadHead, which settles the addressed back-end, and then takes the remaining
 * members, stopping at the first bad one. No reader throws for a wrong member: it gives an empty
 * optional, with either `why` or `unknownType` filled in.
 */
#include "analytics/hub/CachedRecords.h"

#include "engine/os/JsonLimits.h"

namespace Modules::Analytics::CachedRecordsJson {

using General::Abstraction::ConversionEventParameters;
using General::Abstraction::EventParameters;
using Json = nlohmann::ordered_json;

namespace {

// A null type is written as JSON null, so a call meant for every back-end stays distinct from one
// that names a class.
Json TypeJson(const General::Type* type) { return type ? Json(type->FullName()) : Json(nullptr); }

// Reads "type"; false when it is neither null nor a known back-end's name.
bool ReadType(const Json& json, TypeResolver resolve, const General::Type*& type, std::string& why,
              std::string& unknownType) {
    auto it = json.find("type");
    // A missing "type" and a null one mean the same: the record is for every back-end.
    if (it == json.end() || it->is_null()) {
        type = nullptr;
        return true;
    }
    if (!it->is_string()) {
        why = "\"type\" is not a text";
        return false;
    }
    // Here `why` stays untouched and only `unknownType` is set, which lets the caller tell a
    // well-formed record for an unknown back-end from a malformed one.
    type = resolve(it->get_ref<const std::string&>());
    if (!type) unknownType = it->get<std::string>();
    return type != nullptr;
}

bool ReadText(const Json& json, const char* name, std::string& out, std::string& why);

// The members every record starts with: an object with a "type" that names a known back-end or none.
bool ReadHead(const Json& json, TypeResolver resolve, const General::Type*& type, std::string& why,
              std::string& unknownType) {
    // find() on a value that is not an object finds nothing, so without this test an element such
    // as 5 would pass as a record without a back-end and be refused later for a misleading reason.
    if (!json.is_object()) {
        why = "a record is not an object";
        return false;
    }
    return ReadType(json, resolve, type, why, unknownType);
}

// An empty text is accepted; only absence or another JSON kind fails, and then `out` keeps its
// value.
bool ReadText(const Json& json, const char* name, std::string& out, std::string& why) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) {
        why = std::string("\"") + name + "\" is missing or not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

Json ToJson(const CachedEvent& record) {
    // No parameters are stored as null rather than {}. FromJson takes null, {} and a missing
    // member alike as an empty map.
    Json parameters = nullptr;
    if (!record.parameters.empty()) {
        parameters = Json::object();
        for (const auto& [key, value] : record.parameters) parameters[key] = value;
    }
    return Json{{"type", TypeJson(record.type)}, {"eventName", record.eventName}, {"parameters", std::move(parameters)}};
}

Json ToJson(const CachedConversionEvent& record) {
    Json parameters = nullptr;
    if (!record.parameters.empty()) {
        parameters = Json::object();
        // The value keeps its own JSON kind here, where CachedEvent holds texts only.
        for (const auto& [key, value] : record.parameters) parameters[key] = Json(value);
    }
    return Json{{"type", TypeJson(record.type)}, {"eventName", record.eventName}, {"parameters", std::move(parameters)}};
}

Json ToJson(const CachedImpressionEvent& record) {
    // Widening the float to double is exact, so the narrowing in FromJson gives back the same
    // float: 0.1f is held as about 0.100000001490116 and returns as 0.1f.
    return Json{{"type", TypeJson(record.type)},
                {"eventName", record.eventName},
                {"impressionJsonData", record.impressionJsonData},
                {"adIdentifier", record.adIdentifier},
                {"revenue", static_cast<double>(record.revenue)},
                {"sessionId", record.sessionId}};
}

Json ToJson(const CachedUserProperty& record) {
    return Json{{"type", TypeJson(record.type)}, {"name", record.name}, {"value", record.value}};
}

template <>
std::optional<CachedEvent> FromJson<CachedEvent>(const Json& json, TypeResolver resolve, std::string& why,
                                                 std::string& unknownType) {
    CachedEvent record;
    if (!ReadHead(json, resolve, record.type, why, unknownType)) return std::nullopt;
    if (!ReadText(json, "eventName", record.eventName, why)) return std::nullopt;
    auto it = json.find("parameters");
    if (it != json.end() && !it->is_null()) {
        // The comma expression sets the reason first and then returns the empty optional.
        if (!it->is_object()) return why = "\"parameters\" is not an object", std::nullopt;
        for (const auto& [key, value] : it->items()) {
            // One bad parameter refuses the whole record, so a call is never restored with part of
            // its parameters.
            if (!value.is_string()) return why = "a parameter is not a text", std::nullopt;
            record.parameters.insert_or_assign(key, value.get<std::string>());
        }
    }
    return record;
}

template <>
std::optional<CachedConversionEvent> FromJson<CachedConversionEvent>(const Json& json, TypeResolver resolve,
                                                                     std::string& why, std::string& unknownType) {
    CachedConversionEvent record;
    if (!ReadHead(json, resolve, record.type, why, unknownType)) return std::nullopt;
    if (!ReadText(json, "eventName", record.eventName, why)) return std::nullopt;
    auto it = json.find("parameters");
    if (it != json.end() && !it->is_null()) {
        if (!it->is_object()) return why = "\"parameters\" is not an object", std::nullopt;
        // Any JSON kind is accepted as a value, null included. The conversion to plain
        // nlohmann::json sorts the members of nested objects by key: {"b":1,"a":2} becomes
        // {"a":2,"b":1}.
        for (const auto& [key, value] : it->items()) record.parameters.insert_or_assign(key, nlohmann::json(value));
    }
    return record;
}

template <>
std::optional<CachedImpressionEvent> FromJson<CachedImpressionEvent>(const Json& json, TypeResolver resolve,
                                                                     std::string& why, std::string& unknownType) {
    CachedImpressionEvent record;
    if (!ReadHead(json, resolve, record.type, why, unknownType)) return std::nullopt;
    // The chain stops at the first failure, so `why` names the first bad member in this order.
    if (!ReadText(json, "eventName", record.eventName, why) ||
        !ReadText(json, "impressionJsonData", record.impressionJsonData, why) ||
        !ReadText(json, "adIdentifier", record.adIdentifier, why) || !ReadText(json, "sessionId", record.sessionId, why))
        return std::nullopt;
    auto it = json.find("revenue");
    // Integers count as numbers too: a stored 1 reads as 1.0f.
    if (it == json.end() || !it->is_number()) return why = "\"revenue\" is missing or not a number", std::nullopt;
    record.revenue = it->get<float>();
    return record;
}

template <>
std::optional<CachedUserProperty> FromJson<CachedUserProperty>(const Json& json, TypeResolver resolve,
                                                               std::string& why, std::string& unknownType) {
    CachedUserProperty record;
    if (!ReadHead(json, resolve, record.type, why, unknownType)) return std::nullopt;
    if (!ReadText(json, "name", record.name, why) || !ReadText(json, "value", record.value, why)) return std::nullopt;
    return record;
}

std::optional<Json> ParseList(std::string_view text, std::string& why) {
    // Both limits are tested on the raw text, before a JSON tree is built from it.
    if (text.size() > loom::kDefaultMaxJsonBytes) return why = "the text is over the size limit", std::nullopt;
    if (!loom::JsonDepthWithin(text)) return why = "the text is nested too deep", std::nullopt;
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // turns into a reason.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return why = "the text is not JSON", std::nullopt;
    if (!json.is_array()) return why = "the text is not a JSON array", std::nullopt;
    return json;
}

}  // namespace Modules::Analytics::CachedRecordsJson

/*
 * Keeps the whole record in one ordered JSON object, so entries stay in insertion order through
 * saving and loading. Init creates that object; until it has run, lookups find nothing and Add and
 * RemovePendingRequests do nothing. The queries by type share one test, IsOfType, which passes
 * over malformed entries.
 */
#include "game/state/RequestsInfo.h"

#include "engine/os/Crypto.h"
#include "engine/os/Log.h"

void RequestsInfo::Init(std::string_view str) {
    _mainDic = nlohmann::ordered_json::object();
    if (str.empty()) return;
    const std::optional<std::string> bytes = loom::Crypto::FromBase64(str);
    if (bytes) {
        // The flags demand that all input is consumed and turn off exceptions: bad bytes give a
        // discarded value, which fails is_object and falls through to the warning.
        auto decoded = nlohmann::ordered_json::from_bson(*bytes, true, false);
        if (decoded.is_object()) {
            _mainDic = std::move(decoded);
            return;
        }
    }
    loom::Log::Warning("RequestsInfo: stored requests could not be read; starting empty");
}

std::string RequestsInfo::SaveToString() const {
    // Without a dictionary this encodes an empty object, five BSON bytes, so the result is never
    // empty text.
    const auto bson = nlohmann::ordered_json::to_bson(_mainDic.value_or(nlohmann::ordered_json::object()));
    return loom::Crypto::Base64(std::string_view(reinterpret_cast<const char*>(bson.data()), bson.size()));
}

bool RequestsInfo::ContainsKey(std::string_view key) const { return _mainDic && _mainDic->contains(key); }

void RequestsInfo::Add(const std::string& key, const std::string& userId, int leavesNumber, const std::string& reqType) {
    if (!_mainDic) return;
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry[std::string(kUserIDJsonKey)] = userId;
    entry[std::string(kLeavesNumberJsonKey)] = leavesNumber;
    entry[std::string(kRequestTypeJsonKey)] = reqType;
    (*_mainDic)[key] = std::move(entry);
}

bool RequestsInfo::IsOfType(const nlohmann::ordered_json& entry, std::string_view requestType) {
    if (!entry.is_object()) return false;
    const auto type = entry.find(kRequestTypeJsonKey);
    return type != entry.end() && type->is_string() && type->get_ref<const std::string&>() == requestType;
}

bool RequestsInfo::HasRequestsOfType(std::string_view requestType) const {
    if (!_mainDic) return false;
    for (const auto& [key, entry] : _mainDic->items()) {
        if (IsOfType(entry, requestType)) return true;
    }
    return false;
}

std::vector<std::string> RequestsInfo::GetPendingRequestsFriendsIds(std::string_view requestType, int& leaves) const {
    leaves = 0;
    std::vector<std::string> ids;
    if (!_mainDic) return ids;
    for (const auto& [key, entry] : _mainDic->items()) {
        if (!IsOfType(entry, requestType)) continue;
        // A missing user id still adds an empty string, so ids has one element per matching entry.
        ids.push_back(entry.value(std::string(kUserIDJsonKey), std::string()));
        leaves += entry.value(std::string(kLeavesNumberJsonKey), 0);
    }
    return ids;
}

void RequestsInfo::RemovePendingRequests(std::string_view requestType) {
    if (!_mainDic) return;
    std::vector<std::string> keys;
    for (const auto& [key, entry] : _mainDic->items()) {
        if (IsOfType(entry, requestType)) keys.push_back(key);
    }
    // Erasing from an ordered object shifts its elements and invalidates iterators, hence the keys
    // gathered first.
    for (const std::string& key : keys) _mainDic->erase(key);
}

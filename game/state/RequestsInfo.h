#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// A small record of friend requests: request key -> {"userid", "leavesnumber", "reqtype"}.
// Kept as text in the JSON library's compact binary form, base64-encoded.
class RequestsInfo {
public:
    static constexpr std::string_view kRequestTypeAskFor = "askfor";
    static constexpr std::string_view kRequestTypeSend = "send";
    static constexpr std::string_view kUserIDJsonKey = "userid";
    static constexpr std::string_view kLeavesNumberJsonKey = "leavesnumber";
    static constexpr std::string_view kRequestTypeJsonKey = "reqtype";

    // No dictionary until Init.
    RequestsInfo() = default;
    explicit RequestsInfo(std::string_view strToLoad) { Init(strToLoad); }

    // A new empty dictionary, or the one decoded from `str` (SaveToString's form). Text that does not
    // decode to an object leaves the dictionary empty, with a log line.
    void Init(std::string_view str);
    bool HasDictionary() const { return _mainDic.has_value(); }

    std::string SaveToString() const;
    bool ContainsKey(std::string_view key) const;
    void Add(const std::string& key, const std::string& userId, int leavesNumber, const std::string& reqType);
    bool IsSendRequests() const { return HasRequestsOfType(kRequestTypeSend); }
    bool IsAskForRequests() const { return HasRequestsOfType(kRequestTypeAskFor); }
    // The "userid" of every entry of that type in the dictionary's order; leaves: their sum.
    std::vector<std::string> GetPendingRequestsFriendsIds(std::string_view requestType, int& leaves) const;
    void RemovePendingRequests(std::string_view requestType);

private:
    bool HasRequestsOfType(std::string_view requestType) const;
    static bool IsOfType(const nlohmann::ordered_json& entry, std::string_view requestType);

    std::optional<nlohmann::ordered_json> _mainDic;
};

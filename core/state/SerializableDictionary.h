#pragma once

#include "core/system/FieldList.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Modules::General {

// A dictionary that a settings asset carries as two parallel lists, "keysList" and "valuesList". After
// the asset is loaded the map is rebuilt from the lists (index by index, as far as both reach; a
// repeated key takes its last value). The lists are not refilled from the map: changes made through
// the operations are not part of the stored form.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    std::vector<TKey> keysList;
    std::vector<TValue> valuesList;

    // Rebuilds the map from the lists (the loader calls it after decoding them).
    void OnAfterDeserialize() {
        dictionary.clear();
        const std::size_t count = std::min(keysList.size(), valuesList.size());
        for (std::size_t i = 0; i < count; ++i) dictionary[keysList[i]] = valuesList[i];
    }
    // Nothing: the stored lists stay as loaded.
    void OnBeforeSerialize() {}

    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& [key, value] : dictionary) keys.push_back(key);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& [key, value] : dictionary) values.push_back(value);
        return values;
    }
    std::size_t Count() const { return dictionary.size(); }
    TValue& operator[](const TKey& key) { return dictionary[key]; }
    // The value, or the default when the key is absent.
    TValue Get(const TKey& key, TValue defaultValue = TValue{}) const {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? defaultValue : it->second;
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return false;
        value = it->second;
        return true;
    }
    void Add(const TKey& key, const TValue& value) { dictionary.emplace(key, value); }
    void Clear() { dictionary.clear(); }
    bool Remove(const TKey& key) { return dictionary.erase(key) > 0; }
    bool ContainsKey(const TKey& key) const { return dictionary.count(key) > 0; }
    bool ContainsValue(const TValue& value) const {
        return std::any_of(dictionary.begin(), dictionary.end(), [&](const auto& entry) { return entry.second == value; });
    }
    auto begin() const { return dictionary.begin(); }
    auto end() const { return dictionary.end(); }

private:
    std::map<TKey, TValue> dictionary;
};

// The editor's display marker of such a field; no behaviour at run time.
struct SerializableDictionaryAttribute {};

// Settings assets decode the two lists, then rebuild the map.
template <class TKey, class TValue>
struct FieldCodec<SerializableDictionary<TKey, TValue>> {
    static void Decode(const nlohmann::json& json, SerializableDictionary<TKey, TValue>& value, const std::string& path) {
        if (!json.is_object()) return detail::FieldWarning(path, "expected an object");
        if (auto it = json.find("keysList"); it != json.end())
            FieldCodec<std::vector<TKey>>::Decode(*it, value.keysList, path + ".keysList");
        if (auto it = json.find("valuesList"); it != json.end())
            FieldCodec<std::vector<TValue>>::Decode(*it, value.valuesList, path + ".valuesList");
        value.OnAfterDeserialize();
    }
    static nlohmann::json Encode(const SerializableDictionary<TKey, TValue>& value) {
        return nlohmann::json{{"keysList", FieldCodec<std::vector<TKey>>::Encode(value.keysList)},
                              {"valuesList", FieldCodec<std::vector<TValue>>::Encode(value.valuesList)}};
    }
};

}  // namespace Modules::General

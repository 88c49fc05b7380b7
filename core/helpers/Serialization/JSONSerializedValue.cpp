/*
 * Keeps one table for the whole process that leads from a type's record to its JSON codec, and
 * uses it to turn a held value into text and back. Adding a codec also registers the type, which
 * lets a stored type name lead back to the codec after loading. SetValue and OnBeforeSerialize go
 * from value to text. OnAfterDeserialize goes from text to value and ends in SetValue, so the text
 * is then rewritten in the codec's own form.
 */
#include "core/helpers/Serialization/JSONSerializedValue.h"

#include <map>
#include <mutex>

#include "core/helpers/CustomDebug.h"
#include "core/system/Exceptions.h"
#include "engine/os/JsonLimits.h"

namespace Modules::General::Serialization {

namespace {

struct CodecTable {
    std::mutex mutex;
    std::map<const Type*, std::shared_ptr<const JsonValueCodecs::Codec>> codecs;
};

CodecTable& Table() {
    static CodecTable table;
    return table;
}

void Warn(const std::string& text) { CustomDebug::Write(LogLevel::Warning, "JSONSerializedValue: " + text); }

void AddRaw(const Type& type, JsonValueCodecs::Codec codec) {
    TypeRegistry::Shared().Register(type);
    CodecTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The key is the address of the type record, and a later codec for the same type replaces the
    // earlier one.
    table.codecs[&type] = std::make_shared<const JsonValueCodecs::Codec>(std::move(codec));
}

template <class T>
void AddBuiltIn() {
    AddRaw(TypeOf<T>(), JsonValueCodecs::MakeCodec<T>());
}

// The built-in kinds and the JSON tree itself, added before the first use of the table.
void EnsureBuiltIns() {
    // A static local is initialised once even when several threads arrive together; the others
    // wait. The body goes through AddRaw because Add would enter this initialiser again.
    static const bool added = [] {
        AddBuiltIn<bool>();
        AddBuiltIn<int>();
        AddBuiltIn<long long>();
        AddBuiltIn<float>();
        AddBuiltIn<double>();
        AddBuiltIn<std::string>();
        JsonValueCodecs::Codec tree;
        tree.write = [](const Object& value) {
            auto typed = value.As<JsonTree>();
            return typed ? typed->value : nlohmann::json();
        };
        tree.read = [](const nlohmann::json& json) { return ObjectOf(std::make_shared<JsonTree>(JsonTree{json})); };
        AddRaw(TypeOf<JsonTree>(), std::move(tree));
        return true;
    }();
    (void)added;
}

}  // namespace

void JsonValueCodecs::Add(const Type& type, Codec codec) {
    EnsureBuiltIns();
    AddRaw(type, std::move(codec));
}

const JsonValueCodecs::Codec* JsonValueCodecs::Find(const Type& type) {
    EnsureBuiltIns();
    CodecTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.codecs.find(&type);
    return it == table.codecs.end() ? nullptr : it->second.get();
}

void JSONSerializedValue::SetValue(const Object& value) {
    if (!value) throw ArgumentNullException("value");
    _value = value;
    // The name has to be set before WriteJson, whose warning quotes it.
    type = value.GetType()->FullName();
    WriteJson();
}

void JSONSerializedValue::WriteJson() {
    const JsonValueCodecs::Codec* codec = JsonValueCodecs::Find(*_value.GetType());
    if (codec == nullptr) {
        Warn("no JSON form is registered for " + type + "; its text is left empty");
        json.clear();
        return;
    }
    json = codec->write(_value).dump();
}

void JSONSerializedValue::OnBeforeSerialize() {
    // An empty value leaves the text alone, so text that could not be read after loading is still
    // there at the next save.
    if (_value) WriteJson();
}

void JSONSerializedValue::OnAfterDeserialize() {
    if (json.empty()) return;
    const Type* found = type.empty() ? &TypeOf<JsonTree>() : TypeRegistry::Shared().Find(type);
    const JsonValueCodecs::Codec* codec = found ? JsonValueCodecs::Find(*found) : nullptr;
    if (codec == nullptr) {
        Warn("the type '" + type + "' is not registered; the value stays empty");
        _value = {};
        return;
    }
    const nlohmann::json parsed = loom::ParseOutsideJsonOrDiscarded(json);
    Object value = parsed.is_discarded() ? Object() : codec->read(parsed);
    if (!value) {
        Warn("the text is not a value of " + found->FullName() + "; the value stays empty");
        _value = {};
        return;
    }
    // Also refreshes the type name, so text that came without one is stored with a name from here
    // on.
    SetValue(value);
}

}  // namespace Modules::General::Serialization

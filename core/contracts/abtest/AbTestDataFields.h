#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/system/FieldList.h"

namespace Modules::General::Abstraction {

// One public property of a test-data class, readable and writable on an object known only as IAbTestData.
struct AbTestDataField {
    std::string name;
    // Reads the JSON value into the property (a value of the wrong kind is logged and leaves it as it was).
    std::function<void(IAbTestData&, const nlohmann::json&, const std::string& path)> decode;
    // Writes the property under its name into a JSON object.
    std::function<void(const IAbTestData&, nlohmann::json&)> encode;
};

// The properties of a test-data class, attached to its type record so that the A/B service can fill
// objects of classes it only knows at run time:
//   MODULES_TYPE(MyTestData, "Ns.MyTestData", .Bases<IAbTestData>().Attribute(AbTestDataFieldsOf<MyTestData>()))
//   ... ObjectOf(data).GetType()->GetAttribute<AbTestDataFieldsAttribute>()
struct AbTestDataFieldsAttribute {
    std::vector<AbTestDataField> fields;
};

template <class C>
    requires HasFields<C>
AbTestDataFieldsAttribute AbTestDataFieldsOf() {
    AbTestDataFieldsAttribute attribute;
    for (const auto& field : FieldsOf<C>()) {
        AbTestDataField erased;
        erased.name = field.name;
        erased.decode = [decode = field.decode](IAbTestData& data, const nlohmann::json& json, const std::string& path) {
            decode(dynamic_cast<C&>(data), json, path);
        };
        erased.encode = [encode = field.encode](const IAbTestData& data, nlohmann::json& json) {
            encode(dynamic_cast<const C&>(data), json);
        };
        attribute.fields.push_back(std::move(erased));
    }
    return attribute;
}

// A serialised property of class C reached through its getter and setter (so overrides of virtual
// properties are honoured), under the property's name.
template <class C, class T>
FieldInfo<C> MakePropertyField(std::string name, std::function<T(const C&)> get, std::function<void(C&, T)> set) {
    FieldInfo<C> info;
    info.name = name;
    info.decode = [get, set](C& object, const nlohmann::json& json, const std::string& path) {
        T value = get(object);
        FieldCodec<T>::Decode(json, value, path);
        set(object, std::move(value));
    };
    info.encode = [get, name](const C& object, nlohmann::json& json) { json[name] = FieldCodec<T>::Encode(get(object)); };
    return info;
}

}  // namespace Modules::General::Abstraction

// A property field of class C: getter `C::P()` and setter `C::SetP(value)`, value type T.
#define MODULES_PROPERTY_FIELD(C, T, P)                                                               \
    ::Modules::General::Abstraction::MakePropertyField<C, T>(                                         \
        #P, [](const C& object) -> T { return object.P(); }, [](C& object, T value) { object.Set##P(std::move(value)); })

// Inside the class body: the field list of C made of the given field expressions, in order.
//   MODULES_PROPERTY_FIELDS(C, MODULES_PROPERTY_FIELD(C, int, Count), MODULES_PROPERTY_FIELD(C, bool, IsOn))
#define MODULES_PROPERTY_FIELDS(C, ...)                                                                   \
    friend const ::Modules::General::FieldList<C>& ModulesFieldsOf(::Modules::General::TypeTag<C>) {     \
        static const ::Modules::General::FieldList<C> fields{__VA_ARGS__};                               \
        return fields;                                                                                   \
    }

/*
 * Turns the engine's float vectors into JSON objects and back. Writing builds the whole object
 * before moving it into the target, with each component widened by SingleAsJsonNumber; reading
 * fetches each member through Component, which fills the gaps. CanConvert is where the enable
 * switches count: the write and read paths here don't consult them, so a caller asks first.
 */
#include "platform/kiln/VectorConverter.h"

#include <string>

#include "platform/kiln/SingleNumber.h"

namespace Modules::Kiln {

namespace {
// An absent member reads as 0, but one present as null is not a number and throws. Integers pass:
// 3 reads as 3.0f.
float Component(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) return 0.0f;
    if (!it->is_number())
        throw nlohmann::json::type_error::create(302, std::string("vector member \"") + name + "\" is not a number", &*it);
    return it->get<float>();
}
}  // namespace

bool VectorConverter::CanConvert(std::type_index objectType) const {
    return (EnableVector2 && objectType == std::type_index(typeid(loom::Vec2))) ||
           (EnableVector3 && objectType == std::type_index(typeid(loom::Vec3))) ||
           (EnableVector4 && objectType == std::type_index(typeid(loom::Vec4)));
}

void VectorConverter::WriteJson(nlohmann::ordered_json& writer, const VectorValue& value) const {
    // An ordered object keeps insertion order, so the order of the assignments below is the order
    // of the output text.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    if (const auto* v2 = std::get_if<loom::Vec2>(&value)) {
        object["x"] = SingleAsJsonNumber(v2->x);
        object["y"] = SingleAsJsonNumber(v2->y);
    } else if (const auto* v3 = std::get_if<loom::Vec3>(&value)) {
        object["x"] = SingleAsJsonNumber(v3->x);
        object["y"] = SingleAsJsonNumber(v3->y);
        object["z"] = SingleAsJsonNumber(v3->z);
    } else if (const auto* v4 = std::get_if<loom::Vec4>(&value)) {
        object["x"] = SingleAsJsonNumber(v4->x);
        object["y"] = SingleAsJsonNumber(v4->y);
        object["z"] = SingleAsJsonNumber(v4->z);
        object["w"] = SingleAsJsonNumber(v4->w);
    } else {
        writer = nullptr;
        return;
    }
    writer = std::move(object);
}

VectorValue VectorConverter::ReadJson(const nlohmann::json& reader, std::type_index objectType) const {
    const bool two = objectType == std::type_index(typeid(loom::Vec2));
    const bool three = objectType == std::type_index(typeid(loom::Vec3));
    // Null must be handled before the object test, which would reject it.
    if (reader.is_null()) return two ? VectorValue(loom::Vec2{}) : three ? VectorValue(loom::Vec3{}) : VectorValue(loom::Vec4{});
    if (!reader.is_object()) throw nlohmann::json::type_error::create(302, "a vector must be an object or null", &reader);
    if (two) return loom::Vec2{Component(reader, "x"), Component(reader, "y")};
    if (three) return loom::Vec3{Component(reader, "x"), Component(reader, "y"), Component(reader, "z")};
    // Extra members are ignored and missing ones are zero: {"x":1,"y":2} read as Vec4 gives (1, 2,
    // 0, 0).
    return loom::Vec4{Component(reader, "x"), Component(reader, "y"), Component(reader, "z"), Component(reader, "w")};
}

}  // namespace Modules::Kiln

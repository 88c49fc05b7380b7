/*
 * Converts the two colour types to and from a JSON object with one number per channel. Float
 * colours pass through as they are, while byte colours are divided by 255 on writing and
 * multiplied and rounded on reading, with a range check. ReadJson() picks between the two by the
 * requested type, and a malformed value fails with the JSON library's own exceptions.
 */
#include "platform/kiln/ColorConverter.h"

#include <cmath>
#include <string>

#include "core/system/Exceptions.h"
#include "platform/kiln/SingleNumber.h"

namespace Modules::Kiln {

namespace {
// A missing name makes at() throw out_of_range. The type is tested first because get<float>()
// would also accept a boolean. The value is not limited to 0..1, so 2.5 stays 2.5.
float Member(const nlohmann::json& object, const char* name) {
    const nlohmann::json& member = object.at(name);
    if (!member.is_number())
        throw nlohmann::json::type_error::create(302, std::string("colour member \"") + name + "\" is not a number", &member);
    return member.get<float>();
}

std::uint8_t ByteMember(const nlohmann::json& object, const char* name) {
    const nlohmann::json& member = object.at(name);
    if (!member.is_number())
        throw nlohmann::json::type_error::create(302, std::string("colour member \"") + name + "\" is not a number", &member);
    // Scaled in double precision and rounded to the nearest integer, halves to even.
    const double scaled = std::nearbyint(member.get<double>() * 255.0);
    // Written as a negated test so that NaN fails it too; converting NaN or an out-of-range number
    // to a byte would be undefined.
    if (!(scaled >= 0.0 && scaled <= 255.0))
        throw nlohmann::json::out_of_range::create(406, std::string("colour member \"") + name + "\" is outside 0..255", &member);
    return static_cast<std::uint8_t>(scaled);
}
}  // namespace

bool ColorConverter::CanConvert(std::type_index objectType) const {
    return objectType == std::type_index(typeid(loom::Color)) || objectType == std::type_index(typeid(General::Color32));
}

void ColorConverter::ThrowInvalidCast() {
    throw General::InvalidCastException("Specified cast is not valid.");
}

void ColorConverter::WriteJson(nlohmann::ordered_json& writer, const ColorValue& value) const {
    float r, g, b, a;
    if (const auto* color = std::get_if<loom::Color>(&value)) {
        r = color->r, g = color->g, b = color->b, a = color->a;
    } else if (const auto* bytes = std::get_if<General::Color32>(&value)) {
        // A byte of 128 is written as about 0.50196, which ByteMember() scales and rounds back to
        // 128.
        r = static_cast<float>(bytes->r) / 255.0f;
        g = static_cast<float>(bytes->g) / 255.0f;
        b = static_cast<float>(bytes->b) / 255.0f;
        a = static_cast<float>(bytes->a) / 255.0f;
    } else {
        writer = nullptr;
        return;
    }
    // The ordered type keeps the members in the order they are added, so these lines fix the order
    // in the output. The object replaces the writer's content only when it is complete.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["a"] = SingleAsJsonNumber(a);
    object["r"] = SingleAsJsonNumber(r);
    object["g"] = SingleAsJsonNumber(g);
    object["b"] = SingleAsJsonNumber(b);
    writer = std::move(object);
}

ColorValue ColorConverter::ReadJson(const nlohmann::json& reader, std::type_index objectType) const {
    // Any type other than Color32 takes the float path.
    const bool bytes = objectType == std::type_index(typeid(General::Color32));
    if (reader.is_null()) return bytes ? ColorValue(General::Color32{}) : ColorValue(loom::Color(0, 0, 0, 0));
    if (!reader.is_object())
        throw nlohmann::json::type_error::create(302, "a colour must be an object or null", &reader);
    if (bytes) {
        General::Color32 color;
        color.r = ByteMember(reader, "r");
        color.g = ByteMember(reader, "g");
        color.b = ByteMember(reader, "b");
        color.a = ByteMember(reader, "a");
        return color;
    }
    loom::Color color;
    color.r = Member(reader, "r");
    color.g = Member(reader, "g");
    color.b = Member(reader, "b");
    color.a = Member(reader, "a");
    return color;
}

}  // namespace Modules::Kiln

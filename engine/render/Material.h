#pragma once

// A material: named float, colour, vector and texture values that a drawing reads at run time. Several
// graphics may share one material (change it once, all follow); Clone makes a graphic its own copy.
//
// Values the built-in graphics read:
//   "_Color"         tint multiplied into every graphic
//   "_FaceColor"     text face colour (multiplied with the text's colour)
//   "_OutlineColor", "_OutlineWidth"   text outline (width in the text's units)
//   "_FillColor"     fill colour of a procedural shape (replaces the image colour's rgb)
//   "_BorderColor", "_BorderWidth"     an outline drawn over a procedural shape
//   "_FillFade"      alpha of a shape's fill (the border stays)
//   "_Fade"          overall alpha multiplier

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace loom {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}
    static MaterialPtr Create(std::string name = "Material") { return std::make_shared<Material>(std::move(name)); }
    MaterialPtr Clone() const;

    const std::string& Name() const { return name_; }
    // A stable number for a property name (for callers that look names up once).
    static int PropertyId(const std::string& name);

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 0) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    void SetColor(const std::string& name, Color value);
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }
    void SetVector(const std::string& name, Vec4 value);
    Vec4 GetVector(const std::string& name, Vec4 fallback = {}) const;
    void SetTexture(const std::string& name, SpritePtr sprite);
    SpritePtr GetTexture(const std::string& name) const;

    // Goes up on every change.
    unsigned Version() const { return version_; }

private:
    std::string name_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, SpritePtr> textures_;
    unsigned version_ = 0;
};

}  // namespace loom

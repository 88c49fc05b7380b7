/*
 * Stores named values in one map per type, so the same name can hold a float and a colour at once
 * without clashing. Setters raise a version counter, by which a reader can tell that the material
 * has changed; getters fall back when the name is absent.
 */
#include "engine/render/Material.h"

#include <functional>

namespace loom {

// Later value changes on either material leave the other alone, but the sprites themselves stay
// shared through their pointers. The copy counts its version from 0.
MaterialPtr Material::Clone() const {
    auto m = std::make_shared<Material>(name_ + " (Instance)");
    m->floats_ = floats_;
    m->colors_ = colors_;
    m->vectors_ = vectors_;
    m->textures_ = textures_;
    return m;
}

int Material::PropertyId(const std::string& name) {
    // The mask drops the sign bit, so the number is never negative. Different names can collide,
    // and std::hash is only sure to repeat within one run, so it should not be saved.
    return static_cast<int>(std::hash<std::string>{}(name) & 0x7fffffff);
}

// The version rises even when the value set equals the old one.
void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; ++version_; }
float Material::GetFloat(const std::string& name, float fallback) const {
    // Uses find because operator[] would insert the missing name and cannot be called on a const
    // map.
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}
void Material::SetColor(const std::string& name, Color value) { colors_[name] = value; ++version_; }
Color Material::GetColor(const std::string& name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}
void Material::SetVector(const std::string& name, Vec4 value) { vectors_[name] = value; ++version_; }
Vec4 Material::GetVector(const std::string& name, Vec4 fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}
void Material::SetTexture(const std::string& name, SpritePtr sprite) { textures_[name] = std::move(sprite); ++version_; }
SpritePtr Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace loom

/*
 * Stateless helpers that bring transforms to a known state, create template objects and choose
 * between two texture slots of a material. Failed creation is reported by exception, and world
 * scale is set by dividing out what the parents contribute.
 */
#include "core/helpers/EngineClassesExtension.h"

#include "core/system/Exceptions.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Modules::General {

void EngineClassesExtension::FillParent(loom::Transform& transform) {
    auto* rect = dynamic_cast<loom::RectTransform*>(&transform);
    if (!rect) return;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetLocalScale({1, 1, 1});
}

loom::SceneObject* EngineClassesExtension::InstantiateTemplate(std::string_view resourcePath, loom::SceneObject* parent) {
    if (!loom::Templates::IsRegistered(resourcePath)) throw ArgumentException("The Object you want to instantiate is null.");
    loom::SceneObject* made = loom::Templates::Instantiate(resourcePath, parent);
    // Registration alone does not rule out a null result, and the Instantiate template
    // dereferences what is returned here.
    if (!made) throw ArgumentException("The Object you want to instantiate is null.");
    return made;
}

void EngineClassesExtension::LocalReset(loom::Transform& transform, float z) {
    transform.SetLocalPosition({0, 0, z});
    transform.SetLocalEulerAngles({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

void EngineClassesExtension::GlobalReset(loom::Transform& transform, float z) {
    transform.SetPosition({0, 0, z});
    transform.SetEulerAngles({0, 0, 0});
    SetGlobalScale(transform, {1, 1, 1});
}

namespace {
// The tolerance is relative, about one millionth of the larger value, with a floor of eight
// smallest floats. Against 0 only that floor matters, so a scale of 0.0001 is not taken for zero.
bool Approximately(float a, float b) {
    constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), epsilon * 8);
}
float Divisor(float lossy) { return Approximately(lossy, 0) ? std::numeric_limits<float>::denorm_min() : lossy; }
}  // namespace

void EngineClassesExtension::SetGlobalScale(loom::Transform& transform, loom::Vec3 scale) {
    // With a unit local scale, LossyScale shows only the parents' share. Under a parent scaled by
    // 2, a wanted world scale of 1 gives a local scale of 1 / 2 = 0.5.
    transform.SetLocalScale({1, 1, 1});
    const loom::Vec3 lossy = transform.LossyScale();
    transform.SetLocalScale({scale.x / Divisor(lossy.x), scale.y / Divisor(lossy.y), scale.z / Divisor(lossy.z)});
}

bool MaterialExtension::IsAOMaterial(const loom::Material& material) { return material.GetTexture(AO_KEY) != nullptr; }

loom::SpritePtr MaterialExtension::GetLightmapTexture(const loom::Material& material) {
    if (auto lightmap = material.GetTexture(LIGHTMAP_KEY)) return lightmap;
    return material.GetTexture(AO_KEY);
}

// Writes to the slot that GetLightmapTexture reads from. A slot qualifies only if it already holds
// a texture, so a material with neither is left unchanged.
void MaterialExtension::SetLightmapTexture(loom::Material& material, loom::SpritePtr texture) {
    if (material.GetTexture(LIGHTMAP_KEY)) material.SetTexture(LIGHTMAP_KEY, std::move(texture));
    else if (material.GetTexture(AO_KEY)) material.SetTexture(AO_KEY, std::move(texture));
}

}  // namespace Modules::General

/*
 * Animates one float of a material that the script and its GlareGraphic share: the script writes
 * the offset, the graphic reads it when drawing. Enabling parks the band outside the picture and
 * starts an endless routine that launches one sweep after each pause.
 */
#include "game/views/small/DiamondGlareScript.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/views/small/GlareGraphic.h"

DiamondGlareScript* DiamondGlareScript::Create(loom::SceneObject* picture) {
    loom::SceneObject* holder = loom::Widgets::CreateElement(picture, "Glare", {100, 100});
    holder->TransformAs<loom::RectTransform>()->SetAnchors({0.15f, 0.15f}, {0.85f, 0.85f});
    holder->TransformAs<loom::RectTransform>()->Stretch();
    auto* glare = holder->AddComponent<GlareGraphic>();
    glare->SetColor(loom::Color(1, 1, 1, 0.55f));
    // Each glare gets its own material, so several pictures sweep independently.
    auto material = loom::Material::Create("Glare");
    material->SetFloat(GlareGraphic::kOffset, -1);
    glare->SetMaterial(material);
    auto* script = holder->AddComponent<DiamondGlareScript>();
    script->glareMat = material;
    return script;
}

void DiamondGlareScript::OnEnable() {
    if (glareMat) glareMat->SetFloat(GlareGraphic::kOffset, -1);
    StartRoutine(Sweep());
}

loom::Routine DiamondGlareScript::Sweep() {
    while (true) {
        co_await loom::WaitSeconds{kPause};
        // Without a material the loop goes back to the pause and checks again later.
        if (!glareMat) continue;
        loom::Tweens::KillTweensOf(glareMat.get());
        glareMat->SetFloat(GlareGraphic::kOffset, -1);
        // The tween is not awaited: its 1 s runs inside the next 2 s pause, leaving 1 s of rest.
        loom::Tw::MaterialFloat(glareMat, GlareGraphic::kOffset, 2, kSweep).SetEase(loom::Ease::Linear);
    }
}

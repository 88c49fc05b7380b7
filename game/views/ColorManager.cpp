/*
 * Turns the chosen scheme into a foreground and a background colour and writes them into the
 * shared materials, the theme and the main camera. UpdateColor resolves the scheme through
 * CurrentScheme and passes it to ChangeColor, both on Awake and when StatePersister raises its
 * colour event. The static functions also work with no manager or no state object.
 */
#include "game/views/ColorManager.h"

#include <ctime>

#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Theme.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "engine/runtime/Clock.h"

ColorManager::ColorManager()
    : lightColor(loom::Theme::LightColor()),
      darkColor(loom::Theme::DarkColor()),
      disabledColor(loom::Theme::DisabledColor()),
      grayColorLight(loom::Theme::GrayLight()),
      grayColorDark(loom::Theme::GrayDark()) {}

ColorManager::~ColorManager() {
    // Covers a manager destroyed without OnDestroy having run; that method clears the flag, so the
    // handler is not removed twice.
    if (subscribed_) StatePersister::OnNeedToChangeColorScheme.Remove({this, &ColorManager::UpdateColor});
}

ColorManager::Colors ColorManager::Palette() {
    if (ColorManager* m = instance.Get())
        return {m->lightColor, m->darkColor, m->disabledColor, m->grayColorLight, m->grayColorDark};
    return {loom::Theme::LightColor(), loom::Theme::DarkColor(), loom::Theme::DisabledColor(), loom::Theme::GrayLight(),
            loom::Theme::GrayDark()};
}

ColorManager::Scheme ColorManager::CurrentScheme(const StatePersister* sp) {
    if (!sp) return Scheme::Light;
    switch (sp->ColorChemeSetting()) {
        case Scheme::Light: return Scheme::Light;
        case Scheme::Dark: return Scheme::Dark;
        case Scheme::Auto: break;
    }
    const std::time_t t = std::chrono::system_clock::to_time_t(loom::WallClock::Now());
    std::tm local{};
    // Auto compares whole local hours, read into a local struct because localtime_r, unlike
    // localtime, uses no shared static buffer.
    localtime_r(&t, &local);
    // Light from the hour after the dark time's end (09:00) up to the dark time's start (21:00).
    const bool light = local.tm_hour > StatePersister::EndDarkTime() && local.tm_hour < StatePersister::StartDarkTime();
    return light ? Scheme::Light : Scheme::Dark;
}

ColorManager::Scheme ColorManager::CurrentScheme() {
    Toolbox* toolbox = Toolbox::Instance();
    return CurrentScheme(toolbox ? toolbox->statePersister.Get() : nullptr);
}

void ColorManager::Awake() {
    // A manager claims the handle and outlives scene loads only if no other holds it; a later one
    // still recolours its own materials.
    if (!instance) {
        instance = this;
        loom::DontDestroyOnLoad(this);
    }
    UpdateColor();
}

void ColorManager::OnEnable() {
    // Prevents a second registration when the component is disabled and enabled again, since
    // disabling does not unsubscribe.
    if (subscribed_) return;
    subscribed_ = true;
    StatePersister::OnNeedToChangeColorScheme.Add({this, &ColorManager::UpdateColor});
}

void ColorManager::OnDestroy() {
    if (subscribed_) StatePersister::OnNeedToChangeColorScheme.Remove({this, &ColorManager::UpdateColor});
    subscribed_ = false;
    // A second manager going away must not clear the handle of the one in use.
    if (instance.Get() == this) instance.Reset();
}

void ColorManager::UpdateColor() { ChangeColor(CurrentScheme() == Scheme::Light); }

void ColorManager::ChangeColor(bool light) {
    lightApplied_ = light;
    const loom::Color f = light ? darkColor : lightColor;
    const loom::Color b = light ? lightColor : darkColor;
    for (const auto& m : normalMaterials)
        if (m) m->SetColor("_FaceColor", f);
    for (const auto& m : inverseMaterials)
        if (m) m->SetColor("_FaceColor", b);
    if (duoUIMaterial) {
        duoUIMaterial->SetColor("_BlackColor", f);
        duoUIMaterial->SetColor("_WhiteColor", b);
    }
    if (normalUIMaterial) normalUIMaterial->SetColor("_Color", f);
    if (inverseUIMaterial) inverseUIMaterial->SetColor("_Color", b);
    // Widgets built from now on take the matching product palette.
    loom::Theme::SetDark(!light);
    if (loom::Camera* camera = loom::Camera::Main()) camera->SetBackgroundColor(b);
}

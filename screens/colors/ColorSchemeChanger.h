#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/TvConstants.h"

namespace loom {
class Image;
class Text;
class Graphic;
}  // namespace loom
class StatePersister;

// Base of the appliers that colour the objects of one scene or popup. An applier colours its objects
// when it first becomes active and again on each colour-scheme event received while it is active; one
// that was inactive during a change keeps the old colours until the next change.
class ColorSchemeChanger : public loom::Component {
public:
    ~ColorSchemeChanger() override;

    // Sets _currentSchemeSetting to the look shown; appliers run it first and then colour their objects.
    virtual void UpdateAllColor();
    bool LightShown() const { return _currentSchemeSetting == TvConstants::ColorSchemeSetting::Light; }
    int UpdateCount() const { return updates_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Colours an image; one whose object has a tint-transition button gets it as the button's normal tint.
    static void ColorImage(loom::Image* image, loom::Color color);
    static void ColorText(loom::Text* text, loom::Color color);

    StatePersister* _sp = nullptr;
    TvConstants::ColorSchemeSetting _currentSchemeSetting = TvConstants::ColorSchemeSetting::Light;

private:
    void OnSchemeEvent() { UpdateAllColor(); }
    void Subscribe(bool on);
    bool subscribed_ = false;
    bool firstColoured_ = false;
    int updates_ = 0;
};

// Lists of texts and images named for their look in the light scheme: "black" ones take darkColor and
// "white" ones lightColor; the dark scheme swaps them.
class LocalObjectsColorSchemeChanger : public ColorSchemeChanger {
public:
    std::vector<loom::Handle<loom::Text>> _textsToBeBlack;
    std::vector<loom::Handle<loom::Image>> _imagesToBeBlack;
    std::vector<loom::Handle<loom::Text>> _textsToBeWhite;
    std::vector<loom::Handle<loom::Image>> _imagesToBeWhite;

    void UpdateAllColor() override;

protected:
    void ColorLists(loom::Color black, loom::Color white);
};

// Colours its own image each time it becomes active (_darkColor in the dark look, _lightColor
// otherwise); it does not follow later changes.
class ActivationColorChanger : public loom::Component {
public:
    loom::Color _lightColor = loom::Color::White();
    loom::Color _darkColor = loom::Color::Black();

protected:
    void OnEnable() override;
};

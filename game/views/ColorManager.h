#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/TvConstants.h"

class StatePersister;

// The palette of the two looks and the recolouring of the shared text and interface materials and of
// the main camera. One manager is kept across scene loads and reached through `instance`; it follows
// StatePersister::OnNeedToChangeColorScheme from its first activation until it is destroyed.
class ColorManager : public loom::Component {
public:
    using Scheme = TvConstants::ColorSchemeSetting;

    ColorManager();
    ~ColorManager() override;

    // The manager screens read the palette from (empty until one is created).
    static inline loom::Handle<ColorManager> instance;
    // The palette of `instance`, or the product's default palette while there is no manager.
    struct Colors {
        loom::Color lightColor, darkColor, disabledColor, grayColorLight, grayColorDark;
    };
    static Colors Palette();

    // The look shown now: Light or Dark (Auto: light from 09:00 to 20:59 local time by the state's clock).
    static Scheme CurrentScheme(const StatePersister* sp);
    static Scheme CurrentScheme();  // with the state object of Toolbox (light without one)
    static bool IsLightShown() { return CurrentScheme() == Scheme::Light; }

    // Applies the look of the current setting.
    void UpdateColor();
    // Applies one look: F (foreground) = darkColor and B (background) = lightColor in the light look,
    // swapped in the dark one.
    void ChangeColor(bool light);
    void SwitchToLight() { ChangeColor(true); }
    void SwitchToDark() { ChangeColor(false); }
    // The look last applied.
    bool LightApplied() const { return lightApplied_; }

    std::vector<loom::MaterialPtr> normalMaterials;   // "_FaceColor" = F
    std::vector<loom::MaterialPtr> inverseMaterials;  // "_FaceColor" = B
    loom::MaterialPtr normalUIMaterial;               // "_Color" = F
    loom::MaterialPtr inverseUIMaterial;              // "_Color" = B
    loom::MaterialPtr duoUIMaterial;                  // "_BlackColor" = F, "_WhiteColor" = B

    loom::Color lightColor;
    loom::Color darkColor;
    loom::Color disabledColor;
    loom::Color grayColorLight;
    loom::Color grayColorDark;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
    bool lightApplied_ = true;
};

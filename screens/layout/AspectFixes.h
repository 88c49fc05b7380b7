#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Camera;
class RectTransform;
}  // namespace loom

// Adjustments for very tall or very wide screens, judged by the main camera's aspect (width over
// height): the position fix counts an aspect of at most 0.5 or at least 2.0; the auto-move and the
// auto-scale count only an aspect below 0.5 or above 2.0.
namespace AspectRules {
constexpr float kTall = 0.5f;
constexpr float kWide = 2.0f;
// The aspect of the main camera, else of the screen.
float CurrentAspect();
inline bool IsExtremeForFix(float aspect) { return aspect <= kTall || aspect >= kWide; }
inline bool IsExtremeForAuto(float aspect) { return aspect < kTall || aspect > kWide; }
}  // namespace AspectRules

struct iPhoneXFixObjects {
    loom::Handle<loom::RectTransform> rt;
    loom::Vec2 normalPos;
    loom::Vec2 fixPos;
};

// Moves each listed rectangle to its fixed position on a very tall or very wide screen, once, when
// created. The save and show operations record and preview the two positions while a scene is set up.
class iPhoneXFix : public loom::Component {
public:
    std::vector<iPhoneXFixObjects> objects;

    bool IsPhoneX() const { return isPhoneX; }
    void SaveForNormal();
    void SaveForIphoneX();
    void ShowForNormal();
    void ShowForIphoneXl();

protected:
    void Awake() override;

private:
    bool isPhoneX = false;
};

// On each activation on a very tall or very wide screen, puts the object at its position at creation
// plus _offset; otherwise leaves it where it is.
class iPhoneXAutoMove : public loom::Component {
public:
    loom::Vec3 _offset{};
    void RepositionNow();

protected:
    void Awake() override;
    void OnEnable() override { RepositionNow(); }

private:
    loom::Handle<loom::Camera> _mainCamera;
    loom::Vec3 _defPos{};
};

// On each activation: the scale at creation times the landscape factor on a very wide screen (when
// asked), times the portrait factor on a very tall one (when asked), else the scale at creation.
class iPhoneXAutoScale : public loom::Component {
public:
    bool _scaleOnLandscape = false;
    float _landscapeScaleFactor = 1;
    bool _scaleOnPortrait = false;
    float _portraitScaleFactor = 1;
    void RepositionNow();

    static loom::Vec3 ScaleFor(float aspect, loom::Vec3 defScale, bool onLandscape, float landscapeFactor,
                               bool onPortrait, float portraitFactor);

protected:
    void Awake() override;
    void OnEnable() override { RepositionNow(); }

private:
    loom::Handle<loom::Camera> _mainCamera;
    loom::Vec3 _defScale{1, 1, 1};
};

#pragma once

// Tweens of engine objects. Each belongs to its target (kill them with Tweens::KillTweensOf(target)) and
// dies silently with it. All start from the value the target has when their delay ends.
//
//   loom::Tw::Scale(button, 0.9f, 0.1f).SetEase(loom::Ease::OutBack);
//   loom::Tw::Fade(image, 0, 0.3f).OnComplete([h = loom::Handle<loom::SceneObject>(&obj)] { ... });

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace loom {

class Object;
class Transform;
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
class SpriteRenderer;
class ShapeRenderer;
class TextMesh;

enum class PathType { Linear, CatmullRom };

namespace Tw {

// Moves (world, local, anchored).
Tweener<Vec3>& Move(Transform* t, Vec3 to, float duration);
Tweener<float>& MoveX(Transform* t, float to, float duration);
Tweener<float>& MoveY(Transform* t, float to, float duration);
Tweener<Vec3>& LocalMove(Transform* t, Vec3 to, float duration);
Tweener<float>& LocalMoveX(Transform* t, float to, float duration);
Tweener<float>& LocalMoveY(Transform* t, float to, float duration);
Tweener<Vec2>& AnchorPos(RectTransform* t, Vec2 to, float duration);
Tweener<float>& AnchorPosX(RectTransform* t, float to, float duration);
Tweener<float>& AnchorPosY(RectTransform* t, float to, float duration);
// Scale and rotation (z degrees; relative adds to the present angle).
Tweener<Vec3>& Scale(Transform* t, Vec3 to, float duration);
Tweener<Vec3>& Scale(Transform* t, float to, float duration);
Tweener<float>& RotateZ(Transform* t, float toDegrees, float duration);
Tweener<float>& LocalRotateZ(Transform* t, float toDegrees, float duration);
// Size of an interface rectangle.
Tweener<Vec2>& SizeDelta(RectTransform* t, Vec2 to, float duration);
Tweener<float>& Width(RectTransform* t, float to, float duration);
// Colour and fades.
Tweener<float>& Fade(Graphic* g, float toAlpha, float duration);
Tweener<Color>& ColorTo(Graphic* g, Color to, float duration);
Tweener<float>& Fade(CanvasGroup* g, float toAlpha, float duration);
Tweener<float>& Fade(SpriteRenderer* r, float toAlpha, float duration);
Tweener<Color>& ColorTo(SpriteRenderer* r, Color to, float duration);
Tweener<float>& Fade(ShapeRenderer* r, float toAlpha, float duration);
Tweener<float>& Fade(TextMesh* r, float toAlpha, float duration);
Tweener<float>& Fill(Image* image, float to, float duration);
// Named material values (the material is the target).
Tweener<float>& MaterialFloat(const MaterialPtr& m, const std::string& name, float to, float duration);
Tweener<Color>& MaterialColor(const MaterialPtr& m, const std::string& name, Color to, float duration);
// Along a path through `points` from the present position (world, or local), sampled `resolution`
// times per segment, at even speed.
FunctionTween& Path(Transform* t, std::vector<Vec3> points, float duration, PathType type = PathType::CatmullRom,
                    int resolution = 10, bool local = false);
// Jumps to `to` in `jumps` arcs of `power` height (world units), ease on the whole movement.
FunctionTween& Jump(Transform* t, Vec3 to, float power, int jumps, float duration, bool local = false);
// A punch: swings by `amount` and back, `vibrato` swings, elasticity 0..1 how far it swings back past rest.
FunctionTween& PunchAnchorPos(RectTransform* t, Vec2 amount, float duration, int vibrato = 10, float elasticity = 1);
FunctionTween& PunchScale(Transform* t, Vec3 amount, float duration, int vibrato = 10, float elasticity = 1);

// Makes any tween (a sequence, a delayed call) belong to an engine object: it dies silently with it and
// KillTweensOf(object) stops it.
Tween& BelongTo(Tween& tween, Object* owner);

// Samples a path (the start point first).
std::vector<Vec3> SamplePath(const std::vector<Vec3>& points, PathType type, int resolution);

}  // namespace Tw
}  // namespace loom

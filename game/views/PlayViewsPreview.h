#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"

class BoneController;
class CharsStackViewController;
class GooLineController;
class WordsViewController;
namespace loom {
class Camera;
class ObjectPool;
class SceneObject;
}  // namespace loom

// The play screen's views laid out as on the phone, without the play logic: the grid at the top, the
// selected letters under it, the letter circle at the bottom, and a trail pool. Used for previews of
// the look (pictures, benchmarks). World units: the camera shows 9 by 16.
class PlayViewsPreview {
public:
    static constexpr float kOrthographicSize = 8;
    static constexpr float kGridCentreY = 3.1f;
    static constexpr float kCircleCentreY = -4.9f;
    static constexpr float kStackY = -1.2f;
    static constexpr float kCircleScale = 0.62f;

    // Builds the scene in the current engine, in the dark or the light look.
    explicit PlayViewsPreview(bool dark);

    void ShowCrossword(const std::vector<std::string>& words, const std::vector<std::vector<int>>& positions,
                       const std::vector<int>& coins);
    void ShowDaily(const std::vector<std::string>& words, const std::map<int, std::vector<int>>& coins);
    // Letter bones on the circle (shown at once).
    void PlaceBones(const std::u32string& letters);
    // A trail through the bones `selected` (indexes into the bones) and on to `finger`.
    void DrawTrail(const std::vector<int>& selected, loom::Vec3 finger);
    void ClearTrail();

    loom::Camera* camera = nullptr;
    WordsViewController* words = nullptr;
    CharsStackViewController* stack = nullptr;
    loom::ObjectPool* pool = nullptr;
    loom::SceneObject* root = nullptr;
    loom::SceneObject* bonesContainer = nullptr;
    loom::SceneObject* trailContainer = nullptr;
    std::vector<BoneController*> bones;
    std::vector<GooLineController*> lines;
};

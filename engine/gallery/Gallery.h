#pragma once

// The gallery: one screen showing every widget, shape and text style of the toolkit with a few running
// tweens, in the product's look. Run it with `tavolin --scene gallery`.

#include <string>

namespace loom {

class Scene;

class Gallery {
public:
    static constexpr const char* kSceneName = "gallery";

    // Registers the scene builder under kSceneName.
    static void Register();
    // Builds the gallery into the active scene.
    static void Build();
    // A load for frame benchmarks: `elements` more shapes and texts, `tweens` more running tweens.
    static void AddStress(int elements, int tweens);
};

}  // namespace loom

#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class BoneController;
namespace loom {
class TextMesh;
class ShapeRenderer;
}  // namespace loom

// The letters selected so far, shown above the circle on a rounded plate.
class CharsStackViewController : public loom::Component {
public:
    static constexpr float kLetterSize = 0.9f;  // world units
    static constexpr float kPlateHeight = kLetterSize * 1.25f;

    void UpdateWithBones(const std::vector<BoneController*>& bones);
    void Hide();
    void ShowAndUpdateVisibility();

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    bool Shown() const { return !hided_; }
    loom::TextMesh* TextObject() const { return textObject_; }
    // The world height of the plate's top edge (where it stands whether or not letters show).
    float PlateTop() const;
    // Recolours for the scheme in effect.
    void UpdateColor();

protected:
    void Awake() override;

private:
    void Refresh();

    std::string text_;
    bool hided_ = true;
    loom::TextMesh* textObject_ = nullptr;
    loom::ShapeRenderer* plate_ = nullptr;
};

#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "game/content/TvConstants.h"

class SuperHintPopupController;
namespace loom {
class BoxCollider2D;
class ShapeRenderer;
class TextMesh;
class SceneObject;
}  // namespace loom

// One letter cell of the grid: a rounded frame drawn with its own material ("_BorderColor",
// "_FillColor", "_FillFade"), the letter of a solved word, the hint letter, a bonus coin and the
// numbers of the words that start in it. While the super-hint picker is open the cell is pressable
// (a press anywhere on it calls CheckForHint) and drawn lifted above the picker's dimmed screen.
class EmptyFrameUIController : public loom::Component, public loom::IPointerClickHandler {
public:
    // Sorting layers a lifted cell's drawing moves up by (above the picker's dimmer).
    static constexpr int kLiftLayers = 40;

    // Drawn size of a cell at scale 1, world units.
    static constexpr float kCellSize = 0.85f;
    static constexpr float kLetterSize = 0.54f;

    loom::Color lightColor;  // frame colour in the light scheme
    loom::Color darkColor;   // frame colour in the dark scheme
    std::string hintChar;    // the cell's letter (UTF-8); empty for a grid cell without a letter
    // The content language, whose rules upper-case the hint letter (Turkish i becomes İ).
    TvConstants::Languages language = TvConstants::Languages::en;
    bool hintEnabled = false;
    bool opened = false;
    int selfIndex = -1;
    loom::Handle<SuperHintPopupController> superHintPopup;

    // Shows a letter (the empty text: the hint letter when hinted, else nothing).
    void SetRegularChar(const std::string& value);
    const std::string& RegularChar() const { return regular_; }
    void OpenHint(float time);
    void OpenHintNow();
    void EnableCoin();
    void DisableCoin();
    bool CoinShown() const;
    void SetWordNumber(int wordNumber);
    std::string WordNumberText() const;
    void BulbRegularChar(bool withPause);
    // Throws std::out_of_range for a value outside the three schemes.
    void ChangeCharColorToScheme(TvConstants::ColorSchemeSetting schemeSetting);
    bool CheckedForHint() const { return checkedForHint_; }
    void SetCheckedForHint(bool checked);
    void UpdateForChecking(bool ready);
    bool Pressable() const { return pressable_; }
    void CheckForHint();
    void OnPointerClick(loom::PointerEventData&) override { CheckForHint(); }
    // Draws the cell above (true) or back among (false) the rest of the grid.
    void SetLifted(bool lifted);
    bool Lifted() const { return lifted_; }
    // Sorting layer of the cell's frame (the letters draw a few layers above it).
    int FrameSortingLayer() const;

    // Whether the cell draws at all (a grid cell without a letter does not).
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    bool ShowsLetter() const { return opened || hintEnabled; }
    const loom::MaterialPtr& FrameMaterial() const { return material_; }
    loom::TextMesh* RegularText() const { return regularText_; }
    loom::TextMesh* HintText() const { return hintText_; }
    loom::Color LetterColor() const;

protected:
    void Awake() override;

private:
    void ShowHintText();
    void ApplyFrameMaterial();

    std::string regular_;
    bool checkedForHint_ = false;
    bool pressable_ = false;
    bool visible_ = true;
    bool lifted_ = false;
    int wordNumber1_ = -1, wordNumber2_ = -1;
    loom::MaterialPtr material_;
    loom::BoxCollider2D* button_ = nullptr;  // the cell button's hit area
    loom::ShapeRenderer* frame_ = nullptr;
    loom::ShapeRenderer* border_ = nullptr;
    loom::ShapeRenderer* coin_ = nullptr;
    loom::TextMesh* regularText_ = nullptr;
    loom::TextMesh* hintText_ = nullptr;
    loom::TextMesh* numberText_ = nullptr;
};

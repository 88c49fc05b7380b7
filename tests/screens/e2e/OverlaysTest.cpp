/*
 * Boots the real game headless, brings up its messages, banner and super-hint picker, and checks
 * that they leave the play area free. Everything is reduced to rectangles in one space, screen
 * pixels with y up: UI objects give their bounds directly, while world objects have two opposite
 * corners projected through the main camera. The expectation helpers then compare these rectangles
 * pair by pair. Rectangles are gathered anew for each check, because the layout changes with the
 * level and with what is open. The camera, the grid and the game manager must therefore exist
 * first, which is why the tests wait for the main scene and the player's turn.
 */
#include "game/services/Localization.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/ExcellentPopupController.h"
#include "engine/render/Renderers.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "game/views/WordsViewController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "tests/screens/e2e/PlayThroughFixture.h"

namespace {

using namespace e2e;

class Overlays : public PlayThroughFixture {
protected:
    // Screen rectangles (pixels, y up) of the grid's cells on screen.
    std::vector<loom::Rect> Cells() {
        std::vector<loom::Rect> cells;
        auto* grid = loom::SceneObject::FindComponent<WordsViewController>();
        // With no grid the list stays empty, which ExpectCoversNothing reports as a failure
        // instead of passing with nothing compared.
        if (!grid) return cells;
        for (EmptyFrameUIController* frame : grid->GetEmptyFrames()) {
            if (!frame->Owner().ActiveInHierarchy()) continue;
            const loom::Transform& t = frame->GetTransform();
            // The cell size is in the frame's own units, so the scale turns it into world units:
            // at a scale of 0.5 the half side is a quarter of kCellSize. The x scale serves both
            // axes, as the cell is square.
            const float half = EmptyFrameUIController::kCellSize * t.LossyScale().x / 2;
            const loom::Vec3 p = t.Position();
            const loom::Vec3 a = loom::Camera::Main()->WorldToScreenPoint({p.x - half, p.y - half, 0});
            const loom::Vec3 b = loom::Camera::Main()->WorldToScreenPoint({p.x + half, p.y + half, 0});
            cells.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
        }
        return cells;
    }
    std::vector<std::pair<std::string, loom::Rect>> Controls() {
        std::vector<std::pair<std::string, loom::Rect>> controls;
        // A control the scene does not have is left out of the list, so each level is checked
        // against the controls found there.
        for (const char* name : {"Shuffle", "Ask", "ExtraWords", "Hint", "SuperHint"})
            if (loom::SceneObject* o = loom::SceneObject::Find(name, true))
                controls.emplace_back(name, o->TransformAs<loom::RectTransform>()->WorldBounds());
        // Game() is dereferenced unchecked, so the main scene must be up before this is called.
        // Empty slots among the bones are skipped.
        for (const auto& bone : Game()->Bones())
            if (bone) {
                const loom::Vec3 p = bone->GetTransform().Position();
                // A letter is taken as a box one unit wide at its scale: a scale of 1.2 gives r =
                // 0.6 and a box 1.2 world units wide.
                const float r = 0.5f * bone->GetTransform().LossyScale().x;
                const loom::Vec3 a = loom::Camera::Main()->WorldToScreenPoint({p.x - r, p.y - r, 0});
                const loom::Vec3 b = loom::Camera::Main()->WorldToScreenPoint({p.x + r, p.y + r, 0});
                controls.emplace_back("a letter", loom::Rect{a.x, a.y, b.x - a.x, b.y - a.y});
            }
        return controls;
    }
    // The screen rectangle of a world box of `size` (world units, at the object's scale) centred on it.
    static loom::Rect WorldBox(const loom::SceneObject* o, loom::Vec2 size) {
        const loom::Transform& t = o->GetTransform();
        const loom::Vec3 p = t.Position();
        // Each axis uses its own scale. A size of {2.6, 1.0} at a scale of 0.5 gives half extents
        // of 0.65 and 0.25.
        const float hx = size.x * t.LossyScale().x / 2, hy = size.y * t.LossyScale().y / 2;
        const loom::Vec3 a = loom::Camera::Main()->WorldToScreenPoint({p.x - hx, p.y - hy, 0});
        const loom::Vec3 b = loom::Camera::Main()->WorldToScreenPoint({p.x + hx, p.y + hy, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static loom::Rect MessageBox(const TutorialMessagePopupController* message) {
        return message->Owner().TransformAs<loom::RectTransform>()->WorldBounds();
    }
    // The tutorial message's card with its pointer when it shows one.
    static loom::Rect MessageWithPointer(const TutorialMessagePopupController* message) {
        loom::Rect box = MessageBox(message);
        const loom::SceneObject* pointer = message->_pointer.Get();
        // Without a visible pointer the card alone is the whole message.
        if (!pointer || !pointer->ActiveInHierarchy()) return box;
        // Box height over kCardHeight is the number of pixels per card unit, so the pointer's
        // reach scales with the card as drawn.
        const float reach = TutorialMessagePopupController::kPointerReach * box.height / TutorialMessagePopupController::kCardHeight;
        // With y up, the pointer hangs below the card. A box at y 500 and 100 high with a reach of
        // 20 becomes y 480 and 120 high, so the top edge stays at 600.
        return {box.x, box.y - reach, box.width, box.height + reach};
    }
    // Where the selected letters stand on their plate (the plate's band without its margins), as wide
    // as the circle: letters of any word may show there.
    static loom::Rect LettersPlate() {
        auto* stack = loom::SceneObject::FindComponent<CharsStackViewController>();
        // The empty rectangle has height 0, which ExpectClearOfTheLetters rejects before
        // comparing.
        if (!stack) return {};
        // The letters are centred on the plate, so half the height difference lies above them.
        // With a plate 1.2 high, letters 0.8 high and a plate top at 5, the margin is 0.2 and the
        // band runs from 4.0 to 4.8.
        const float margin = (CharsStackViewController::kPlateHeight - CharsStackViewController::kLetterSize) / 2;
        const float top = stack->PlateTop() - margin;
        const loom::Vec3 a = loom::Camera::Main()->WorldToScreenPoint({-4, top - CharsStackViewController::kLetterSize, 0});
        const loom::Vec3 b = loom::Camera::Main()->WorldToScreenPoint({4, top, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    void ExpectClearOfTheLetters(const std::string& what, const TutorialMessagePopupController* message) {
        const loom::Rect plate = LettersPlate();
        // A failed ASSERT leaves only this helper, not the calling test, so later checks of the
        // test still run.
        ASSERT_GT(plate.height, 0);
        EXPECT_FALSE(Overlap(MessageWithPointer(message), plate)) << what << " covers the selected letters";
    }
    static bool Overlap(loom::Rect a, loom::Rect b) {
        // The rectangles must overlap on both axes, and the comparisons are strict: boxes that
        // only share an edge, such as x 0 to 10 and x 10 to 20, do not count as overlapping.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    void ExpectCoversNothing(const std::string& what, loom::Rect box) {
        const std::vector<loom::Rect> cells = Cells();
        // An empty list would let the loop below pass without comparing anything.
        ASSERT_FALSE(cells.empty());
        for (const loom::Rect& cell : cells) EXPECT_FALSE(Overlap(box, cell)) << what << " covers a cell of the grid";
        for (const auto& [name, control] : Controls()) EXPECT_FALSE(Overlap(box, control)) << what << " covers " << name;
    }
};

// The first level's tutorial message, a cheer banner and the wrong-length message leave every cell
// of the grid and every control free.
TEST_F(Overlays, TutorialCheerAndMessageCoverNoCellAndNoControl) {
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    // The limit is in frames: the fixture's driver steps 1/30 s, so 10 * 30 frames are ten seconds
    // of game time.
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30));
    auto* tutorial = loom::SceneObject::FindComponent<TutorialMessagePopupController>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tutorial->Owner().ActiveInHierarchy(); }, 10 * 30));
    // The message is measured after a second of frames, not on the frame it becomes active.
    Seconds(1.0);
    Save("overlays-tutorial");
    ExpectCoversNothing("the tutorial message", tutorial->Owner().TransformAs<loom::RectTransform>()->WorldBounds());
    ExpectClearOfTheLetters("the tutorial message", tutorial);

    auto* cheer = loom::SceneObject::FindComponent<ExcellentPopupController>(true);
    ASSERT_NE(cheer, nullptr);
    // No word has been solved at this point, so the banner is switched on and animated by hand.
    cheer->Owner().SetActive(true);
    cheer->Animate();
    Seconds(0.6);
    ASSERT_TRUE(cheer->_image);
    ExpectCoversNothing("the cheer banner", cheer->Owner().TransformAs<loom::RectTransform>()->WorldBounds());

    auto* message = loom::SceneObject::FindComponent<ShowMessagePopupController>(true);
    ASSERT_NE(message, nullptr);
    message->ShowMessage(Localization::GetTranslation("UI/RequiredWordLength"));
    Seconds(0.2);
    Save("overlays-message");
    ExpectCoversNothing("the wrong-length message", message->Owner().TransformAs<loom::RectTransform>()->WorldBounds());
}

// A new player's levels 1 to 3 played for real: the tutorial messages of levels 1 and 3 cover no cell
// and no control, and the third level's message stays clear of the super-hint picker opened under it
// (its coins and hints chip, its confirm and close buttons, the cells it lifts).
TEST_F(Overlays, TutorialMessagesOfTheFirstLevelsAndThePickerUnderThemCoverNothing) {
    // The call also marks the process as booted, so it is made once, before the scene loads.
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    Sp()->SetAllCoins(1000);
    PressPlay();
    auto* tutorial = loom::SceneObject::FindComponent<TutorialMessagePopupController>(true);
    // Levels 1 and 2 are checked, solved and left through the win popup; level 3 is checked and
    // then kept unsolved for the steps after the loop.
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30)) << level;
        ASSERT_EQ(Sp()->CurrentLevel(), level);
        // Looked up again on each level; the pointer found on level 3 is the one compared with the
        // picker at the end.
        tutorial = loom::SceneObject::FindComponent<TutorialMessagePopupController>(true);
        ASSERT_NE(tutorial, nullptr);
        Seconds(1.5);
        // Level 2 is played only to reach level 3; no tutorial message is expected or measured
        // there.
        if (level != 2) {
            ASSERT_TRUE(tutorial->Owner().ActiveInHierarchy()) << "level " << level << " shows its tutorial message";
            ExpectCoversNothing("level " + std::to_string(level) + "'s tutorial message", MessageBox(tutorial));
            ExpectClearOfTheLetters("level " + std::to_string(level) + "'s tutorial message", tutorial);
        }
        if (level == 3) break;
        SolveLevel();
        WinPopupController* win = Win();
        // NextShown is part of the condition because the popup can be active before its next
        // button is ready to use.
        ASSERT_TRUE(RunUntil([&] { return win->Owner().ActiveSelf() && win->NextShown(); }, 10 * 30));
        Seconds(0.6);
        win->NextButtonPressed();
        // Waiting for the popup to go keeps the next pass from starting its checks under the old
        // level's win popup.
        ASSERT_TRUE(RunUntil([&] { return !win->Owner().ActiveSelf(); }, 10 * 30));
    }
    Save("overlays-level3-tutorial");
    // The wrong-length message and a cheer banner over the third level's grid.
    auto* message = loom::SceneObject::FindComponent<ShowMessagePopupController>(true);
    ASSERT_NE(message, nullptr);
    message->ShowMessage(Localization::GetTranslation("UI/RequiredWordLength"));
    Seconds(0.2);
    ExpectCoversNothing("the wrong-length message on level 3", message->Owner().TransformAs<loom::RectTransform>()->WorldBounds());
    Seconds(3.0);
    auto* cheer = loom::SceneObject::FindComponent<ExcellentPopupController>(true);
    ASSERT_NE(cheer, nullptr);
    ExpectCoversNothing("the cheer banner on level 3", cheer->Owner().TransformAs<loom::RectTransform>()->WorldBounds());

    // The super hint pressed while the third level's message shows.
    Tap(OfUi(loom::SceneObject::Find("SuperHint", true)));
    Seconds(1.0);
    auto* picker = loom::SceneObject::FindComponent<SuperHintPopupController>();
    ASSERT_NE(picker, nullptr);
    // Finding the component is not enough: the boxes below mean something only while the picker is
    // open.
    ASSERT_TRUE(SuperHintPopupController::Showing());
    Save("overlays-level3-picker");
    // If the message has closed by now, nothing can cover the picker and the comparisons are
    // skipped.
    if (tutorial->Owner().ActiveInHierarchy()) {
        const loom::Rect box = MessageBox(tutorial);
        // The label's parent is measured, so the box is centred on the chip holding the label and
        // not on the label's own text. The sizes here are in world units before the object's
        // scale.
        EXPECT_FALSE(Overlap(box, WorldBox(picker->CoinsLabel()->Owner().Parent(), {4.2f, 0.8f}))) << "the message covers the picker's coins and hints";
        EXPECT_FALSE(Overlap(box, WorldBox(picker->ConfirmObject(), {2.6f, 1.0f}))) << "the message covers the picker's confirm button";
        EXPECT_FALSE(Overlap(box, WorldBox(picker->CloseObject(), {0.95f, 0.95f}))) << "the message covers the picker's close button";
        // Lifted cells are measured at their present position and scale, so a cell the picker
        // enlarges is checked at its enlarged size.
        for (EmptyFrameUIController* cell : picker->EmptyFrames())
            EXPECT_FALSE(Overlap(box, WorldBox(&cell->Owner(), {EmptyFrameUIController::kCellSize, EmptyFrameUIController::kCellSize})))
                << "the message covers a cell the picker lifts";
    }
}

}  // namespace

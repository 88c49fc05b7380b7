/*
 * Checks the play tutorial on the real play scene: a hand that drags over the bones of an unfound
 * word, a popup with a message, and the level start's check that closes the tutorial from level 3.
 * Tests build content, then the scene, then run frames until the state they need, since the
 * tutorial advances only as frames pass. Results are read from the session's game state, the
 * manager's selection, the letter stack and the counters in the recording feedback.
 */
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/play/TutorialHand.h"
#include "game/state/GameSession.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using GameState = TvConstants::GameState;

// Builds on the shared play scene, but leaves the tutorial unfinished so that the hand can start.
class PlayTutorial : public PlayFixture {
protected:
    // Must be cleared before LoadContent, which otherwise marks the tutorial as finished in the
    // saved state.
    PlayTutorial() { tutorialFinished_ = false; }

    // The scene with a button on the tutorial popup, and frames until the level start's check.
    void StartTutorial(int level = 1) {
        // The order matters: LoadContent creates the sp_ that takes the level, and the level must
        // be set before the scene starts playing it.
        LoadContent();
        sp_->SetCurrentLevel(level);
        CreateScene();
        popupButton_ = tutorialMessage_->AddComponent<loom::Button>();
        // Either outcome ends the wait, because a moving hand holds the state at
        // AnimatingTutorialHand and WaitingTurn alone might not come.
        ASSERT_TRUE(RunUntil([this] { return sp_->Session().gameState == GameState::WaitingTurn || mgm_->IsTutorialHandMoving(); }));
        driver_.RunFrames(2);
    }

    const TutorialMessagePopupController* Popup() const {
        return tutorialMessage_->GetComponent<TutorialMessagePopupController>();
    }

    // Gives the first bone with the letter, so a repeated letter gives the same bone each time,
    // and null if no bone has it.
    BoneController* BoneOf(char32_t letter) const {
        for (const auto& bone : mgm_->Bones())
            if (bone->Character() == letter) return bone.Get();
        return nullptr;
    }

    // Every letter of the word must be on a bone, as BoneOf's result is used without a null check.
    std::vector<loom::Vec3> LocalPlaces(std::string_view word) const {
        std::vector<loom::Vec3> places;
        for (char32_t letter : WordText::Decode(word)) places.push_back(BoneOf(letter)->GetTransform().LocalPosition());
        return places;
    }

    loom::Button* popupButton_ = nullptr;
};

TEST_F(PlayTutorial, FirstLevelShowsTheFirstStepAndTheHandSpellsTheFirstWordWithoutCheckingIt) {
    StartTutorial();
    EXPECT_TRUE(mgm_->IsTutorialHandMoving());
    EXPECT_EQ(sp_->Session().gameState, GameState::AnimatingTutorialHand);
    EXPECT_TRUE(tutorialMessage_->ActiveSelf());
    EXPECT_EQ(Popup()->message, "Tutorial/Step1");
    EXPECT_FALSE(popupButton_->Interactable());
    EXPECT_EQ(feedback_.Count("step1"), 1);
    ASSERT_NE(mgm_->Hand(), nullptr);
    EXPECT_EQ(mgm_->Hand()->Owner().Parent(), mgm_->_bonesContainer.Get());
    // Both sides are local positions; the hand is a child of the bones container, so it can follow
    // them as they are.
    EXPECT_EQ(mgm_->HandPath("BAT"), LocalPlaces("BAT"));

    // The hand's touches select the word's bones in order, each once, silently, and its pass ends
    // unchecked.
    const std::string word = "BAT";
    ASSERT_TRUE(RunUntil([&] {
        // Runs on every polled frame: "", "B", "BA" and "BAT" are prefixes of the word and pass,
        // while "A" or "BB" would fail.
        EXPECT_EQ(word.compare(0, stack_->Text().size(), stack_->Text()), 0) << stack_->Text();
        return stack_->Text() == word;
    }, 4 * 60));
    EXPECT_EQ(mgm_->Selection().size(), 3u);
    EXPECT_TRUE(mgm_->Hand()->Shown());
    EXPECT_GT(mgm_->GooLineCount(), 0u);
    EXPECT_EQ(feedback_.Count("selection"), 0);
    ASSERT_TRUE(RunUntil([this] { return mgm_->Selection().empty(); }, 2 * 60));
    // The hand's selection is not counted as the player's; a real press does raise this counter.
    EXPECT_EQ(sp_->Session().bonesSelected, 0);
    EXPECT_EQ(mgm_->GooLineCount(), 0u);
    EXPECT_THAT(mgm_->Level().solvedWords, IsEmpty());
    EXPECT_EQ(feedback_.Count("solved") + feedback_.Count("wrong"), 0);

    // Again and again: the next pass selects from the first letter anew.
    ASSERT_TRUE(RunUntil([this] { return stack_->Text() == "BAT" && !mgm_->Selection().empty(); }, 4 * 60));
    EXPECT_TRUE(mgm_->IsTutorialHandMoving());
}

TEST_F(PlayTutorial, RealPressStopsTheHandClearsItsSelectionAndSelectsThePressedBone) {
    StartTutorial();
    ASSERT_TRUE(RunUntil([this] { return mgm_->Selection().size() == 2; }, 4 * 60));  // the hand is on B then A
    // T is not yet among the hand's B and A, so a selection of exactly this bone shows that the
    // hand's letters were dropped.
    BoneController* bone = BoneOf(U'T');
    const loom::Vec3 p = bone->GetTransform().Position();
    driver_.PointerDown({p.x, p.y});
    driver_.RunFrames(1);
    EXPECT_FALSE(mgm_->IsTutorialHandMoving());
    EXPECT_EQ(mgm_->Hand(), nullptr);
    EXPECT_EQ(sp_->Session().gameState, GameState::SelectingBones);
    ASSERT_EQ(mgm_->Selection().size(), 1u);
    EXPECT_EQ(mgm_->Selection()[0].Get(), bone);
    EXPECT_EQ(sp_->Session().bonesSelected, 1);
    EXPECT_EQ(stack_->Text(), "T");
    EXPECT_EQ(feedback_.Count("selection"), 1);
    // Letting go submits "T" alone, which is no word of the level.
    driver_.PointerUp({p.x, p.y});
    driver_.RunFrames(3);
    // A wrong word on level 1 before the first word: step 1 again.
    EXPECT_EQ(feedback_.Count("step1"), 2);
    EXPECT_TRUE(mgm_->IsTutorialHandMoving());
}

TEST_F(PlayTutorial, StepsFollowTheLevelAndTheFoundWords) {
    StartTutorial();
    PlayWord("BAT");  // a real drag takes over from the hand
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT"));
    // Step 2: the popup goes (once it has faded), the hand spells the next unfound word.
    driver_.RunSeconds(0.6);
    EXPECT_FALSE(tutorialMessage_->ActiveSelf());
    EXPECT_EQ(feedback_.Count("step2"), 1);
    EXPECT_TRUE(mgm_->IsTutorialHandMoving());
    // ARE follows BAT in the level's word list, so it is the next word still unfound.
    ASSERT_TRUE(RunUntil([this] { return stack_->Text() == "ARE"; }, 4 * 60));

    // Two words found: the hand stays stopped and nothing else changes.
    PlayWord("ARE");
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT", "ARE"));
    EXPECT_FALSE(mgm_->IsTutorialHandMoving());
    EXPECT_EQ(sp_->Session().gameState, GameState::WaitingTurn);
    EXPECT_FALSE(tutorialMessage_->ActiveSelf());
    EXPECT_EQ(feedback_.Count("step1"), 1);
    EXPECT_EQ(feedback_.Count("step2"), 1);
    // Finding two words ends the hand's help, but the tutorial stays open until a later level's
    // start closes it.
    EXPECT_FALSE(sp_->TutorialFinished());
}

// One level and whether its start is expected to close the tutorial.
struct LevelStartCase {
    const char* name;
    int level;
    bool closes;
};

class TutorialAtLevelStart : public PlayTutorial, public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(TutorialAtLevelStart, FromTheThirdLevelTheStartsCheckClosesTheTutorial) {
    const LevelStartCase c = GetParam();
    LoadContent();
    sp_->SetCurrentLevel(c.level);
    CreateScene();
    popupButton_ = tutorialMessage_->AddComponent<loom::Button>();
    // Starts disabled so that an interactable button later can only come from the closing step.
    popupButton_->SetInteractable(false);
    // Stops as soon as bones exist, before the start's own check, so that the direct call below is
    // tested by itself.
    ASSERT_TRUE(RunUntil([this] { return !mgm_->Bones().empty(); }));
    mgm_->CheckTutorialState(false);  // a check after a selection never closes it
    EXPECT_FALSE(sp_->TutorialFinished());
    EXPECT_EQ(feedback_.Count("step3"), 0);
    ASSERT_TRUE(WaitForTurn());
    driver_.RunSeconds(1);  // the popup has had time to show

    EXPECT_FALSE(mgm_->IsTutorialHandMoving());
    EXPECT_EQ(sp_->TutorialFinished(), c.closes);
    EXPECT_EQ(feedback_.Count("step3"), c.closes ? 1 : 0);
    EXPECT_EQ(feedback_.Count("tutorialFinished"), c.closes ? 1 : 0);
    EXPECT_EQ(tutorialMessage_->ActiveSelf(), c.closes);
    EXPECT_EQ(buttons_->TutorialBounceRunning(), c.closes);
    EXPECT_EQ(popupButton_->Interactable(), c.closes);
    // Level 2 holds TEN and NET, so the BAT drag below suits only the closing cases.
    if (!c.closes) return;
    EXPECT_EQ(Popup()->message, "Tutorial/Step3");
    // The player's next selection presses the closing popup's button.
    PlayWord("BAT");
    // The drag itself presses the popup's button, once for the whole word.
    EXPECT_EQ(Popup()->ButtonPresses(), 1);
    driver_.RunSeconds(0.6);
    EXPECT_FALSE(tutorialMessage_->ActiveSelf());
    EXPECT_EQ(feedback_.Count("step3"), 1);
}

// Levels 2 and 3 sit on either side of the limit, and 9 shows that it holds beyond it. The names
// become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Levels, TutorialAtLevelStart,
                         ::testing::Values(LevelStartCase{"Second", 2, false}, LevelStartCase{"Third", 3, true},
                                           LevelStartCase{"Ninth", 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTutorial, ShuffleBeforeTheFirstWordRestartsStepOneOverTheNewPlaces) {
    StartTutorial();
    driver_.RunSeconds(0.5);
    const std::vector<loom::Vec3> before = LocalPlaces("BAT");
    mgm_->ShuffleBones();
    // Long enough for the shuffle to end, yet short enough that the restarted hand is still at the
    // first letter, as checked below.
    driver_.RunSeconds(0.65);
    EXPECT_FALSE(mgm_->Shuffling());
    EXPECT_EQ(feedback_.Count("step1"), 2);
    EXPECT_TRUE(mgm_->IsTutorialHandMoving());
    const std::vector<loom::Vec3> after = LocalPlaces("BAT");
    // Compares the places of B, A and T in that order, so one moved letter is enough to differ.
    EXPECT_NE(after, before);
    EXPECT_EQ(mgm_->HandPath("BAT"), after);
    ASSERT_NE(mgm_->Hand(), nullptr);
    const loom::Vec3 hand = mgm_->Hand()->GetTransform().LocalPosition();
    EXPECT_NEAR(hand.x, after[0].x, 1e-3f);
    EXPECT_NEAR(hand.y, after[0].y, 1e-3f);
}

TEST_F(PlayTutorial, RepeatedLetterTakesEachOfItsBonesOnce) {
    // Must be written before StartTutorial loads the content. It replaces level 1: TEEN runs
    // across cells 0 to 3 and TEN down cells 0, 10 and 20, sharing the T on cell 0. The block
    // becomes level 2.
    WriteAsset("Levels/crosswords-en.json", R"([[], [{}, {"words":["TEEN","TEN"], "positions":[[0,1,2,3],[0,10,20]]}],
                                                 )" + std::string(kSquare) + "]");
    StartTutorial();
    const std::vector<loom::Vec3> path = mgm_->HandPath("TEEN");
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NE(path[1], path[2]);
    std::vector<loom::Vec3> ends;
    for (const auto& bone : mgm_->Bones())
        if (bone->Character() == U'E') ends.push_back(bone->GetTransform().LocalPosition());
    // The match is ordered and complete: there are exactly two E bones, and the path takes them in
    // the order of Bones().
    EXPECT_THAT(ends, ElementsAreArray({path[1], path[2]}));
    ASSERT_TRUE(RunUntil([this] { return mgm_->Selection().size() == 4; }, 4 * 60));
    EXPECT_EQ(stack_->Text(), "TEEN");
}

}  // namespace

/*
 * Plays levels by dragging over the letters and checks what the play scene makes of each word:
 * opened cells, the streak, extra words, coins, saved progress and the win sequence. Control
 * follows Session().gameState, from StartScene to WaitingTurn once the letters are placed and on
 * to Won after the last word. Saved progress is read when the screen starts, so tests of restored
 * or special levels fill sp_ between LoadContent and CreateScene. Further fixtures add the
 * preparation for kitchen keywords and daily levels, which end through other popups and states.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "PlayFixture.h"
#include "game/services/ApplovinAdsManager.h"
#include "game/state/GameSession.h"
#include "screens/popups/FoundComponentController.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using GameState = TvConstants::GameState;
using Languages = TvConstants::Languages;

class Play : public PlayFixture {};

// Distance from the centre of the circle in local coordinates. The parent's scale of 0.9 does not
// enter, so the expected radius is the plain 3.3.
float Radius(const BoneController* bone) {
    const loom::Vec3 p = bone->GetTransform().LocalPosition();
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// ---- Level start ------------------------------------------------------------------------------

TEST_F(Play, CrosswordStartPlacesTheLettersAndStoresThePosition) {
    StartPlay();
    const PlayLevelModel& level = mgm_->Level();
    EXPECT_TRUE(level.crossword);
    EXPECT_THAT(level.wordsOnLevel, ElementsAre("BAT", "ARE", "DEN", "BAD", "TEN"));
    // Each letter appears once, although A, for instance, occurs in BAT, ARE and BAD. The five
    // words therefore need only seven bones.
    EXPECT_THAT(level.charsOnGamefield, UnorderedElementsAre(U'B', U'A', U'T', U'R', U'E', U'D', U'N'));
    EXPECT_THAT(grid_->CoinCells(), ElementsAre(1));
    EXPECT_TRUE(sp_->Session().gameplayActive);
    EXPECT_EQ(feedback_.Count("levelStart"), 1);
    EXPECT_EQ(buttons_->LevelCaption(), "Level 1");

    // Filled through a reference by the load call below, which shows that merely starting the
    // level has stored level 1, sublevel 1.
    int sublevel = 0;
    EXPECT_EQ(sp_->LoadLevelDataCrosswords(Languages::en, sublevel), 1);
    EXPECT_EQ(sublevel, 1);

    driver_.RunSeconds(0.5);  // the last bone's move has settled
    ASSERT_EQ(mgm_->Bones().size(), 7u);
    EXPECT_FLOAT_EQ(mgm_->Bones()[0]->Owner().Parent()->GetTransform().LocalScale().x, 0.9f);
    for (const auto& bone : mgm_->Bones()) EXPECT_NEAR(Radius(bone.Get()), 3.3f, 1e-3f);
    EXPECT_NEAR(mgm_->Bones()[0]->GetTransform().LocalPosition().y, 3.3f, 1e-3f);  // the first on top
    // Which letter comes first is not fixed here, so the flag is compared with a condition on the
    // letter and not with a constant.
    EXPECT_TRUE(mgm_->Bones()[0]->isGlasn == (mgm_->Bones()[0]->Character() == U'A' || mgm_->Bones()[0]->Character() == U'E'));
}

TEST_F(Play, LettersAreTakenOnlyOnceThePlacementHasEnded) {
    LoadContent();
    CreateScene();
    // The bones are all there before the game takes input, so this moment is the start of the
    // measured wait.
    ASSERT_TRUE(RunUntil([this] { return mgm_->Bones().size() == 7; }));
    const double placed = driver_.GetEngine().ScaledTime();
    // Still the starting state although all seven letters exist; a change to WaitingTurn at this
    // point would accept touches during the placement.
    EXPECT_EQ(sp_->Session().gameState, GameState::StartScene);
    ASSERT_TRUE(WaitForTurn());
    // For seven letters the wait is 7 * 0.2 + 1 = 2.4 seconds, measured in scaled engine time. The
    // tolerance leaves room for stepping in whole frames.
    EXPECT_NEAR(driver_.GetEngine().ScaledTime() - placed, 7 * 0.2 + 1, 0.05);  // N * 0.2 + 1 s
}

TEST_F(Play, RestoredCrosswordKeepsItsFoundWordsWithoutTheirCoins) {
    LoadContent();
    // The position and both word lists have to be stored before the scene is created, because the
    // level picks them up as it starts.
    sp_->SaveLevelDataCrosswords(1, 1, Languages::en);
    sp_->SaveSolvedWords({"BAT"}, Languages::en, false);
    sp_->SaveExtraWords(0, {"RAT"}, Languages::en, false);
    CreateScene();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT"));
    EXPECT_THAT(mgm_->Level().extraWords, ElementsAre("RAT"));
    // A fresh start puts a coin on cell 1, inside BAT. With BAT restored as found, that coin must
    // not be offered again.
    EXPECT_THAT(mgm_->Level().crossCoinsPositions, IsEmpty());
    EXPECT_TRUE(grid_->IsWordOpened(0));
}

TEST_F(Play, KeywordOfTheSublevelPutsCoinsOnItsWord) {
    LoadContent();
    // Set before the scene exists, since the level to play is chosen when the screen starts.
    sp_->SetCurrentLevel(2);
    CreateScene();
    ASSERT_TRUE(WaitForTurn());
    // One coin for each of the keyword's three letters.
    EXPECT_THAT(mgm_->Level().crossCoinsPositions, ElementsAre(2, 12, 22));  // "net" upper-cased is NET
}

// ---- Word check -------------------------------------------------------------------------------

TEST_F(Play, LevelWordOpensItsCellsAndItsCoinIsCreditedOnArrival) {
    StartPlay();
    const int coins = sp_->AllCoins();
    PlayWord("BAT");
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT"));
    EXPECT_TRUE(grid_->IsWordOpened(0));
    EXPECT_EQ(mgm_->WordsSolvedAtRow(), 1);
    EXPECT_EQ(feedback_.Count("solved"), 1);
    // One selection sound for each of the three letters.
    EXPECT_EQ(feedback_.Count("selection"), 3);
    EXPECT_EQ(sp_->Session().gameState, GameState::WaitingTurn);
    EXPECT_EQ(sp_->Session().bonesSelected, 0);
    // The selection and its lines are cleared together with the return to WaitingTurn, so the next
    // word starts from nothing.
    EXPECT_EQ(mgm_->GooLineCount(), 0u);
    // The found word is stored at once, before its coin has landed.
    EXPECT_THAT(sp_->LoadSolvedWords(), ElementsAre("BAT"));
    EXPECT_EQ(sp_->AllCoins(), coins);  // not yet: the coin is still flying
    driver_.RunSeconds(1.4);
    EXPECT_EQ(sp_->AllCoins(), coins + 1);
    EXPECT_EQ(feedback_.Count("coinDrop"), 1);
}

// The repeat is treated as a mistake: it lights a bulb on the grid, plays the wrong sound and
// resets the streak from 1 to 0, but the word stays in the list just once.
TEST_F(Play, FoundWordAgainFlashesAndEndsTheStreak) {
    StartPlay();
    PlayWord("BAT");
    PlayWord("BAT");
    EXPECT_EQ(grid_->BulbCount(), 1);
    EXPECT_EQ(feedback_.Count("wrong"), 1);
    EXPECT_EQ(mgm_->WordsSolvedAtRow(), 0);
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT"));
}

TEST_F(Play, OneWordCompletingTwoCrossedWordsCountsAllThree) {
    StartPlay();
    sp_->SetTutorialFinished(true);
    PlayWord("BAT");
    PlayWord("ARE");
    EXPECT_EQ(mgm_->WordsSolvedAtRow(), 2);
    EXPECT_TRUE(cheer_->Owner().ActiveSelf());
    // The index runs one behind the streak: two words give 1, and the five words at the end give
    // 4.
    EXPECT_EQ(cheer_->wordIndex, 1);
    // BAT, ARE and DEN lie in rows, with BAD down the first column and TEN down the last. The
    // third row supplies the final D and N, so both columns are complete too and the streak goes
    // from 2 to 5.
    PlayWord("DEN");
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT", "ARE", "DEN", "BAD", "TEN"));
    EXPECT_EQ(mgm_->WordsSolvedAtRow(), 5);
    EXPECT_EQ(cheer_->wordIndex, 4);
    EXPECT_EQ(sp_->Session().gameState, GameState::Won);
}

TEST_F(Play, SavedLevelPastAShorterSeriesPlaysARealLevel) {
    LoadContent();
    const int count = crosswords_->GetCrosswordsQuantity();
    // Three past the end of the series, so no crossword exists at the stored position.
    sp_->SaveLevelDataCrosswords(count + 3, 1, Languages::en);  // saved before a content update
    CreateScene();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_FALSE(mgm_->Level().wordsOnLevel.empty());
    int sublevel = 0;
    const int saved = sp_->LoadLevelDataCrosswords(Languages::en, sublevel);
    // The stored number itself has been brought back into the range from 1 to count, so the next
    // start does not meet the bad value again.
    EXPECT_GE(saved, 1);
    EXPECT_LE(saved, count);
}

TEST_F(Play, DictionaryWordContradictingAShownLetterIsNoExtraWord) {
    StartPlay();
    sp_->SetTutorialFinished(true);
    PlayWord("BAD");
    PlayWord("TEN");  // every row word now shows its first and last letters
    // The rows now read B_T, A_E and D_N. RAT, for example, has R where the first row shows B, and
    // none of the three words fits any row, so each counts as wrong though it is in the
    // dictionary.
    for (const char* word : {"RAT", "RED", "TAB"}) PlayWord(word);
    EXPECT_THAT(mgm_->Level().extraWords, IsEmpty());
    EXPECT_EQ(sp_->ExtraboxCoins(), 0);
    EXPECT_EQ(feedback_.Count("wrong"), 3);
}

TEST_F(Play, NewExtraWordsGoToTheBoxAndTheFirstOpensItsPopup) {
    StartPlay();
    PlayWord("RAT");
    EXPECT_THAT(mgm_->Level().extraWords, ElementsAre("RAT"));
    EXPECT_EQ(sp_->ExtraboxCoins(), 1);
    EXPECT_TRUE(sp_->ExtraFirstTimeShowd());
    // The popup's word is checked along with the stored flag, which keeps the next extra word from
    // opening it again.
    EXPECT_EQ(buttons_->FirstTimeExtraWord(), "RAT");
    PlayWord("DAB");  // from the bonus list
    EXPECT_THAT(mgm_->Level().extraWords, ElementsAre("RAT", "DAB"));
    EXPECT_EQ(buttons_->FirstTimeExtraWord(), "RAT");  // the popup is for the first one only
    EXPECT_THAT(sp_->LoadExtraWords(), ElementsAre("RAT", "DAB"));
    // An extra word is a success, so neither of the two may play the wrong sound.
    EXPECT_EQ(feedback_.Count("wrong"), 0);
}

TEST_F(Play, ExtraBoxCountsOneFillingAndGoesOnPastItsMaximum) {
    StartPlay();
    // One below the maximum of 50, so the next extra word is the one that fills the box.
    sp_->SetExtraboxCoins(StatePersister::MaxCoinsInExtrabox() - 1);
    PlayWord("RAT");
    EXPECT_EQ(sp_->ExtraboxCoins(), 50);
    EXPECT_EQ(sp_->ExtraBoxesFilled(), 1);
    PlayWord("TAB");
    EXPECT_EQ(sp_->ExtraboxCoins(), 51);
    // The filling is counted when the box reaches its maximum, not for every word while it is at
    // or above it; 51 therefore adds no second one.
    EXPECT_EQ(sp_->ExtraBoxesFilled(), 1);
}

TEST_F(Play, RepeatedExtraWordEndsTheStreakWithoutTheBonusMessage) {
    StartPlay();
    sp_->SetTutorialFinished(true);
    PlayWord("BAT");
    // The first RAT is new and puts one coin into the box. The other three are repeats, which
    // gives the three wrong sounds below and ends the streak begun by BAT.
    for (int i = 0; i < 4; ++i) PlayWord("RAT");
    EXPECT_EQ(sp_->ExtraboxCoins(), 1);
    EXPECT_EQ(mgm_->WordsSolvedAtRow(), 0);
    // A level word of its length is still open, so the run of repeats starts again each time.
    EXPECT_EQ(mgm_->ExtraWordsWrongTryes(), 0);
    EXPECT_EQ(message_->ShowCount(), 0);
    EXPECT_EQ(feedback_.Count("wrong"), 3);
}

TEST_F(Play, WrongLengthSelectionsShowTheRequiredLengthFromTheThird) {
    StartPlay();
    sp_->SetTutorialFinished(true);
    PlayWord("BA");
    PlayWord("BA");
    // All the level's words have three letters, so BA has the wrong length, but the first two
    // attempts bring no message.
    EXPECT_EQ(message_->ShowCount(), 0);
    PlayWord("BA");
    EXPECT_EQ(mgm_->WrongWordLengthTryes(), 3);
    EXPECT_EQ(message_->ShowCount(), 1);
    EXPECT_EQ(message_->Message(), "UI/RequiredWordLength");
    PlayWord("BREAD");  // a dictionary word, but no level word has five letters: not an extra word
    // The message is not limited to the third attempt: the fourth wrong length in a row shows it
    // again.
    EXPECT_EQ(message_->ShowCount(), 2);
    EXPECT_THAT(mgm_->Level().extraWords, IsEmpty());
    EXPECT_EQ(feedback_.Count("wrong"), 4);
}

TEST_F(Play, UnknownWordOfALevelLengthCountsAsWrongOnly) {
    StartPlay();
    PlayWord("BAT");
    // Three letters is a valid length here, so the count of wrong lengths stays at 0 while the
    // streak from BAT is lost.
    PlayWord("TBA");
    EXPECT_EQ(mgm_->WordsSolvedAtRow(), 0);
    EXPECT_EQ(mgm_->WrongWordLengthTryes(), 0);
    EXPECT_EQ(feedback_.Count("wrong"), 1);
    EXPECT_EQ(sp_->Session().gameState, GameState::WaitingTurn);
}

TEST_F(Play, ReleaseWithNothingSelectedReturnsToWaiting) {
    StartPlay();
    // Far outside the circle of letters, so the touch begins and ends without meeting a bone.
    driver_.Drag({40, 40}, {41, 41}, 3);
    driver_.RunFrames(2);
    EXPECT_EQ(sp_->Session().gameState, GameState::WaitingTurn);
    EXPECT_EQ(feedback_.Count("wrong"), 0);
    EXPECT_EQ(feedback_.Count("selection"), 0);
}

TEST_F(Play, GoingBackOverASelectedBoneTakesItOnce) {
    StartPlay();
    // Finds a letter's current place in world coordinates. The level has each letter once, so the
    // first match is the right one; a letter without a bone gives a default position and no
    // failure.
    auto at = [this](char32_t letter) {
        for (const auto& bone : mgm_->Bones())
            if (bone->Character() == letter) {
                const loom::Vec3 p = bone->GetTransform().Position();
                return loom::Vec2{p.x, p.y};
            }
        return loom::Vec2{};
    };
    driver_.PointerDown(at(U'B'));
    driver_.RunFrames(1);
    // The finger goes from B to A, back over B and on to T. The second visit to B neither adds a
    // letter nor removes A, so the word is BAT and not BABT.
    for (char32_t letter : {U'A', U'B', U'T'}) {
        driver_.PointerMove(at(letter));
        driver_.RunFrames(1);
    }
    EXPECT_EQ(stack_->Text(), "BAT");
    EXPECT_TRUE(stack_->Shown());
    EXPECT_EQ(mgm_->GooLineCount(), 2u);  // B-A and A-T finished, the current one follows the finger
    driver_.PointerUp(at(U'T'));
    driver_.RunFrames(2);
    EXPECT_FALSE(stack_->Shown());
    EXPECT_THAT(mgm_->Level().solvedWords, ElementsAre("BAT"));
}

TEST_F(Play, EmulatedPressesOfTheTutorialSelectBones) {
    StartPlay();
    sp_->Session().gameState = GameState::AnimatingTutorialHand;
    // The tutorial's hand selects bones by direct calls with the last argument true, without any
    // pointer, while the state is not the one for a player's turn.
    mgm_->BoneSelectionStarted(mgm_->Bones()[0].Get(), true);
    mgm_->BoneSelectionEnter(mgm_->Bones()[1].Get(), true);
    // A touch that leaves a bone and comes back onto it does not take it again.
    mgm_->BoneSelectionEnter(mgm_->Bones()[0].Get(), true);
    mgm_->BoneSelectionEnter(mgm_->Bones()[1].Get(), true);
    EXPECT_EQ(mgm_->Selection().size(), 2u);
    EXPECT_EQ(sp_->Session().bonesSelected, 2);
    EXPECT_EQ(stack_->Text().size(), 2u);
}

TEST_F(Play, FullScreenAdsStopTheMusicAndBringItBack) {
    StartPlay();
    // Starting the level may already have started music, so the ads are measured against this
    // count and not against zero.
    const int musicBefore = feedback_.Count("music");
    Zv::ApplovinAdsManager::OnAdVideoStarted.Invoke();
    EXPECT_EQ(feedback_.Count("stopMusic"), 1);
    Zv::ApplovinAdsManager::OnAdVideoFinished.Invoke();
    EXPECT_EQ(feedback_.Count("music"), musicBefore + 1);
    // A disabled play screen no longer hears the ad facade.
    mgm_->Owner().SetActive(false);
    Zv::ApplovinAdsManager::OnAdVideoStarted.Invoke();
    Zv::ApplovinAdsManager::OnAdVideoFinished.Invoke();
    EXPECT_EQ(feedback_.Count("stopMusic"), 1);
    EXPECT_EQ(feedback_.Count("music"), musicBefore + 1);
}

// ---- Kitchen ----------------------------------------------------------------------------------

class PlayKitchen : public PlayFixture {
protected:
    // Starts level 2, whose words include the keyword NET. The components go in after the content
    // is loaded and before the scene is built; the popup comes after, because it needs the scene
    // and the buttons. A failed ASSERT leaves only this helper, not the calling test.
    void StartKeywordLevel(std::vector<KitchenManager::Component> components) {
        LoadContent();
        kitchen_->SetComponents(std::move(components), 1);
        sp_->SetCurrentLevel(2);
        CreateScene();
        AddFoundPopup();
        ASSERT_TRUE(WaitForTurn());
    }
    void AddFoundPopup() {
        found_ = FoundComponentController::Create(scene_);
        // The buttons open the popup through this link, so it has to be set before a keyword is
        // found.
        buttons_->_foundComponentPopup = &found_->Owner();
    }
    // OK, and the end of the close animation at once.
    void ClosePopup() {
        // Closing makes sense only for an open popup; this stops the helper when the keyword did
        // not open it.
        ASSERT_TRUE(found_->Owner().ActiveSelf());
        found_->OkButtonPressed();
        found_->CloseAnimationFinished();
    }
    FoundComponentController* found_ = nullptr;
};

TEST_F(PlayKitchen, KeywordAsTheLastWordHoldsTheWinUntilThePopupCloses) {
    // NET belongs to level 2, the one played, and its 7 comes back below as the picture. CAKE
    // belongs to a later level and stays unfound, so the kitchen remains incomplete.
    StartKeywordLevel({{"NET", 2, 7, 0}, {"CAKE", 5, 8, 0}});
    PlayWord("TEN");
    Drag("NET");
    EXPECT_TRUE(found_->Owner().ActiveSelf());
    EXPECT_EQ(found_->foundedWord, "NET");
    EXPECT_EQ(buttons_->FoundComponentWord(), "NET");
    EXPECT_EQ(buttons_->FoundComponentPicture(), 7);
    EXPECT_TRUE(kitchen_->IsKeywordOpened("NET"));
    EXPECT_FALSE(buttons_->KitchenButtonShown());  // the kitchen still lacks CAKE
    // Longer than the win popup takes after a normal win, about 1.6 seconds, so the unchanged
    // state shows that the win is held and not merely slow.
    driver_.RunSeconds(3);
    EXPECT_EQ(sp_->Session().gameState, GameState::CheckingTouchResult);
    // The match is not counted either while the popup is open.
    EXPECT_EQ(sp_->MatchesCount(), 0);

    ClosePopup();
    driver_.RunFrames(2);
    EXPECT_EQ(sp_->Session().gameState, GameState::Won);
    driver_.RunSeconds(1.6);
    EXPECT_TRUE(win_->Owner().ActiveSelf());
}

TEST_F(PlayKitchen, KeywordBeforeTheLastWordLetsPlayGoOnWhileThePopupShows) {
    StartKeywordLevel({{"NET", 2, 7, 0}, {"CAKE", 5, 8, 0}});
    Drag("NET");
    driver_.RunSeconds(1);
    // TEN is still hidden, so nothing has to be held back: the turn returns although the popup is
    // open.
    EXPECT_EQ(sp_->Session().gameState, GameState::WaitingTurn);
    EXPECT_TRUE(found_->Owner().ActiveSelf());
    ClosePopup();
    driver_.RunFrames(2);
    EXPECT_FALSE(found_->Owner().ActiveSelf());
    EXPECT_EQ(sp_->Session().gameState, GameState::WaitingTurn);
    PlayWord("TEN");
    // The popup was closed earlier, so the last word wins at once.
    EXPECT_EQ(sp_->Session().gameState, GameState::Won);
}

TEST_F(PlayKitchen, KitchenCompletedBeforeItsTutorialLeadsToTheTutorialNotTheWinPopup) {
    // NET is the only component, so finding it completes the kitchen.
    StartKeywordLevel({{"NET", 2, 7, 0}});
    PlayWord("TEN");
    Drag("NET");
    EXPECT_TRUE(buttons_->KitchenButtonShown());
    ClosePopup();
    driver_.RunSeconds(3);
    EXPECT_EQ(sp_->Session().gameState, GameState::TutorialKitchen);
    EXPECT_EQ(sp_->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::ShowingBackButton);
    // The win itself is booked as usual, with the level moved on and the saved crossword removed.
    // Only what follows on the screen differs.
    EXPECT_EQ(sp_->CurrentLevel(), 3);
    EXPECT_FALSE(sp_->IfCrosswordLevelSaved(Languages::en));
    EXPECT_FALSE(win_->Owner().ActiveSelf());
    EXPECT_TRUE(light_->Shown());
    EXPECT_FALSE(light_->Big());
    EXPECT_FLOAT_EQ(light_->Position().x, -4);
    EXPECT_FLOAT_EQ(light_->Position().y, 9);
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, 0);
}

TEST_F(PlayKitchen, AboveLevelFifteenTheKitchenTutorialCountsAsShown) {
    LoadContent();
    kitchen_->SetComponents({{"NET", 16, 7, 0}}, 1);
    sp_->SetCurrentLevel(16);
    // The level number and the crossword position are stored separately. Here the number is 16,
    // while the saved position brings up the crossword with TEN and NET.
    sp_->SaveLevelDataCrosswords(2, 1, Languages::en);
    CreateScene();
    AddFoundPopup();
    ASSERT_TRUE(WaitForTurn());
    PlayWord("TEN");
    // The flag is set before the keyword is found, so completing the kitchen afterwards leads to
    // the win popup.
    EXPECT_TRUE(sp_->KitchenTutorialShowed());
    Drag("NET");
    ClosePopup();
    driver_.RunSeconds(2);
    EXPECT_TRUE(win_->Owner().ActiveSelf());
    EXPECT_NE(sp_->Session().gameState, GameState::TutorialKitchen);
}

// ---- Win sequence -----------------------------------------------------------------------------

TEST_F(Play, WholeLevelPlayedByDragsOpensTheWinPopup) {
    StartPlay();
    PlayWord("BAT");
    PlayWord("ARE");
    PlayWord("DEN");
    EXPECT_EQ(sp_->Session().gameState, GameState::Won);
    // The next level, the removal of the saves and the match count are all settled before the win
    // animation starts; only the popup comes later.
    EXPECT_EQ(sp_->CurrentLevel(), 2);
    EXPECT_FALSE(sp_->IfCrosswordLevelSaved(Languages::en));
    EXPECT_THAT(sp_->LoadSolvedWords(), IsEmpty());
    EXPECT_EQ(sp_->MatchesCount(), 1);
    EXPECT_EQ(feedback_.Count("endLevel"), 1);
    EXPECT_EQ(feedback_.Count("levelFinish"), 1);

    driver_.RunSeconds(1.3);  // the pause, then the fader
    // The popup is still hidden 1.3 seconds after the win, while the fader is already visible, and
    // is open at 1.6.
    EXPECT_FALSE(win_->Owner().ActiveSelf());
    EXPECT_GT(buttons_->FaderAlpha(), 0.0f);
    driver_.RunSeconds(0.3);
    EXPECT_TRUE(win_->Owner().ActiveSelf());
    EXPECT_EQ(win_->winPopupState, WinPopupController::State::Regular);
    EXPECT_EQ(topBar_->CurrentState(), MainButtonController::State::WinPopup);
    EXPECT_EQ(sp_->GamesToChest(), 1);
    EXPECT_FALSE(sp_->NotificationPermissionAsked());

    // The win popup's next button starts the next level.
    win_->Owner().SetActive(false);
    mgm_->StartLevel();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_THAT(mgm_->Level().solvedWords, IsEmpty());
    EXPECT_EQ(buttons_->LevelCaption(), "Level 2");
}

TEST_F(Play, EveryTenthMatchUpTo200IsReportedToTheHub) {
    StartPlay();
    // 210 matches contain 21 multiples of ten, but the one at 210 lies above the limit, which
    // leaves 20 events.
    for (int i = 0; i < 210; ++i) mgm_->UpdateMatchesCount();
    std::vector<std::string> expected;
    for (int n = 10; n <= 200; n += 10) expected.push_back("matchcount" + std::to_string(n));
    EXPECT_EQ(HubEvents(), expected);

    std::vector<std::string> delivered;
    // Until a receiver is set the events are kept in a queue. Setting one passes them on and
    // empties the queue.
    AnalyticsHubEvents::SetSink([&](const std::string& name) { delivered.push_back(name); });
    EXPECT_EQ(delivered.size(), 20u);  // kept events reach the hub once it is there
    EXPECT_THAT(HubEvents(), IsEmpty());
}

TEST_F(Play, WinningLevelFiveAsksForNotificationsOnce) {
    LoadContent();
    sp_->SetCurrentLevel(5);
    // With nine matches stored, this win is the tenth and also raises the matchcount10 event
    // checked below.
    sp_->SetMatchesCount(9);
    CreateScene();
    ASSERT_TRUE(WaitForTurn());
    for (const char* word : {"BAT", "ARE", "DEN"}) PlayWord(word);
    driver_.RunSeconds(1.6);
    EXPECT_EQ(sp_->CurrentLevel(), 6);
    EXPECT_TRUE(sp_->NotificationPermissionAsked());
    EXPECT_EQ(feedback_.Count("askNotifications"), 1);
    EXPECT_THAT(HubEvents(), ElementsAre("matchcount10"));

    // A second win, now on level 6, shows that the stored answer keeps the question from being
    // asked again.
    mgm_->StartLevel();
    ASSERT_TRUE(WaitForTurn());
    for (const char* word : {"BAT", "ARE", "DEN"}) PlayWord(word);
    driver_.RunSeconds(1.6);
    EXPECT_EQ(feedback_.Count("askNotifications"), 1);
}

// ---- Daily levels -----------------------------------------------------------------------------

class PlayDaily : public PlayFixture {
protected:
    void StartDaily() {
        LoadContent();
        // Set before the scene is created, because the start of the level decides by this flag
        // which kind to load.
        sp_->Session().playingDailyLevel = true;
        CreateScene();
        ASSERT_TRUE(WaitForTurn());
    }
};

TEST_F(PlayDaily, GeneratedLevelIsSavedRememberedAndWonAsADaily) {
    StartDaily();
    const PlayLevelModel& level = mgm_->Level();
    EXPECT_FALSE(level.crossword);
    ASSERT_EQ(level.wordsOnLevel.size(), 2u);
    // The words are generated, so the test checks a property and not fixed values: every word can
    // be formed from the letters on the field.
    for (const auto& word : level.wordsOnLevel)
        EXPECT_TRUE(PlayLevelModel::CheckIfWordIsInChars(std::string_view(word), level.charsOnGamefield)) << word;
    EXPECT_TRUE(sp_->IfDailyLevelSaved(Languages::en));
    // The words are remembered as used along with the saved level.
    EXPECT_EQ(sp_->GetUsedWords(), level.wordsOnLevel);
    EXPECT_EQ(feedback_.Count("dailyStart"), 1);
    EXPECT_EQ(buttons_->LevelCaption(), "DAILY PUZZLE");

    // A daily win must not move the progress to the chest, unlike a regular one, so the value is
    // kept for comparison.
    const int chest = sp_->GamesToChest();
    // A copy, because level refers to the manager's own model, which changes while the words are
    // played.
    const std::vector<std::string> words = level.wordsOnLevel;
    for (const auto& word : words) PlayWord(word);
    EXPECT_EQ(sp_->Session().gameState, GameState::Won);
    EXPECT_FALSE(sp_->IfDailyLevelSaved(Languages::en));
    driver_.RunSeconds(1.6);
    EXPECT_TRUE(win_->Owner().ActiveSelf());
    EXPECT_EQ(win_->winPopupState, WinPopupController::State::Daily);
    EXPECT_EQ(topBar_->CurrentState(), MainButtonController::State::WinPopupDailyPuzzle);
    EXPECT_EQ(sp_->LastPassedDailyPuzzleNumber(), 0);
    EXPECT_EQ(sp_->CurrentDailyPuzzleDayNumber(), 0);
    EXPECT_EQ(sp_->GamesToChest(), chest);
    EXPECT_FALSE(sp_->Session().playingDailyLevel);
    EXPECT_THAT(feedback_.timestamps, ElementsAre("TMDailyQuestSolvedLastTime"));
    EXPECT_EQ(feedback_.Count("dailyFinish"), 1);
    EXPECT_EQ(sp_->MatchesCount(), 1);
}

TEST_F(PlayDaily, FixedTemplateGivesItsWordsAndTheLongestWordsLetters) {
    // Written before StartDaily, which loads the content. The lengths 3, 3 and 5 match the fixed
    // words.
    WriteAsset("Levels/levels.json", R"([{"words":[3,3,5],"fixedlevel":{"en":["BAD","RED","BREAD"]}}])");
    StartDaily();
    EXPECT_THAT(mgm_->Level().wordsOnLevel, ElementsAre("BAD", "RED", "BREAD"));
    // The letters of BREAD are enough for all three words, since BAD and RED use nothing else.
    EXPECT_THAT(mgm_->Level().charsOnGamefield, UnorderedElementsAre(U'B', U'R', U'E', U'A', U'D'));
    EXPECT_TRUE(sp_->IfDailyLevelSaved(Languages::en));
    EXPECT_THAT(sp_->GetUsedWords(), IsEmpty());  // fixed levels are not remembered as used
}

TEST_F(PlayDaily, RestoredLevelKeepsItsSavedCoinsAndDrawsNone) {
    LoadContent();
    sp_->SaveDailyLevelData({"TEN", "NET"}, {U'N', U'T', U'E'}, Languages::en);
    // Both numbers count from zero: word 1 is NET and letter 2 is its T.
    sp_->SaveBonusCoinsDailyLevel(1, 2);
    sp_->Session().playingDailyLevel = true;
    sp_->SaveSolvedWords({"TEN"}, Languages::en, true);
    CreateScene();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_THAT(mgm_->Level().wordsOnLevel, ElementsAre("TEN", "NET"));
    // Compared in order, unlike for new levels, because a restored level keeps its letters as they
    // were saved.
    EXPECT_THAT(mgm_->Level().charsOnGamefield, ElementsAre(U'N', U'T', U'E'));
    // Exactly one entry means that no further coins were drawn. It also guards the lookup below,
    // which throws for a missing key.
    ASSERT_EQ(mgm_->Level().bonusCoinsWords.size(), 1u);
    EXPECT_THAT(mgm_->Level().bonusCoinsWords.at(1), ElementsAre(2));
    EXPECT_TRUE(grid_->IsWordOpened(0));

    const int coins = sp_->AllCoins();
    PlayWord("NET");
    driver_.RunSeconds(1.4);
    EXPECT_EQ(sp_->AllCoins(), coins + 1);  // the saved coin on NET's T
}

TEST_F(PlayDaily, NoLevelPossibleGivesAMessageAndAFixedLevel) {
    WriteAsset("Levels/levels.json", R"([{"words":[7,7]}])");  // no seven-letter words at all
    StartDaily();
    EXPECT_EQ(message_->ShowCount(), 1);  // shown while the letters arrive
    EXPECT_FALSE(message_->Message().empty());
    // The same five words as the first regular crossword take the place of the level that could
    // not be generated.
    EXPECT_THAT(mgm_->Level().wordsOnLevel, ElementsAre("BAT", "ARE", "DEN", "BAD", "TEN"));
    EXPECT_EQ(mgm_->Bones().size(), 7u);
    EXPECT_TRUE(sp_->Session().gameplayActive);
    // The substitute is saved as the daily level, just like a generated one.
    EXPECT_TRUE(sp_->IfDailyLevelSaved(Languages::en));
}

}  // namespace

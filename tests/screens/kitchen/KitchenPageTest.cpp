#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/helpers/EngineSingleton.h"
#include "engine/os/Log.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/kitchen/KitchenManager.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/UIButton.h"
#include "game/state/NotificationSchedule.h"
#include "screens/kitchen/DishComponentController.h"
#include "screens/kitchen/KitchenPictures.h"
#include "screens/kitchen/KitchenViewController.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/popups/FoundComponentController.h"
#include "tests/screens/start/StartSceneFixture.h"

namespace {

using ButtonState = MainButtonController::State;
using KitchenState = KitchenManager::State;
using std::chrono::seconds;

// The Kitchen page in the real start scene, headless, over the packaged kitchen database, the game
// clock (set by the test) and the player's store.
class KitchenPage : public StartSceneFixture {
protected:
    static constexpr const char* kFirst = "kitchen_breakfast";  // 300 s, 20 coins, components in 4, 9 and 14

    KitchenPage() {
        // A fresh run's singletons: the page rebuilds the scene in the middle of a test.
        Modules::General::EngineSingleton<MainButtonController>::ResetForTesting();
        Modules::General::EngineSingleton<TopMenuBarController>::ResetForTesting();
        ReturningPlayer();
        DailyDay(1, false);
        StartSceneBuilder::EnsureManagers();
        driver_.RunFrames(1);  // the kitchen manager reads its database
    }

    KitchenManager* Km() { return Toolbox::Instance()->kitchenManager.Get(); }
    KitchenViewController* Page() { return loom::SceneObject::FindComponent<KitchenViewController>(); }
    MainButtonController* Button() { return loom::SceneObject::Find("MainButton")->GetComponent<MainButtonController>(); }
    Zv::TimeManager* Clock() { return Zv::TimeManager::Instance(); }

    // The first kitchen's three words found in play (the first three rows of the keyword table).
    void OpenFirstKitchen() {
        for (int row = 0; row < 3; ++row) {
            KitchenManager::Picture picture = KitchenManager::kNoPicture;
            Km()->OpenComponentByKeyword(Km()->KeywordsList()[static_cast<std::size_t>(row)], picture);
        }
        ASSERT_TRUE(Km()->IsKitchenOpened(kFirst));
    }
    // The start scene up to its end, then its Kitchen page.
    void ToKitchen() {
        ASSERT_NE(Build(), nullptr);
        ASSERT_TRUE(RunUntilStarted());
        scene_.manager->KitchenButtonPressed();
        Run(1.0);
        ASSERT_EQ(scene_.manager->CurrentViewState(), Page::Kitchen);
    }
    // Away to Home and back, as a player looks in again.
    void LookAgain() {
        scene_.manager->HomeButtonPressed();
        Run(0.6);
        scene_.manager->KitchenButtonPressed();
        Run(1.0);
    }
    void Press() { Button()->ButtonPressed(); }
    // A tap at the centre of an element, as a player's finger would land.
    void Tap(loom::SceneObject* target) {
        const loom::Vec2 at = loom::Screen::ToTopLeft(target->TransformAs<loom::RectTransform>()->WorldBounds().Center());
        driver_.PointerDown(at);
        driver_.RunFrames(1);
        driver_.PointerUp(at);
        driver_.RunFrames(1);
    }
    // The path of what takes a tap at the element's centre (for a failure's message).
    std::string TopAt(loom::SceneObject* target) {
        loom::SceneObject* top = loom::EventSystem::Current().RaycastTop(target->TransformAs<loom::RectTransform>()->WorldBounds().Center());
        std::string path;
        for (loom::SceneObject* o = top; o; o = o->Parent()) path = o->Name() + "/" + path;
        return top ? path : "nothing";
    }
    std::string Stamp() const { return KitchenManager::CookTimerName(kFirst); }
};

TEST_F(KitchenPage, CookCountsDownThenClaimPaysOnceAndTheNextDishStartsAtOnce) {
    OpenFirstKitchen();
    ToKitchen();
    KitchenViewController* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentKitchenIndex(), 0);
    EXPECT_EQ(page->Components().size(), 3u);
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Cook);
    EXPECT_TRUE(Button()->Interactable());
    EXPECT_FLOAT_EQ(page->MaskOffset(), -1);

    Press();
    EXPECT_EQ(sp_->CookButtonPressedNumber(), 1);
    EXPECT_TRUE(Clock()->HasKey(Stamp()));
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Cooking);
    EXPECT_FALSE(Button()->Interactable());
    Run(1.1);
    // At least 30% of the dish shows after a second; the coins are the rounded share of the reward.
    EXPECT_GE(page->MaskOffset(), 0.3f);
    EXPECT_EQ(page->CoinText(), fmt::format("{}/20", KitchenViewController::CookedReward(page->MaskOffset(), 20)));
    EXPECT_EQ(Button()->Text().rfind("0:04:5", 0), 0u) << Button()->Text();
    Press();  // Cooking: nothing
    EXPECT_EQ(sp_->CookButtonPressedNumber(), 1);

    // The return notifications announce the dish: the kitchen manager is their kitchen source.
    const auto facts = NotificationSchedule::Kitchens();
    ASSERT_TRUE(facts.has_value());
    ASSERT_FALSE(facts->empty());
    EXPECT_EQ(facts->front().id, kFirst);
    EXPECT_TRUE(facts->front().opened);
    const auto planned = NotificationSchedule::Build(*Clock(), facts, TvConstants::Languages::en, false);
    ASSERT_FALSE(planned.empty());
    EXPECT_NE(planned.front().text.find("BREAKFAST"), std::string::npos) << planned.front().text;
    EXPECT_NEAR(planned.front().fireAfterSeconds, 299, 1);

    now_ += seconds(300);
    scene_.manager->HomeButtonPressed();
    Run(0.6);
    EXPECT_TRUE(scene_.manager->_kitchenKlichnik->ActiveSelf());  // the dish waits on the Kitchen tab
    scene_.manager->KitchenButtonPressed();
    Run(1.0);
    EXPECT_FALSE(scene_.manager->_kitchenKlichnik->ActiveSelf());
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Claim);
    EXPECT_FLOAT_EQ(page->MaskOffset(), 1);
    EXPECT_EQ(page->CoinText(), "20/20");

    const int coins = sp_->AllCoins();
    Press();
    EXPECT_EQ(sp_->AllCoins(), coins + 20);
    EXPECT_EQ(sp_->BurgersCooked(), 1);
    EXPECT_EQ(sp_->CookButtonPressedNumber(), 2);  // the next dish is on
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Cooking);
    EXPECT_EQ(Clock()->FireTimeWithTimeInterval(300, Stamp()), 300);
    page->OnMainButtonPressed(ButtonState::Claim);  // a second claim finds nothing cooked
    Run(0.2);
    EXPECT_EQ(sp_->AllCoins(), coins + 20);
    EXPECT_EQ(sp_->BurgersCooked(), 1);
}

TEST_F(KitchenPage, ARestartResumesTheTimeLeftAndABackwardsClockNeverPays) {
    OpenFirstKitchen();
    ToKitchen();
    Press();
    now_ += seconds(100);
    ASSERT_TRUE(loom::SecurePreferences::Save());

    // The game closes and starts again on the same data folder.
    loom::Destroy(scene_.canvas);
    Run(0.1);
    loom::PreferenceStorage::Shared().Reload();
    ToKitchen();
    KitchenViewController* page = Page();
    EXPECT_EQ(page->RecordedState(kFirst), KitchenState::Cooking);
    EXPECT_NEAR(page->CookingTimeLeft(), 200 - 1.0, 1.1);
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Cooking);

    // Cooked, claimed once; then the clock goes back past the new stamp.
    now_ += seconds(200);
    LookAgain();
    const int coins = sp_->AllCoins();
    Press();
    EXPECT_EQ(sp_->AllCoins(), coins + 20);
    now_ -= seconds(1000);
    loom::LogCapture log;
    LookAgain();
    EXPECT_TRUE(log.Contains("lies in the future"));
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Cooking);
    EXPECT_EQ(Clock()->FireTimeWithTimeInterval(300, Stamp()), 300);  // cooking again from now
    page->OnMainButtonPressed(ButtonState::Claim);
    now_ += seconds(1000);  // the clock comes back: the dish restarted above is not done twice over
    LookAgain();
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Claim);
    Press();
    EXPECT_EQ(sp_->AllCoins(), coins + 40);
    EXPECT_EQ(sp_->BurgersCooked(), 2);
}

TEST_F(KitchenPage, BadInputGetsALogLineAndASafeDefault) {
    OpenFirstKitchen();
    // An unreadable stamp: text where the seconds should be.
    loom::SecurePreferences::SetString(Zv::TimeManager::GetKeyForDeviceTimeStamp(Stamp()), "garbage");
    loom::LogCapture log;
    ToKitchen();
    KitchenViewController* page = Page();
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_EQ(Button()->ButtonState(), ButtonState::Cooking);  // cooking from now, nothing paid
    EXPECT_EQ(Clock()->FireTimeWithTimeInterval(300, Stamp()), 300);

    // A kitchen index out of range leaves the kitchen shown.
    scene_.manager->hooks.kitchenUpdateView(99);
    EXPECT_TRUE(log.Contains("there is no kitchen 99"));
    EXPECT_EQ(page->CurrentKitchenIndex(), 0);

    // A component in no level (here level 0; past the last crossword is refused the same way) is
    // offered for no coins.
    nlohmann::json kitchens = nlohmann::json::parse(R"([{"id":"far","kitchenName":{"en":"Far"},"timeToProduce":60,"cost":5,
        "picEmpty":0,"picFull":0,"components":[{"id":"nowhere","level":0,"picEmpty":0,"picFull":0,"name":{"en":"nowhere"}}]}])");
    Km()->SetKitchensArray(kitchens);
    page->UpdateView(0);
    ASSERT_EQ(page->Components().size(), 1u);
    sp_->SetAllCoins(100);
    page->ComponentButtonPressed(0);
    page->InfoButtonPressed();
    EXPECT_EQ(sp_->AllCoins(), 100);
    EXPECT_TRUE(log.Contains("not among the levels"));

    // A food table whose pictures are missing: neutral pictures, the page goes on.
    Km()->SetKitchensArray(nlohmann::json::parse(R"([{"id":"bare","kitchenName":{"en":"Bare"},"timeToProduce":60,"cost":5,
        "picEmpty":500,"picFull":-7,"components":[{"id":"thing","level":3,"picEmpty":999,"picFull":999,"name":{"en":"thing"}}]}])"));
    page->UpdateView(0);
    EXPECT_TRUE(log.Contains("[KM] "));
    ASSERT_EQ(page->Components().size(), 1u);
    ASSERT_NE(page->_mainImage->GetSprite(), nullptr);
    EXPECT_EQ(page->_mainImage->GetSprite(), KitchenPictures::DishPicture(KitchenManager::kNoPicture));

    // No kitchens at all: the page says how kitchens are found, and the other tabs still answer.
    Km()->SetKitchensArray(nlohmann::json::array());
    page->UpdateView(-1);
    EXPECT_TRUE(page->Components().empty());
    EXPECT_FALSE(page->IsCurrentKitchenOpened());
    scene_.manager->HomeButtonPressed();
    Run(0.6);
    EXPECT_EQ(scene_.manager->CurrentViewState(), Page::Home);
}

TEST_F(KitchenPage, TheInfoPanelShowsALevelAndSellsItOnceForItsPrice) {
    Km()->OpenComponentLevelNumber("bread");  // bread's level is known; milk's and honey's are not
    ToKitchen();
    KitchenViewController* page = Page();
    ASSERT_EQ(page->Components().size(), 3u);
    EXPECT_FALSE(page->Components()[0]->BadgeShown());
    EXPECT_TRUE(page->Components()[1]->BadgeShown());
    EXPECT_FALSE(Button()->MainButtonOnScreen());  // a closed kitchen has no action
    EXPECT_TRUE(page->_infoTextObject->ActiveSelf());

    Tap(&page->Components()[1]->Owner());
    EXPECT_TRUE(page->InfoPanelShown()) << TopAt(&page->Components()[1]->Owner());
    EXPECT_EQ(page->SelectedComponent(), 1);
    EXPECT_TRUE(page->_infoBGClosed->ActiveSelf());
    page->Components()[1]->OnPress();  // the same one again closes the panel
    EXPECT_FALSE(page->InfoPanelShown());

    // Too few coins change nothing; the price takes the balance to 0 and removes the badge.
    struct Case {
        int coins, left;
        bool revealed;
    };
    for (const Case& c : {Case{19, 19, false}, Case{20, 0, true}}) {
        sp_->SetAllCoins(c.coins);
        page->ComponentButtonPressed(1);
        page->InfoButtonPressed();
        EXPECT_EQ(sp_->AllCoins(), c.left) << c.coins;
        EXPECT_EQ(Km()->IsComponentLevelNumberOpened("milk"), c.revealed) << c.coins;
        EXPECT_EQ(page->Components()[1]->BadgeShown(), !c.revealed) << c.coins;
        EXPECT_EQ(page->_infoBGOpened->ActiveSelf(), c.revealed) << c.coins;
        EXPECT_EQ(page->_levelText->GetText(), "9");
        page->InfoBGButtonPressed();
    }
    // Another component while the panel is open: the buttons wait 0.1 s, then the panel moves to it.
    page->ComponentButtonPressed(0);
    page->Components()[2]->OnPress();
    EXPECT_EQ(page->SelectedComponent(), 0);
    Run(0.2);
    EXPECT_EQ(page->SelectedComponent(), 2);
    EXPECT_TRUE(page->InfoPanelShown());

    // The right arrow slides to the next kitchen in two steps of 0.09 s.
    Tap(&page->_rightArrow->Owner());
    EXPECT_TRUE(page->Switching()) << TopAt(&page->_rightArrow->Owner());
    Run(0.3);
    EXPECT_FALSE(page->Switching());
    EXPECT_EQ(page->CurrentKitchenIndex(), 1);
    EXPECT_FALSE(page->InfoPanelShown());
    EXPECT_NEAR(page->_mainImageContainer->AnchoredPosition().x, 0, 0.5f);
}

// The page while cooking in the light and the dark look: the revealed share of the dish in its own
// colours, the rest of the picture the empty frame, the components found in their own colours.
// Each component button of each kitchen shows the picture drawn for its own component; so does the
// found-component popup for the word found in play.
TEST_F(KitchenPage, EveryComponentShowsThePictureDrawnForIt) {
    for (const std::string& keyword : std::vector<std::string>(Km()->KeywordsList())) {
        KitchenManager::Picture picture = KitchenManager::kNoPicture;
        Km()->OpenComponentByKeyword(keyword, picture);
    }
    ToKitchen();
    KitchenViewController* page = Page();
    ASSERT_EQ(Km()->NumberOfKitchens(), 27);
    for (int index = 0; index < Km()->NumberOfKitchens(); ++index) {
        page->UpdateView(index);
        const KitchenManager::KitchenObject kitchen = Km()->GetKitchenStruct(index);
        const std::vector<DishComponentController*> buttons = page->Components();
        ASSERT_EQ(buttons.size(), kitchen.components.size()) << kitchen.id;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::string& id = kitchen.components[i].id;
            ASSERT_NE(buttons[i]->_openedSprite, nullptr) << id;
            EXPECT_EQ(buttons[i]->_openedSprite->name, "Component:" + id) << kitchen.id;
            EXPECT_EQ(buttons[i]->_pic->GetSprite(), buttons[i]->_openedSprite) << id;  // found: shown
        }
        Run(0.05);
        Save(fmt::format("kitchen-components-{:02}.png", index));
    }
    FoundComponentController* popup = FoundComponentController::Create(scene_.canvas);
    ASSERT_NE(popup, nullptr);
    for (int row : {0, 1, 40}) {
        const std::string& keyword = Km()->KeywordsList()[static_cast<std::size_t>(row)];
        popup->Show(keyword, 0);
        Run(0.1);
        EXPECT_EQ(popup->_componentImage->GetSprite()->name, "Component:" + Km()->ComponentsToKeywordsList()[static_cast<std::size_t>(row)])
            << keyword;
    }
}

class KitchenPagePicture : public KitchenPage, public ::testing::WithParamInterface<bool> {};

TEST_P(KitchenPagePicture, CookingDishDrawsInTheLook) {
    const bool dark = GetParam();
    if (dark) sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    OpenFirstKitchen();
    ToKitchen();
    Press();
    Run(1.2);
    Save(std::string("kitchen-cooking-") + (dark ? "dark" : "light") + ".png");
    const auto palette = ColorManager::Palette();
    const loom::Color background = dark ? palette.darkColor : palette.lightColor;
    KitchenViewController* page = Page();
    loom::SceneObject* dish = &page->_mainImage->Owner();
    // The left of the dish (the share cooked so far) is food, not page; the right is still the frame.
    EXPECT_FALSE(Near(PixelAt(dish, -70, 0), background));
    EXPECT_TRUE(Near(PixelAt(dish, 40, 20), background));
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(4, 470), background));
    EXPECT_FALSE(Near(PixelAt(&page->Components()[0]->Owner(), 0, -20), background));  // bread, found
}

INSTANTIATE_TEST_SUITE_P(Looks, KitchenPagePicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace

/*
 * Takes the daily bonus popup from Start, through the roll of three digit cards and the offer to
 * double the bonus for a video, to the Collect press that credits the coins. The fixture fixes the
 * random seed, the local date and a balance of 100, and places FakeAdvertising behind the ads
 * facade so that a test can choose the video's outcome. Tests run the engine past each animation
 * before they look, because the state, the button and the popup's closing change at different
 * moments. The last test drives a separate animator-based card without the popup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/os/Os.h"
#include "game/views/small/CoinCardStateBehaviour.h"
#include "engine/os/Random.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "game/views/buttons/UIButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/bonus/CardDailyScript.h"
#include "screens/bonus/DailyBonusPopupBuilder.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "screens/bonus/DailyCardPictures.h"
#include "screens/bonus/DailyNumberCardController.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/main/ScreenWidgets.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/bonus/FakeAdvertising.h"
#include "engine/runtime/Engine.h"

namespace {

using State = DailyBonusPopupController::ButtonState;
using Result = FakeAdvertising::Result;

// std::tm counts years from 1900 and months from 0, so 2024, 3, 1 becomes 124, 2, 1. Noon keeps
// the date well away from midnight, where an hour's shift could change the day.
std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A negative value lets mktime find out whether daylight saving holds; the zero from the
    // initializer would say that it does not.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Turns the index of the picture on a card into the digit it stands for.
int Digit(const CardDailyScript* card) { return DailyCardPictures::DigitOf(card->ShownPicture()); }

class DailyBonusPopupTest : public ScreensFixture {
protected:
    DailyBonusPopupTest() {
        // A fixed seed makes the drawn bonus the same on each run; the tests still read it from
        // the popup instead of relying on one number.
        loom::Random::Seed(7);
        // 1 March 2024 is day 31 + 29 + 1 = 61 of the year, the day the claim is expected to
        // record.
        loom::Engine::Current().SetWallClock([] { return LocalNoon(2024, 3, 1); });
        sp_->SetAllCoins(100);
        coins_ = ScreenWidgets::BuildTopBar(Root()).coins;
        Zv::ApplovinAdsManager::ResetForTesting();
        ads_ = std::make_shared<FakeAdvertising>();
        // The resolver has to be in place before Initialize. It holds its own share of the fake,
        // so the destructor clears it to keep the next test from finding this one.
        Zv::ApplovinAdsManager::SetAdvertisingManagerResolver([ads = ads_] { return ads; });
        Zv::ApplovinAdsManager::Instance()->Initialize();
        popup_ = DailyBonusPopupBuilder::Build(Root());
    }
    ~DailyBonusPopupTest() override {
        Zv::ApplovinAdsManager::SetAdvertisingManagerResolver(nullptr);
        // One test takes the network away, and this setting is not part of the fixture, so it is
        // put back for the tests that follow.
        loom::Os::SetReachability(loom::NetworkReachability::ViaLocalAreaNetwork);
    }

    BigButtonAnimationController* Button() { return popup_->_buttonAnimationController.Get(); }
    std::string Caption() { return Button()->ButtonText(); }

    void Open() {
        popup_->Show([answers = closedAnswers_] { ++*answers; });
        Run(0.6);  // the big button opens
    }
    // Start pressed, then the three cards roll to a stop.
    void Roll() {
        popup_->ButtonPressed();
        // Steps frame by frame for at most 600 / 60 = 10 s and stops as soon as the roll is over.
        // A long fixed wait could use up the 3 s offer that may follow.
        for (int i = 0; i < 600 && popup_->State() == State::Start; ++i) Run(1.0 / 60.0);
        // A failure here ends Roll only; the test that called it goes on.
        ASSERT_NE(popup_->State(), State::Start);
        Run(0.6);  // the button opens again
    }

    std::shared_ptr<FakeAdvertising> ads_;
    CoinsBlockUIController* coins_ = nullptr;
    DailyBonusPopupController* popup_ = nullptr;
    // Calls of the opener's answer; shared, as the popup may still answer while the fixture goes.
    std::shared_ptr<int> closedAnswers_ = std::make_shared<int>(0);
};

TEST(DailyCardPicturesTest, EveryDigitsRollEndsOnThatDigit) {
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(DailyCardPictures::DigitOf(CardDailyScript::FinalPicture(digit, DailyCardPictures::kPictures)), digit);
        // Two full turns of the wheel and then some: the roll always shows motion.
        EXPECT_GT(CardDailyScript::FlipCount(digit, DailyCardPictures::kPictures), 2 * 10);
    }
}

// The cases cover a leading zero, zeros at the end and a number that needs the hundreds card: 37
// must show as 0, 3, 7.
TEST_F(DailyBonusPopupTest, CardsRollToTheDigitsOfTheBonusOneAfterAnother) {
    struct Case {
        int number, hundreds, tens, units;
    };
    for (const Case c : {Case{37, 0, 3, 7}, Case{100, 1, 0, 0}, Case{50, 0, 5, 0}}) {
        SCOPED_TRACE(c.number);
        // Cards 2 and 3 must be back on picture 0 for the checks below, although the first case
        // leaves them on 3 and 7.
        popup_->Owner().SetActive(true);
        popup_->AnimateCardsTo(c.number);
        // Counts the cards that are still waiting for their turn as well as the one that rolls.
        EXPECT_EQ(popup_->CardsAnimationsNow(), 3);
        Run(0.2);  // the hundreds card flips at once; the tens wait 0.25 s and the units 0.5 s
        // After 0.2 s the first flip may be finished or still under way, so either one counts.
        EXPECT_GT(popup_->card1->Flips() + (popup_->card1->Rolling() ? 1 : 0), 0);
        EXPECT_EQ(popup_->card2->ShownPicture(), 0);
        EXPECT_EQ(popup_->card3->ShownPicture(), 0);
        // 0.4 s in all: past the tens card's 0.25 s and short of the units card's 0.5 s.
        Run(0.2);
        EXPECT_NE(popup_->card2->ShownPicture(), 0);
        EXPECT_EQ(popup_->card3->ShownPicture(), 0);
        Run(6);
        EXPECT_EQ(popup_->CardsAnimationsNow(), 0);
        EXPECT_EQ(Digit(popup_->card1.Get()), c.hundreds);
        EXPECT_EQ(Digit(popup_->card2.Get()), c.tens);
        EXPECT_EQ(Digit(popup_->card3.Get()), c.units);
        popup_->Owner().SetActive(false);
    }
}

TEST_F(DailyBonusPopupTest, WithoutAVideoTheRollGoesToCollectAndTheClaimCreditsOnce) {
    // With no video on offer the popup skips the doubling and goes from Start straight to Collect.
    ads_->available = false;
    Open();
    EXPECT_EQ(*closedAnswers_, 0);
    EXPECT_EQ(popup_->State(), State::Start);
    EXPECT_EQ(Caption(), "UI/Start");
    EXPECT_EQ(popup_->_text->GetText(), "UI/StartDailyBonus");
    Roll();
    const int bonus = popup_->CurrentCoins();
    EXPECT_GE(bonus, 20);
    EXPECT_LE(bonus, 50);
    EXPECT_EQ(popup_->State(), State::Collect);
    EXPECT_FALSE(popup_->BarShown());
    EXPECT_EQ(Caption(), "UI/Collect");
    EXPECT_EQ(popup_->_text->GetText(), "UI/LoginEveryDay");
    // The hundreds card is left out, since a bonus of at most 50 has no hundreds.
    EXPECT_EQ(Digit(popup_->card2.Get()) * 10 + Digit(popup_->card3.Get()), bonus);

    popup_->_buttonAnimationController->_button->Press();  // the big button as the player presses it
    popup_->ButtonPressed();  // a second press while the button closes pays nothing more
    EXPECT_EQ(sp_->AllCoins(), 100 + bonus);
    // Whole-number division: a bonus of 20 to 39 sends one coin flying, 40 to 50 sends two.
    EXPECT_EQ(coins_->LastFlightCoins(), bonus / 20);
    EXPECT_EQ(sp_->DailyBonusLastDayClaimed(), 61);  // 1 March of a leap year
    Run(0.5);
    EXPECT_TRUE(popup_->Owner().ActiveSelf());
    EXPECT_EQ(popup_->animator->CurrentState(), "Disappear");
    EXPECT_EQ(*closedAnswers_, 0);  // still on screen while it disappears
    Run(2);
    EXPECT_FALSE(popup_->Owner().ActiveSelf());
    EXPECT_EQ(*closedAnswers_, 1);
    EXPECT_EQ(sp_->AllCoins(), 100 + bonus);

    // Shown again, it starts over.
    Open();
    EXPECT_EQ(popup_->State(), State::Start);
    EXPECT_FALSE(popup_->VideoViewed());
    EXPECT_EQ(Caption(), "UI/Start");
    // The popup was hidden after its Disappear state, so showing it again has to bring back full
    // opacity and the Shown state.
    EXPECT_FLOAT_EQ(popup_->GetComponent<loom::CanvasGroup>()->Alpha(), 1);
    EXPECT_EQ(popup_->animator->CurrentState(), "Shown");
}

TEST_F(DailyBonusPopupTest, NoNetworkAtTheEndOfTheRollMeansNoOffer) {
    // The fake still has a video available, so the missing network alone keeps the offer away.
    loom::Os::SetReachability(loom::NetworkReachability::NotReachable);
    Open();
    Roll();
    EXPECT_EQ(popup_->State(), State::Collect);
    EXPECT_TRUE(ads_->requests.empty());
}

TEST_F(DailyBonusPopupTest, VideoOutcomesEndInCollectWithTheBarHidden) {
    enum class Road { Rewarded, Skipped, Failed, Refused };
    int rounds = 0;
    for (Road road : {Road::Rewarded, Road::Skipped, Road::Failed, Road::Refused}) {
        SCOPED_TRACE(static_cast<int>(road));
        ++rounds;
        // Each round undoes the one before: its stored request, its paid coins and, after a
        // refusal, the missing video.
        ads_->available = true;
        ads_->requests.clear();
        sp_->SetAllCoins(100);
        Open();
        Roll();
        ASSERT_EQ(popup_->State(), State::x2);
        EXPECT_TRUE(popup_->BarShown());
        EXPECT_EQ(Caption(), "x2 UI/coins2");
        EXPECT_EQ(popup_->_text->GetText(), "UI/x2DailyGift");
        const int bonus = popup_->CurrentCoins();

        if (road == Road::Refused) ads_->available = false;  // gone by the time the button has closed
        // The bar goes at once, but the video is asked for only when the button has closed, which
        // is why a refusal can still happen in between.
        popup_->ButtonPressed();
        EXPECT_FALSE(popup_->BarShown());
        Run(0.6);  // the button closes, then the video is asked for
        if (road == Road::Refused) {
            EXPECT_TRUE(ads_->requests.empty());
        } else {
            ASSERT_EQ(ads_->requests.size(), 1u);
            // Only Success doubles the bonus; Skip and Error both leave it as it was. The Success
            // that follows must not turn either of them into a reward.
            ads_->Answer(road == Road::Rewarded ? Result::Success
                                                : road == Road::Skipped ? Result::Skip : Result::Error);
            ads_->Answer(Result::Success);  // a repeated answer is not heard
        }
        Run(8);  // past the offer's time and any roll
        // A bonus of 30 pays 60 after a watched video and 30 on the other three roads.
        const int expected = road == Road::Rewarded ? bonus * 2 : bonus;
        EXPECT_EQ(popup_->State(), State::Collect);
        EXPECT_FALSE(popup_->BarShown());
        EXPECT_EQ(popup_->VideoViewed(), road == Road::Rewarded);
        EXPECT_EQ(popup_->CurrentCoins(), expected);
        EXPECT_EQ(Caption(), "UI/Collect");
        EXPECT_TRUE(Button()->opened);
        if (road == Road::Rewarded) {
            // A doubled bonus can reach 100, so all three cards are read; they must have rolled
            // again to the new number.
            EXPECT_EQ(Digit(popup_->card1.Get()) * 100 + Digit(popup_->card2.Get()) * 10 + Digit(popup_->card3.Get()),
                      expected);
        }
        popup_->ButtonPressed();
        EXPECT_EQ(sp_->AllCoins(), 100 + expected);
        Run(3);
        EXPECT_FALSE(popup_->Owner().ActiveSelf());
        // The counter is not reset between rounds, so it has to equal the number of rounds so far.
        EXPECT_EQ(*closedAnswers_, rounds);  // whatever the video did, the opener hears the close once
    }
}

TEST_F(DailyBonusPopupTest, OpenerHearsOnceWhenThePopupCannotShowIsShownAgainOrIsTakenDown) {
    // Under an inactive parent it cannot show: the opener hears at once, and not again later.
    loom::SceneObject* hidden = loom::SceneObject::Create("Hidden");
    hidden->SetParent(Root(), false);
    hidden->SetActive(false);
    DailyBonusPopupController* unseen = DailyBonusPopupBuilder::Build(hidden);
    ASSERT_NE(unseen, nullptr);
    int unseenAnswers = 0;
    unseen->Show([&unseenAnswers] { ++unseenAnswers; });
    EXPECT_EQ(unseenAnswers, 1);
    // Switching the parent on and off must not call the opener a second time, since it was already
    // answered.
    hidden->SetActive(true);
    Run(0.2);
    hidden->SetActive(false);
    EXPECT_EQ(unseenAnswers, 1);

    // Shown again while open: the first opener hears the close first, the second when it goes.
    int first = 0, second = 0;
    popup_->Show([&first] { ++first; });
    Run(0.2);
    // The first opener is answered inside this call, with no frame run in between.
    popup_->Show([&second] { ++second; });
    EXPECT_TRUE(popup_->Owner().ActiveSelf());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Deactivating the popup answers its opener at once, without the closing animation.
    popup_->Owner().SetActive(false);
    popup_->Owner().SetActive(true);  // shown without an opener: nobody to answer
    popup_->Owner().SetActive(false);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Taken down with its screen while open.
    int third = 0;
    popup_->Show([&third] { ++third; });
    Run(0.2);
    loom::Destroy(&popup_->Owner());
    // Gives the destruction time to take effect while the captured counter still exists.
    Run(0.1);
    EXPECT_EQ(third, 1);
    // The object is gone, so the fixture must not keep a pointer to it.
    popup_ = nullptr;
}

TEST_F(DailyBonusPopupTest, OfferTimesOutIntoCollectWithTheUndoubledBonus) {
    Open();
    Roll();
    ASSERT_EQ(popup_->State(), State::x2);
    const int bonus = popup_->CurrentCoins();
    Run(1.5);
    // Half of the 3 s is gone; the tolerance of 0.1 is 0.3 s of the bar. The 0.6 s that Roll
    // spends on the opening button would not fit in it, so the bar's time does not run during that
    // wait.
    EXPECT_NEAR(popup_->BarFill(), 0.5f, 0.1f);
    EXPECT_EQ(popup_->State(), State::x2);
    Run(1.7);  // 3 s in all: the button closes and opens again as Collect
    EXPECT_EQ(popup_->State(), State::Collect);
    EXPECT_FALSE(popup_->BarShown());
    // The state changes before the button has finished closing and opening, so its caption is read
    // only after this wait.
    Run(1.2);
    EXPECT_EQ(Caption(), "UI/Collect");
    EXPECT_TRUE(Button()->opened);
    EXPECT_TRUE(ads_->requests.empty());
    popup_->ButtonPressed();
    EXPECT_EQ(sp_->AllCoins(), 100 + bonus);
}

TEST_F(DailyBonusPopupTest, AnimatorCardReportsItsEndOnceOnTheClampedDigit) {
    loom::SceneObject* object = loom::SceneObject::Create("NumberCard");
    auto* anim = object->AddComponent<loom::Animator>();
    anim->AddState("Spin").AddState("Nine");
    anim->AddBehaviour("Nine", std::make_shared<CoinCardStateBehaviour>(9));
    // Both conditions must hold: the number is 9 and the first pass is over.
    anim->AddTransition({"Spin", "Nine", {{loom::Animator::Condition::Kind::Equals, "Number", 9},
                                          {loom::Animator::Condition::Kind::IsFalse, "FirstPass"}}});
    auto* card = object->AddComponent<DailyNumberCardController>();
    int ends = 0;
    // Adds 1 for this card and 100 for any other, so a total of 1 proves both a single report and
    // the right sender.
    card->onAnimationEnd.Add([&ends, card](DailyNumberCardController* c) { ends += c == card ? 1 : 100; });

    // 12 is above the highest digit and is brought down to 9.
    card->SwitchToNumber(12);
    EXPECT_EQ(anim->GetInteger("Number"), 9);
    EXPECT_TRUE(anim->GetBool("FirstPass"));
    Run(0.2);
    EXPECT_EQ(ends, 0);  // still on its first pass
    // Clears FirstPass, the condition that kept the card in Spin although its number already
    // matched.
    card->OnFirstPassComplite();
    Run(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(card->Tracking());
    Run(0.2);
    EXPECT_EQ(ends, 1);
}

}  // namespace

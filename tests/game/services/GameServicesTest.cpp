/*
 * Tests game services through their visible effects: play counts and music states of an audio
 * mixer, price factors under a controlled clock, JSON lines in a report file, and upper-casing by
 * language. TimeManager and AnalyticsManager are singletons that outlive a test, so they are reset
 * before and after use. Fades advance by the step given to Update and bonuses by a number the test
 * raises, so exact moments are checked without waiting.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/prefs/SecurePreferences.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SpecialOfferManager.h"
#include "game/services/TextCase.h"
#include "game/services/TimeManager.h"
#include "tests/game/state/StateFixture.h"
#include "engine/runtime/Engine.h"

namespace {

using Zv::TimeManager;

class SoundManagerTest : public StateFixture {
protected:
    SoundManagerTest() {
        sound_ = loom::SceneObject::Create("Sound")->AddComponent<SoundManager>();
        // The manager plays through the fixture's mixer and takes the sound and music switches
        // from Sp(), so tests flip them there.
        sound_->SetAudio(&audio_);
        audio_.RegisterBuiltIns();
        sound_->SetStatePersister(&Sp());
    }

    loom::Audio audio_;  // never opened: it counts what it is asked to play
    SoundManager* sound_ = nullptr;
};

TEST_F(SoundManagerTest, EffectsFollowTheSoundSwitch) {
    sound_->PlayButtonSound();
    sound_->PlayCoinDropSound();
    sound_->PlayRouletteSound();
    EXPECT_EQ(audio_.PlayCount("click"), 1);
    EXPECT_EQ(audio_.PlayCount("coin"), 1);
    EXPECT_EQ(audio_.PlayCount("roulette"), 1);
    Sp().SetSoundEnabled(false);
    sound_->PlayButtonSound();
    sound_->PlaySelectionSound();
    sound_->PlayEndLevelSound();
    // The one click dates from before the switch went off; the other two sounds had not been
    // requested until then.
    EXPECT_EQ(audio_.PlayCount("click"), 1);
    EXPECT_EQ(audio_.PlayCount("select"), 0);
    EXPECT_EQ(audio_.PlayCount("win"), 0);
    // Every effect names a sound the mixer knows.
    for (const std::string* name : {&sound_->_selectionSound, &sound_->_wordSolvedSound, &sound_->_wrongWordSound,
                                    &sound_->_endLevelSound, &sound_->_buttonSound, &sound_->_hintSound,
                                    &sound_->_sliderSound, &sound_->_coinDropSound, &sound_->_popupSound,
                                    &sound_->_popdownSound, &sound_->_missionSound, &sound_->_rouletteSound,
                                    &sound_->_rouletteEndSound}) {
        EXPECT_TRUE(audio_.HasEffect(*name)) << *name;
    }
    EXPECT_TRUE(audio_.HasMusic(sound_->_mainMusic));
    EXPECT_TRUE(audio_.HasMusic(sound_->_menuMusic));
}

TEST_F(SoundManagerTest, MusicGroupsCrossFadeAndHonourTheMusicSwitch) {
    sound_->PlayStartScreenMusic();
    EXPECT_TRUE(audio_.IsMusicPlaying("menu"));
    sound_->PlayStartScreenMusic();  // already playing: not started again
    EXPECT_TRUE(audio_.IsMusicPlaying("menu"));

    sound_->PlayMainGameMusic();
    // The new group starts at once while the old one fades, so the menu music is checked only
    // after Update has passed the fade.
    EXPECT_TRUE(audio_.IsMusicPlaying("play"));
    audio_.Update(1.0f);  // past the cross-fade
    EXPECT_FALSE(audio_.IsMusicPlaying("menu"));
    EXPECT_FLOAT_EQ(audio_.MusicVolume("play"), 1.0f);

    Sp().SetMusicEnabled(false);
    sound_->PlayStartScreenMusic();  // music off: nothing changes
    EXPECT_TRUE(audio_.IsMusicPlaying("play"));
    EXPECT_FALSE(audio_.IsMusicPlaying("menu"));

    // StopMusic takes effect without an Update, and also while the music switch is off.
    sound_->StopMusic();
    EXPECT_FALSE(audio_.IsMusicPlaying("play"));
    Sp().SetMusicEnabled(true);
    sound_->PlayStartScreenMusic();
    Sp().SetMusicEnabled(false);
    sound_->PlayMainGameMusic();  // the menu music fades out even with music off, nothing starts
    audio_.Update(1.0f);
    EXPECT_FALSE(audio_.IsMusicPlaying("menu"));
    EXPECT_FALSE(audio_.IsMusicPlaying("play"));
}

class PriceFactorTest : public StateFixture {
protected:
    PriceFactorTest() {
        // Reset comes before Instance so that the test gets a fresh clock that is not ready yet.
        // The wall clock callback reads now_ on each call, so raising now_ moves time forward by
        // that many seconds.
        TimeManager::ResetForTesting();
        clock_ = TimeManager::Instance();
        loom::Engine::Current().SetWallClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
        offers_ = loom::SceneObject::Create("Offers")->AddComponent<SpecialOfferManager>();
    }
    ~PriceFactorTest() override { TimeManager::ResetForTesting(); }

    int now_ = 1'700'000'000;
    TimeManager* clock_ = nullptr;
    SpecialOfferManager* offers_ = nullptr;
};

TEST_F(PriceFactorTest, FactorsApplyOnlyWhileTheBonusRuns) {
    EXPECT_FLOAT_EQ(offers_->GetBonusHintsPriceFactor(), 1.0f);  // nothing stored
    EXPECT_FLOAT_EQ(offers_->HintsPriceFactor(), 1.0f);
    offers_->SetHintsPriceFactor(0.5f);
    offers_->SetHintsPriceNewFactorTime(3600);
    offers_->SetSpecialHintsPriceFactor(0.25f);
    offers_->SetSpecialHintsPriceNewFactorTime(3600);

    // Not ready: the clock answers the full interval, so a stored bonus counts as running.
    EXPECT_FLOAT_EQ(offers_->GetBonusHintsPriceFactor(), 0.5f);

    clock_->InitTimeManagerWithServerTimeValue(-1, -1);
    EXPECT_FLOAT_EQ(offers_->GetBonusHintsPriceFactor(), 1.0f);  // no timestamp: long over
    clock_->ResetTimeStampForKey(TimeManager::kHintsDiscountStartedKey);
    clock_->ResetTimeStampForKey(TimeManager::kSpecialHintsDiscountStartedKey);
    // Both timestamps were taken at the old now_. After 3599 of 3600 seconds the discounts still
    // hold, and one second more ends them: a bonus runs while the elapsed time is below its
    // duration, not when it equals it.
    now_ += 3599;
    EXPECT_FLOAT_EQ(offers_->GetBonusHintsPriceFactor(), 0.5f);
    EXPECT_FLOAT_EQ(offers_->GetBonusSpecialHintsPriceFactor(), 0.25f);
    now_ += 1;
    EXPECT_FLOAT_EQ(offers_->GetBonusHintsPriceFactor(), 1.0f);
    EXPECT_FLOAT_EQ(offers_->GetBonusSpecialHintsPriceFactor(), 1.0f);

    int raised = 0;
    Modules::General::Action handler = [&raised] { ++raised; };
    SpecialOfferManager::NotifyBonusStatusChanged();
    SpecialOfferManager::onBonusStatusChanged += handler;
    SpecialOfferManager::NotifyBonusStatusChanged();
    // The event is static while the handler refers to the local raised, so it must be detached
    // before the test returns. Keeping the handler in a variable lets the same one be removed.
    SpecialOfferManager::onBonusStatusChanged -= handler;
    EXPECT_EQ(raised, 1);
}

class GameReportsTest : public ::testing::Test {
protected:
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        // A missing file gives no lines, since getline fails at once; a line that is not valid
        // JSON makes parse throw and fails the test.
        std::ifstream in(Zv::AnalyticsManagerSingleton::GameEventsClient::FilePath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    loom::LogCapture log_;
    // Members are built in this order and destroyed in reverse, so the data folder precedes the
    // engine and outlasts it.
    loom::ScopedDataFolder folder_;
    loom::Engine engine_;
};

TEST_F(GameReportsTest, EachReportIsOneJsonLineWithItsParameters) {
    using Zv::AnalyticsManagerSingleton::AnalyticsManager;
    AnalyticsManager::ResetForTesting();
    AnalyticsManager* reports = AnalyticsManager::Instance();
    ASSERT_NE(reports, nullptr);
    reports->LogLevelStart(7);
    reports->LogHintUsed("special_hint", 7);
    reports->LogTutorialFinished();
    reports->LogDailyLevelFinish(3);
    AnalyticsManager::LogRewardedVideoADWatched();
    AnalyticsManager::LogInterVideoADWatched("level_end");

    const auto lines = Lines();
    // This check must be fatal: with a report lost, the indexing below would run past the vector.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"LevelStarted","params":{"level":7}})"));
    EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"({"type":"special_hint","level":7})"));
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"event":"TutorialFinished"})"));  // no parameters at all
    EXPECT_EQ(lines[3]["event"], "LevelDailyFinished");
    EXPECT_EQ(lines[3]["params"]["day"], 3);
    EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"event":"video_ads_watch","params":{"ad_type":"rewarded"}})"));
    EXPECT_EQ(lines[5]["params"]["ad_type"], "interstitial");
    EXPECT_EQ(lines[5]["params"]["placement"], "level_end");
    AnalyticsManager::ResetForTesting();
}

TEST(DeviceInfoTest, ScaleFactorIsOneWithoutADisplay) { EXPECT_FLOAT_EQ(ZvDeviceInfo::screenScaleFactor(), 1.0f); }

TEST(TextCaseTest, UpperCaseFollowsTheLanguage) {
    using L = TvConstants::Languages;
    EXPECT_EQ(TextCase::ToUpper("pizza", L::en), "PIZZA");
    // Turkish pairs i with İ and ı with I, whereas English maps i to I, so the result depends on
    // the language passed with the text.
    EXPECT_EQ(TextCase::ToUpper("pizza", L::tr), "PİZZA");
    EXPECT_EQ(TextCase::ToUpper("ışık", L::tr), "IŞIK");
    // Ё lies outside the contiguous А to Я range in Unicode, so a fixed offset for that range
    // would miss it.
    EXPECT_EQ(TextCase::ToUpper("борщ ёж", L::ru), "БОРЩ ЁЖ");
    EXPECT_EQ(TextCase::ToUpper("crème brûlée", L::fr), "CRÈME BRÛLÉE");
    EXPECT_EQ(TextCase::ToUpper("smörgåsbord", L::sv), "SMÖRGÅSBORD");
    // ß stays as it is instead of growing into SS, so the letter count is kept.
    EXPECT_EQ(TextCase::ToUpper("straße", L::de), "STRAßE");
    // A byte that is not valid UTF-8 passes through unchanged, and the letters around it are still
    // raised. The literals are split because b and B are hex digits and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(TextCase::ToUpper(std::string("a\xFF" "b"), L::en), std::string("A\xFF" "B"));
}

}  // namespace

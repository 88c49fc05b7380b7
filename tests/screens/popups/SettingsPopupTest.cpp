/*
 * Presses the settings popup's handlers directly and compares what the player sees (pictures,
 * captions, arrows) with what the state persister and the secure preferences hold. The fixture
 * builds the popup once and leaves the opening to each test, since several tests must choose a
 * language, a scheme or a permission first. After a press, checks made without a Run cover effects
 * that are due at once, and checks after a Run cover closing, fading and answers that take time.
 * Localization, notifications, the privacy window hook and the static events are shared by the
 * whole process, so what a test changes there must be undone before the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/contracts/privacy/IPrivacyWindow.h"
#include "engine/audio/Audio.h"
#include "engine/os/Notifications.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/WordText.h"
#include "game/services/APLNotifications.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/views/buttons/UIButton.h"
#include "screens/popups/LanguageSwitch.h"
#include "screens/popups/ResetProgressPopupController.h"
#include "screens/popups/SettingsController.h"
#include "screens/popups/SettingsPictures.h"
#include "screens/popups/SettingsPopupBuilder.h"
#include "tests/screens/ScreensFixture.h"
#include "engine/runtime/Engine.h"

namespace {

using Scheme = TvConstants::ColorSchemeSetting;
using Languages = TvConstants::Languages;

// Counts the openings instead of showing a window. Both fields are public so a test can change the
// availability and read the count while the controller uses the same object.
class FakePrivacyWindow : public Modules::General::Abstraction::IPrivacyWindow {
public:
    bool available = true;
    int shown = 0;
    bool IsCmpAvailableForUser() const override { return available; }
    void ShowCmpWindowFromSettings() override { ++shown; }
};

// Owns the audio, the sound manager and the popup that the tests work on. Process-wide services
// are reset on the way in as well as on the way out, so the result doesn't depend on which test
// ran before.
class SettingsPopupTest : public ScreensFixture {
protected:
    // The term files are in the fixture's folder before Localization is reset, so no lookup after
    // the reset can run ahead of them. The copy uses the default options: it takes the files
    // directly in the folder, doesn't descend into subfolders, and throws when it fails.
    SettingsPopupTest() {
        // The shipped term tables, for the captions and the languages' own names.
        std::filesystem::copy(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets" / "Localization", folder_ / "Localization");
        Localization::ResetForTesting();
        APLNotifications::ResetForTesting();
        loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
        // The sound manager gets its audio, the built-in sounds and the persister before the popup
        // is built, so it is complete by the first press.
        sound_ = loom::SceneObject::Create("Sound")->AddComponent<SoundManager>();
        sound_->SetAudio(&audio_);
        audio_.RegisterBuiltIns();
        sound_->SetStatePersister(sp_);
        settings_ = SettingsPopupBuilder::Build(Root());
        // handler_ is a member with an initializer, so it already exists when the constructor body
        // subscribes it. The same object is needed again to unsubscribe.
        SettingsController::OnLanguageChanged += handler_;
    }
    // The event is static and the handler captures this, so it must be removed here; left in
    // place, a later language change would call into a destroyed fixture. Clearing privacyWindow
    // also lets go of any fake window its lambda holds.
    ~SettingsPopupTest() override {
        SettingsController::OnLanguageChanged -= handler_;
        SettingsController::privacyWindow = nullptr;
        loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
        APLNotifications::ResetForTesting();
        Localization::ResetForTesting();
    }

    // Activating the object is what opens the popup, and 0.3 s is run before control returns. A
    // test can call this again after closing, as the popup is only deactivated and not destroyed.
    void Open() {
        settings_->Owner().SetActive(true);
        Run(0.3);
    }
    const loom::SpritePtr& Shown(const loom::Handle<loom::Image>& image) { return image->GetSprite(); }
    // The index is used unchecked, so pass a SettingsPictures constant or a number known to be in
    // the list.
    const loom::SpritePtr& Switch(int index) { return SettingsPictures::Switches()[static_cast<std::size_t>(index)]; }

    loom::Audio audio_;  // never opened: it counts what it is asked to play
    SoundManager* sound_ = nullptr;
    SettingsController* settings_ = nullptr;
    int languageEvents_ = 0;
    // Counts language events for the whole life of the fixture, including any raised while a test
    // prepares its state.
    Modules::General::Action handler_{[this] { ++languageEvents_; }};
};

// The first press ignores the stored setting and takes the opposite of the look on screen, so it
// has a visible effect. With auto on a light screen the result is dark; following the cycle from
// auto would give dark on a dark screen too, where nothing would seem to happen.
TEST(SettingsColourCycle, FirstPressTakesTheOtherLookThenLightAutoDark) {
    struct Case {
        Scheme setting;
        bool firstPress, lightShown;
        Scheme next;
    };
    // The first four rows are first presses and depend on lightShown alone: true gives dark, false
    // gives light. The last three are later presses and walk the full cycle from each setting:
    // light to auto, auto to dark, dark to light.
    const Case cases[] = {
        {Scheme::Auto, true, true, Scheme::Dark},   {Scheme::Auto, true, false, Scheme::Light},
        {Scheme::Light, true, true, Scheme::Dark},  {Scheme::Dark, true, false, Scheme::Light},
        {Scheme::Light, false, true, Scheme::Auto}, {Scheme::Auto, false, true, Scheme::Dark},
        {Scheme::Dark, false, false, Scheme::Light},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsController::NextColorScheme(c.setting, c.firstPress, c.lightShown), c.next)
            << static_cast<int>(c.setting) << " first " << c.firstPress << " light " << c.lightShown;
    }
}

// On a light screen with the setting auto: dark, light, auto, dark; each written at once and shown by
// its picture and caption, and every screen told once a press.
TEST_F(SettingsPopupTest, ColourSwitchFromAutoOnALightScreen) {
    sp_->SetColorChemeSetting(Scheme::Auto);
    // The clock is fixed before the current scheme is read, so an answer that depends on the time
    // stays the same through all four presses.
    loom::Engine::Current().SetWallClock([] { return testsupport::FixedNow(); });
    // The expectations below are built for either look, so the test holds whichever one auto gives
    // at the fixed time.
    const bool lightNow = sp_->GetCurrentColorScheme() == Scheme::Light;
    Open();
    EXPECT_EQ(Shown(settings_->_lightSwitcherImage), Switch(SettingsPictures::Automatic));
    int schemeEvents = 0;
    // The counter refers to a local variable, so it has to leave the static event before this
    // function ends.
    Modules::General::Action counter([&] { ++schemeEvents; });
    StatePersister::OnNeedToChangeColorScheme += counter;
    // Only the first entry is the opposite look; the others follow the cycle from there. From a
    // light screen that is dark, light, auto, dark, and from a dark one light, auto, dark, light.
    const Scheme expected[] = {lightNow ? Scheme::Dark : Scheme::Light, lightNow ? Scheme::Light : Scheme::Auto,
                               lightNow ? Scheme::Auto : Scheme::Dark, lightNow ? Scheme::Dark : Scheme::Light};
    // Indexed by the numeric value of the scheme, so the order must match the enum: light, dark,
    // auto.
    const char* terms[] = {"UI/LightMode", "UI/DarkMode", "UI/AutoMode"};
    for (int i = 0; i < 4; ++i) {
        settings_->LightSwitcherPressed();
        EXPECT_EQ(sp_->ColorChemeSetting(), expected[i]) << i;
        // The default of -1 is no scheme value, so a key that was never written can't pass for a
        // saved setting.
        EXPECT_EQ(loom::SecurePreferences::GetInt("TvColorSchemeSetting", -1), static_cast<int>(expected[i]));
        // Positions in the list of switch pictures: 4 for light, 5 for dark and 6 for auto.
        const int sprite = expected[i] == Scheme::Light ? 4 : (expected[i] == Scheme::Dark ? 5 : 6);
        EXPECT_EQ(Shown(settings_->_lightSwitcherImage), Switch(sprite)) << i;
        EXPECT_EQ(settings_->_helpik->GetText(),
                  WordText::ToUpper(Localization::GetTranslation(terms[static_cast<int>(expected[i])]), Languages::en));
        // Full opacity after each press means that a new press brings the caption back, whatever
        // the previous fade was doing.
        EXPECT_FLOAT_EQ(settings_->_helpik->GetColor().a, 1.0f);
    }
    StatePersister::OnNeedToChangeColorScheme -= counter;
    EXPECT_EQ(schemeEvents, 4);
    Run(1.2);  // the caption fades out after half a second
    EXPECT_LT(settings_->_helpik->GetColor().a, 0.01f);
}

TEST_F(SettingsPopupTest, ArrowsShowOnlyWhereTheyLeadAndStepTheLanguageAtOnce) {
    // The language is set before opening, so the popup starts at index 0, where there is nothing
    // further to the left.
    sp_->ChangeLanguageTo(Languages::en);
    Open();
    EXPECT_FALSE(settings_->_leftButton->Owner().ActiveSelf());
    EXPECT_TRUE(settings_->_rightButton->Owner().ActiveSelf());
    EXPECT_EQ(Shown(settings_->_flag), SettingsPictures::Flags()[0]);
    // One number serves as language index, enum value and flag position, so all three lists must
    // keep the same order. Starting at 1 on the first right press, the loop ends on the last
    // language.
    for (int i = 1; i < TvConstants::kLanguagesCount; ++i) {
        settings_->RightButtonPressed();
        EXPECT_EQ(sp_->LanguageIndex(), i);
        EXPECT_EQ(Localization::CurrentLanguage(), static_cast<Languages>(i));
        EXPECT_EQ(Shown(settings_->_flag), SettingsPictures::Flags()[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(settings_->_leftButton->Owner().ActiveSelf());
    EXPECT_FALSE(settings_->_rightButton->Owner().ActiveSelf());
    // The handler is called directly, although its button is hidden by now, so the limit has to
    // hold in the handler itself and not only in the arrow's visibility.
    settings_->RightButtonPressed();  // past the last: nothing
    EXPECT_EQ(sp_->currentLanguage, Languages::sv);
    EXPECT_EQ(loom::SecurePreferences::GetString("TvLanguage", ""), "sv");
    // The term "Flag" holds a language's own name in its table.
    EXPECT_EQ(settings_->_languageName->GetText(), Localization::Table(Languages::sv).at("Flag"));
    // The popup's own captions follow at once.
    for (const auto& caption : settings_->_termTexts) {
        ASSERT_TRUE(caption.text);
        EXPECT_EQ(caption.text->GetText(), Localization::Table(Languages::sv).at(caption.term)) << caption.term;
    }
    // The loop above would also pass on an empty list, so the number of captions is fixed here.
    EXPECT_EQ(settings_->_termTexts.size(), 4u);
}

// Right and back left before closing: the content and the scene stay, and no language event comes.
TEST_F(SettingsPopupTest, SteppingThereAndBackBeforeClosingChangesNothing) {
    // German has neighbours on both sides, so neither step is stopped by an end of the list.
    sp_->ChangeLanguageTo(Languages::de);
    Open();
    settings_->RightButtonPressed();
    settings_->LeftButtonPressed();
    // Leaving the popup is the point where a changed language would have further effects. Here the
    // language is the same as on opening, so closing must start none of them.
    settings_->BackButtonPressed();
    settings_->BackButtonPressed();  // a second press while closing does nothing more
    Run(0.5);
    EXPECT_FALSE(settings_->Owner().ActiveSelf());
    EXPECT_EQ(sp_->currentLanguage, Languages::de);
    // A LanguageSwitch on the persister's object would mean that a switch of content had been
    // started.
    EXPECT_EQ(sp_->Owner().GetComponent<LanguageSwitch>(), nullptr);
    EXPECT_EQ(languageEvents_, 0);
    EXPECT_EQ(audio_.PlayCount("popdown"), 1);
}

TEST_F(SettingsPopupTest, SoundOffPlaysNoClickMusicAndSoundPersistAtOnce) {
    Open();
    // Opening may already have played clicks, so later counts are compared with this starting
    // value.
    const int clicks = audio_.PlayCount("click");
    // The new setting applies to the click of the same press: switching off is silent, and
    // switching on is heard, which gives clicks + 1.
    settings_->SoundSwitcherPressed();
    EXPECT_FALSE(sp_->SoundEnabled());
    EXPECT_EQ(audio_.PlayCount("click"), clicks);
    EXPECT_EQ(Shown(settings_->_soundSwitcherImage), Switch(SettingsPictures::SoundOff));
    settings_->SoundSwitcherPressed();
    EXPECT_TRUE(sp_->SoundEnabled());
    EXPECT_EQ(audio_.PlayCount("click"), clicks + 1);
    EXPECT_EQ(Shown(settings_->_soundSwitcherImage), Switch(SettingsPictures::SoundOn));

    EXPECT_EQ(Shown(settings_->_musicSwitcherImage), Switch(SettingsPictures::MusicOn));
    settings_->MusicSwitcherPressed();
    EXPECT_FALSE(sp_->MusicEnabled());
    // Reading the preference directly shows that the value was stored, not just held by the
    // persister; -1 would mean a missing key.
    EXPECT_EQ(loom::SecurePreferences::GetInt("TvMusicEnabled", -1), 0);
    EXPECT_EQ(Shown(settings_->_musicSwitcherImage), Switch(SettingsPictures::MusicOff));
}

// Turning notifications on while the system refuses them asks once a press, and the bell shows off.
TEST_F(SettingsPopupTest, RefusedNotificationPermissionShowsTheSwitchOff) {
    // The refusal is in place before the press, because pressing is what asks for permission.
    loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Denied);
    sp_->SetNotificationsEnabledByUser(false);
    Open();
    EXPECT_EQ(Shown(settings_->_notificationLogo), SettingsPictures::BellOff());
    settings_->NotificationsButtonPressed();
    // The answer to the permission request gets half a second to arrive before the switch is read.
    Run(0.5);
    EXPECT_FALSE(sp_->NotificationsEnabledByUser());
    EXPECT_EQ(Shown(settings_->_notificationLogo), SettingsPictures::BellOff());

    // Same popup, same press, but the system now agrees: an earlier refusal must not block a later
    // attempt.
    loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
    settings_->NotificationsButtonPressed();
    Run(0.5);
    EXPECT_TRUE(sp_->NotificationsEnabledByUser());
    EXPECT_EQ(Shown(settings_->_notificationLogo), SettingsPictures::BellOn());
    settings_->NotificationsButtonPressed();  // off needs no permission
    EXPECT_FALSE(sp_->NotificationsEnabledByUser());
    EXPECT_EQ(Shown(settings_->_notificationLogo), SettingsPictures::BellOff());
}

TEST_F(SettingsPopupTest, PrivacyButtonOnlyWithAConsentWindowForThisPlayer) {
    Open();
    EXPECT_FALSE(settings_->_termsPrivacyButton->ActiveSelf());  // no privacy service registered
    settings_->BackButtonPressed();
    Run(0.5);

    // The test keeps its own reference, so it can read the count and change the availability after
    // the controller has been given the window.
    auto window = std::make_shared<FakePrivacyWindow>();
    SettingsController::privacyWindow = [window] { return window; };
    Open();
    ASSERT_TRUE(settings_->_termsPrivacyButton->ActiveSelf());
    settings_->TermsButtonPressed();
    EXPECT_EQ(window->shown, 1);
    settings_->BackButtonPressed();
    Run(0.5);
    // Changed while the popup is closed: the button's visibility has to be worked out at each
    // opening, not once when the popup is built.
    window->available = false;
    Open();
    EXPECT_FALSE(settings_->_termsPrivacyButton->ActiveSelf());
}

// The reset button closes the settings and opens the confirmation; closing it keeps everything, yes
// resets once the popup has shrunk away.
TEST_F(SettingsPopupTest, ResetConfirmationResetsOnlyOnYes) {
    int resets = 0;
    // Replaces the scene switch of a reset with a counter. The hook refers to a local variable, so
    // it is cleared at the end of the test.
    StatePersister::resetHooks.switchScene = [&](std::string_view) { ++resets; };
    // Both values are changed from their usual state so the end can tell them apart: the coins
    // must return to the starting number, while the music setting must survive the reset.
    sp_->SetAllCoins(777);
    sp_->SetMusicEnabled(false);
    Open();
    settings_->ResetProgressButtonPressed();
    Run(0.5);
    EXPECT_FALSE(settings_->Owner().ActiveSelf());
    // The settings don't hand out the confirmation, so it is looked up by component type. The same
    // lookup gives null once the popup has been destroyed.
    auto* popup = loom::SceneObject::FindComponent<ResetProgressPopupController>();
    ASSERT_NE(popup, nullptr);
    popup->CloseButtonPressed();
    Run(0.5);
    EXPECT_EQ(loom::SceneObject::FindComponent<ResetProgressPopupController>(), nullptr);
    EXPECT_EQ(sp_->AllCoins(), 777);

    Open();
    settings_->ResetProgressButtonPressed();
    Run(0.5);
    // Has to be found again, since the first confirmation is gone and the old pointer no longer
    // refers to anything.
    popup = loom::SceneObject::FindComponent<ResetProgressPopupController>();
    ASSERT_NE(popup, nullptr);
    popup->YesButtonPressed();
    EXPECT_EQ(sp_->AllCoins(), 777);  // not before the popup has gone
    Run(0.5);
    EXPECT_EQ(loom::SceneObject::FindComponent<ResetProgressPopupController>(), nullptr);
    EXPECT_EQ(sp_->AllCoins(), StatePersister::StartCoinsNumber());
    EXPECT_FALSE(sp_->MusicEnabled());
    EXPECT_EQ(resets, 1);
    StatePersister::resetHooks = {};
}

}  // namespace

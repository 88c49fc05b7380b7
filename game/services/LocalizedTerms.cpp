/*
 * Turns the game's localisation terms into named functions, so a misspelt accessor fails to
 * compile where a misspelt term text would only show as an empty text at run time. Each accessor
 * passes one fixed term to the local helper Term, which asks Localization for the text in the
 * language followed at that moment. Two hand-written lists stand beside the accessors: one repeats
 * their terms, the other holds terms that are asked for by text. Nothing ties the lists to the
 * accessors at compile time, so a term that is added, renamed or removed has to be changed in both
 * places.
 */
#include "game/services/LocalizedTerms.h"

#include "game/services/Localization.h"

namespace {

// Passes default options: no override language, so the followed one is used, and no parameters, so
// a text holding "{[NAME]}" comes back with the mark still in it. The caller fills it with
// Localization::ReplaceParameter or ApplyParameters. A missing term gives the empty text and one
// warning per language. The result is a new string, so a text kept by the caller does not change
// when the language does.
std::string Term(std::string_view term) { return Localization::GetTranslation(term, Localization::Options{}); }

}  // namespace

// The terms from here to StartDailyNotify belong to no group, so their keys have no slash.
std::string LocalizedTerms::Flag() { return Term("Flag"); }
std::string LocalizedTerms::KitchenNotify() { return Term("KitchenNotify"); }
// The key holds a space where the accessor has an underscore. Writing the underscore in the key
// would miss the table entry.
std::string LocalizedTerms::Light_words() { return Term("Light words"); }
std::string LocalizedTerms::Return1Notify() { return Term("Return1Notify"); }
std::string LocalizedTerms::Return2Notify() { return Term("Return2Notify"); }
std::string LocalizedTerms::ShareAskFriends() { return Term("ShareAskFriends"); }
std::string LocalizedTerms::ShareComponent() { return Term("ShareComponent"); }
std::string LocalizedTerms::ShareExtraCoins() { return Term("ShareExtraCoins"); }
std::string LocalizedTerms::ShareKitchen() { return Term("ShareKitchen"); }
std::string LocalizedTerms::ShareWinLevel() { return Term("ShareWinLevel"); }
std::string LocalizedTerms::StartDailyNotify() { return Term("StartDailyNotify"); }
// This group stands in text order, not number order: 1, 10, 11, 12, then 2 to 9. AllTerms repeats
// that order, so a position in the list must not be taken for the number of a cheer.
std::string LocalizedTerms::CheerUp::CheerUp1() { return Term("CheerUp/CheerUp1"); }
std::string LocalizedTerms::CheerUp::CheerUp10() { return Term("CheerUp/CheerUp10"); }
std::string LocalizedTerms::CheerUp::CheerUp11() { return Term("CheerUp/CheerUp11"); }
std::string LocalizedTerms::CheerUp::CheerUp12() { return Term("CheerUp/CheerUp12"); }
std::string LocalizedTerms::CheerUp::CheerUp2() { return Term("CheerUp/CheerUp2"); }
std::string LocalizedTerms::CheerUp::CheerUp3() { return Term("CheerUp/CheerUp3"); }
std::string LocalizedTerms::CheerUp::CheerUp4() { return Term("CheerUp/CheerUp4"); }
std::string LocalizedTerms::CheerUp::CheerUp5() { return Term("CheerUp/CheerUp5"); }
std::string LocalizedTerms::CheerUp::CheerUp6() { return Term("CheerUp/CheerUp6"); }
std::string LocalizedTerms::CheerUp::CheerUp7() { return Term("CheerUp/CheerUp7"); }
std::string LocalizedTerms::CheerUp::CheerUp8() { return Term("CheerUp/CheerUp8"); }
std::string LocalizedTerms::CheerUp::CheerUp9() { return Term("CheerUp/CheerUp9"); }
// Numbering starts at 0 here and runs to 8, which makes nine texts; the cheer and tutorial groups
// start at 1.
std::string LocalizedTerms::HelpTexts::Text0() { return Term("HelpTexts/Text0"); }
std::string LocalizedTerms::HelpTexts::Text1() { return Term("HelpTexts/Text1"); }
std::string LocalizedTerms::HelpTexts::Text2() { return Term("HelpTexts/Text2"); }
std::string LocalizedTerms::HelpTexts::Text3() { return Term("HelpTexts/Text3"); }
std::string LocalizedTerms::HelpTexts::Text4() { return Term("HelpTexts/Text4"); }
std::string LocalizedTerms::HelpTexts::Text5() { return Term("HelpTexts/Text5"); }
std::string LocalizedTerms::HelpTexts::Text6() { return Term("HelpTexts/Text6"); }
std::string LocalizedTerms::HelpTexts::Text7() { return Term("HelpTexts/Text7"); }
std::string LocalizedTerms::HelpTexts::Text8() { return Term("HelpTexts/Text8"); }
std::string LocalizedTerms::Missions::ConnectFB() { return Term("Missions/ConnectFB"); }
// Shares its short name with UI::Cook, but the group is part of the key: "Missions/Cook" and
// "UI/Cook" are separate entries and may hold different texts.
std::string LocalizedTerms::Missions::Cook() { return Term("Missions/Cook"); }
std::string LocalizedTerms::Missions::FillExtraBox() { return Term("Missions/FillExtraBox"); }
std::string LocalizedTerms::Missions::PlayForDays() { return Term("Missions/PlayForDays"); }
std::string LocalizedTerms::Missions::ReachLevel() { return Term("Missions/ReachLevel"); }
std::string LocalizedTerms::Missions::UseHints() { return Term("Missions/UseHints"); }
// The steps have one accessor each, so a further step needs a declaration in the header, a
// definition here and an entry in AllTerms.
std::string LocalizedTerms::Tutorial::Step1() { return Term("Tutorial/Step1"); }
std::string LocalizedTerms::Tutorial::Step2() { return Term("Tutorial/Step2"); }
std::string LocalizedTerms::Tutorial::Step3() { return Term("Tutorial/Step3"); }
std::string LocalizedTerms::UI::After() { return Term("UI/After"); }
std::string LocalizedTerms::UI::Claim() { return Term("UI/Claim"); }
std::string LocalizedTerms::UI::Coins() { return Term("UI/Coins"); }
std::string LocalizedTerms::UI::Collect() { return Term("UI/Collect"); }
std::string LocalizedTerms::UI::ComeBackTomorrow() { return Term("UI/ComeBackTomorrow"); }
std::string LocalizedTerms::UI::Completed() { return Term("UI/Completed"); }
// The second accessor whose key has a space in place of the underscore, after Light_words.
std::string LocalizedTerms::UI::Contact_us() { return Term("UI/Contact us"); }
std::string LocalizedTerms::UI::Cook() { return Term("UI/Cook"); }
std::string LocalizedTerms::UI::Daily() { return Term("UI/Daily"); }
std::string LocalizedTerms::UI::DailyBonus() { return Term("UI/DailyBonus"); }
std::string LocalizedTerms::UI::DailyPuzzle() { return Term("UI/DailyPuzzle"); }
std::string LocalizedTerms::UI::Day() { return Term("UI/Day"); }
// Stands between Day and Effects, outside the alphabetical run around it. AllTerms has it at the
// same place, and the two should move together.
std::string LocalizedTerms::UI::LearnMoreKitchen() { return Term("UI/LearnMoreKitchen"); }
std::string LocalizedTerms::UI::Effects() { return Term("UI/Effects"); }
std::string LocalizedTerms::UI::ExquisiteCourses() { return Term("UI/ExquisiteCourses"); }
std::string LocalizedTerms::UI::Extra() { return Term("UI/Extra"); }
std::string LocalizedTerms::UI::ExtraCaption() { return Term("UI/ExtraCaption"); }
std::string LocalizedTerms::UI::ExtraWords() { return Term("UI/ExtraWords"); }
std::string LocalizedTerms::UI::ExtraWordsDesc() { return Term("UI/ExtraWordsDesc"); }
std::string LocalizedTerms::UI::FbConnect() { return Term("UI/FbConnect"); }
std::string LocalizedTerms::UI::FbConnectText() { return Term("UI/FbConnectText"); }
std::string LocalizedTerms::UI::FbDisconnect() { return Term("UI/FbDisconnect"); }
std::string LocalizedTerms::UI::FeedTheBrains() { return Term("UI/FeedTheBrains"); }
std::string LocalizedTerms::UI::FillTheBox() { return Term("UI/FillTheBox"); }
std::string LocalizedTerms::UI::FindItOnLvl() { return Term("UI/FindItOnLvl"); }
std::string LocalizedTerms::UI::FoundBonusWord() { return Term("UI/FoundBonusWord"); }
std::string LocalizedTerms::UI::FoundComponentWord() { return Term("UI/FoundComponentWord"); }
std::string LocalizedTerms::UI::Help() { return Term("UI/Help"); }
// Hint, Hints and Hints5 are three separate keys. No plural is worked out from a number, so the
// caller picks the accessor that fits.
std::string LocalizedTerms::UI::Hint() { return Term("UI/Hint"); }
std::string LocalizedTerms::UI::Hints() { return Term("UI/Hints"); }
std::string LocalizedTerms::UI::Home() { return Term("UI/Home"); }
std::string LocalizedTerms::UI::HowToPlay() { return Term("UI/HowToPlay"); }
std::string LocalizedTerms::UI::Instructions() { return Term("UI/Instructions"); }
std::string LocalizedTerms::UI::Kitchen() { return Term("UI/Kitchen"); }
std::string LocalizedTerms::UI::LVL() { return Term("UI/LVL"); }
std::string LocalizedTerms::UI::Language() { return Term("UI/Language"); }
std::string LocalizedTerms::UI::LevelIndex() { return Term("UI/LevelIndex"); }
std::string LocalizedTerms::UI::Light() { return Term("UI/Light"); }
std::string LocalizedTerms::UI::LikeUs() { return Term("UI/LikeUs"); }
std::string LocalizedTerms::UI::LoginEveryDay() { return Term("UI/LoginEveryDay"); }
// A function that shares its name with the nested class LocalizedTerms::Missions. Inside UI the
// plain name means this function; the class has to be written with its outer scope.
std::string LocalizedTerms::UI::Missions() { return Term("UI/Missions"); }
std::string LocalizedTerms::UI::Music() { return Term("UI/Music"); }
std::string LocalizedTerms::UI::Next() { return Term("UI/Next"); }
std::string LocalizedTerms::UI::No() { return Term("UI/No"); }
std::string LocalizedTerms::UI::Notifications() { return Term("UI/Notifications"); }
std::string LocalizedTerms::UI::OK() { return Term("UI/OK"); }
std::string LocalizedTerms::UI::Play() { return Term("UI/Play"); }
std::string LocalizedTerms::UI::PleaseRate() { return Term("UI/PleaseRate"); }
// This key also appears in TermsUsedByText, so renaming it affects both the accessor and the
// places that ask for it by text.
std::string LocalizedTerms::UI::Privacy() { return Term("UI/Privacy"); }
std::string LocalizedTerms::UI::RateUs() { return Term("UI/RateUs"); }
std::string LocalizedTerms::UI::ResetProgress() { return Term("UI/ResetProgress"); }
std::string LocalizedTerms::UI::ResetWarning() { return Term("UI/ResetWarning"); }
std::string LocalizedTerms::UI::Settings() { return Term("UI/Settings"); }
std::string LocalizedTerms::UI::Share() { return Term("UI/Share"); }
std::string LocalizedTerms::UI::Shuffle() { return Term("UI/Shuffle"); }
std::string LocalizedTerms::UI::Start() { return Term("UI/Start"); }
std::string LocalizedTerms::UI::SubscrActiveDishText() { return Term("UI/SubscrActiveDishText"); }
std::string LocalizedTerms::UI::Sure() { return Term("UI/Sure"); }
// Returns the translation of the single term "UI/Terms", not a list of terms; the lists come from
// AllTerms and TermsUsedByText.
std::string LocalizedTerms::UI::Terms() { return Term("UI/Terms"); }
std::string LocalizedTerms::UI::ToSolve() { return Term("UI/ToSolve"); }
std::string LocalizedTerms::UI::Warning() { return Term("UI/Warning"); }
std::string LocalizedTerms::UI::WhatLevelFind() { return Term("UI/WhatLevelFind"); }
std::string LocalizedTerms::UI::Yes() { return Term("UI/Yes"); }
std::string LocalizedTerms::UI::YouFoundExtra() { return Term("UI/YouFoundExtra"); }
std::string LocalizedTerms::UI::YouWinCoins() { return Term("UI/YouWinCoins"); }
// From here to the end the terms no longer follow the alphabetical order, and AllTerms closes with
// the same five entries.
std::string LocalizedTerms::UI::StartDailyBonus() { return Term("UI/StartDailyBonus"); }
std::string LocalizedTerms::UI::Hints5() { return Term("UI/Hints5"); }
// The lower-case initial matters, because table keys are compared exactly: "UI/coins1" and
// "UI/coins2" are unrelated to "UI/Coins" above.
std::string LocalizedTerms::UI::coins1() { return Term("UI/coins1"); }
std::string LocalizedTerms::UI::coins2() { return Term("UI/coins2"); }
std::string LocalizedTerms::UI::x2DailyGift() { return Term("UI/x2DailyGift"); }

// Returns keys, not translations, so the result does not depend on the language. It lets a caller
// walk the terms, for instance to compare them with the keys from Localization::Table and find
// gaps in a language. Terms without an accessor are not included, so a full check needs
// TermsUsedByText as well.
const std::vector<std::string_view>& LocalizedTerms::AllTerms() {
    // Built at the first call and kept for the rest of the run. The views point at string
    // literals, which live as long as the program, so they stay valid; a view of a temporary
    // string added here would dangle.
    static const std::vector<std::string_view> terms{
        "Flag",
        "KitchenNotify",
        "Light words",
        "Return1Notify",
        "Return2Notify",
        "ShareAskFriends",
        "ShareComponent",
        "ShareExtraCoins",
        "ShareKitchen",
        "ShareWinLevel",
        "StartDailyNotify",
        "CheerUp/CheerUp1",
        "CheerUp/CheerUp10",
        "CheerUp/CheerUp11",
        "CheerUp/CheerUp12",
        "CheerUp/CheerUp2",
        "CheerUp/CheerUp3",
        "CheerUp/CheerUp4",
        "CheerUp/CheerUp5",
        "CheerUp/CheerUp6",
        "CheerUp/CheerUp7",
        "CheerUp/CheerUp8",
        "CheerUp/CheerUp9",
        "HelpTexts/Text0",
        "HelpTexts/Text1",
        "HelpTexts/Text2",
        "HelpTexts/Text3",
        "HelpTexts/Text4",
        "HelpTexts/Text5",
        "HelpTexts/Text6",
        "HelpTexts/Text7",
        "HelpTexts/Text8",
        "Missions/ConnectFB",
        "Missions/Cook",
        "Missions/FillExtraBox",
        "Missions/PlayForDays",
        "Missions/ReachLevel",
        "Missions/UseHints",
        "Tutorial/Step1",
        "Tutorial/Step2",
        "Tutorial/Step3",
        "UI/After",
        "UI/Claim",
        "UI/Coins",
        "UI/Collect",
        "UI/ComeBackTomorrow",
        "UI/Completed",
        "UI/Contact us",
        "UI/Cook",
        "UI/Daily",
        "UI/DailyBonus",
        "UI/DailyPuzzle",
        "UI/Day",
        "UI/LearnMoreKitchen",
        "UI/Effects",
        "UI/ExquisiteCourses",
        "UI/Extra",
        "UI/ExtraCaption",
        "UI/ExtraWords",
        "UI/ExtraWordsDesc",
        "UI/FbConnect",
        "UI/FbConnectText",
        "UI/FbDisconnect",
        "UI/FeedTheBrains",
        "UI/FillTheBox",
        "UI/FindItOnLvl",
        "UI/FoundBonusWord",
        "UI/FoundComponentWord",
        "UI/Help",
        "UI/Hint",
        "UI/Hints",
        "UI/Home",
        "UI/HowToPlay",
        "UI/Instructions",
        "UI/Kitchen",
        "UI/LVL",
        "UI/Language",
        "UI/LevelIndex",
        "UI/Light",
        "UI/LikeUs",
        "UI/LoginEveryDay",
        "UI/Missions",
        "UI/Music",
        "UI/Next",
        "UI/No",
        "UI/Notifications",
        "UI/OK",
        "UI/Play",
        "UI/PleaseRate",
        "UI/Privacy",
        "UI/RateUs",
        "UI/ResetProgress",
        "UI/ResetWarning",
        "UI/Settings",
        "UI/Share",
        "UI/Shuffle",
        "UI/Start",
        "UI/SubscrActiveDishText",
        "UI/Sure",
        "UI/Terms",
        "UI/ToSolve",
        "UI/Warning",
        "UI/WhatLevelFind",
        "UI/Yes",
        "UI/YouFoundExtra",
        "UI/YouWinCoins",
        "UI/StartDailyBonus",
        "UI/Hints5",
        "UI/coins1",
        "UI/coins2",
        "UI/x2DailyGift",
    };
    // Handed out by const reference, so repeated calls share one vector and copy nothing.
    return terms;
}

// Covers keys that have to exist in the tables although, apart from "UI/Privacy", no accessor
// names them. Because that one key is in both lists, joining them gives a duplicate: 111 and 15
// entries make 126, but only 125 distinct terms.
const std::vector<std::string_view>& LocalizedTerms::TermsUsedByText() {
    // The first six entries are the complete forms of kInlevelCheerUpPrefix plus a level: level 3
    // gives "CheerUp/InlevelCheerUp3". They are written out because a key put together at run time
    // cannot be found by searching for its full text. Changing the prefix or the number of levels
    // means changing these entries too.
    static const std::vector<std::string_view> terms{
        "CheerUp/InlevelCheerUp1",
        "CheerUp/InlevelCheerUp2",
        "CheerUp/InlevelCheerUp3",
        "CheerUp/InlevelCheerUp4",
        "CheerUp/InlevelCheerUp5",
        "CheerUp/InlevelCheerUp6",
        "UI/RequiredWordLength",
        "UI/HelpGotIt",
        "UI/LightMode",
        "UI/DarkMode",
        "UI/AutoMode",
        "UI/Privacy",
        "UI/LanguageUnavailable",
        "UI/DailyCoins",
        "UI/HowToEarnCoins",
    };
    return terms;
}

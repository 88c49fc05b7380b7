#pragma once

#include <string>
#include <string_view>
#include <vector>

// One named accessor per localisation term of the game: each answers the translation of its term in
// the current language (the empty text for a term the tables lack). A term is the group name, a slash
// and the term name ("UI/Claim"), or the name alone for the terms of the class itself; a space of a
// name is written "_" in its accessor ("UI/Contact us" is UI::Contact_us). Nothing is cached.
class LocalizedTerms {
public:
    LocalizedTerms() = delete;

    // Every term of the accessors, in declaration order.
    static const std::vector<std::string_view>& AllTerms();
    // Terms the game asks for by their text at the place of use.
    static const std::vector<std::string_view>& TermsUsedByText();
    // The prefix of the in-level cheer texts, followed by the cheer level 1 to 6.
    static constexpr std::string_view kInlevelCheerUpPrefix = "CheerUp/InlevelCheerUp";

    static std::string Flag();
    static std::string KitchenNotify();
    static std::string Light_words();
    static std::string Return1Notify();
    static std::string Return2Notify();
    static std::string ShareAskFriends();
    static std::string ShareComponent();
    static std::string ShareExtraCoins();
    static std::string ShareKitchen();
    static std::string ShareWinLevel();
    static std::string StartDailyNotify();

    class CheerUp {
    public:
        CheerUp() = delete;
        static std::string CheerUp1();
        static std::string CheerUp10();
        static std::string CheerUp11();
        static std::string CheerUp12();
        static std::string CheerUp2();
        static std::string CheerUp3();
        static std::string CheerUp4();
        static std::string CheerUp5();
        static std::string CheerUp6();
        static std::string CheerUp7();
        static std::string CheerUp8();
        static std::string CheerUp9();
    };

    class HelpTexts {
    public:
        HelpTexts() = delete;
        static std::string Text0();
        static std::string Text1();
        static std::string Text2();
        static std::string Text3();
        static std::string Text4();
        static std::string Text5();
        static std::string Text6();
        static std::string Text7();
        static std::string Text8();
    };

    class Missions {
    public:
        Missions() = delete;
        static std::string ConnectFB();
        static std::string Cook();
        static std::string FillExtraBox();
        static std::string PlayForDays();
        static std::string ReachLevel();
        static std::string UseHints();
    };

    class Tutorial {
    public:
        Tutorial() = delete;
        static std::string Step1();
        static std::string Step2();
        static std::string Step3();
    };

    class UI {
    public:
        UI() = delete;
        static std::string After();
        static std::string Claim();
        static std::string Coins();
        static std::string Collect();
        static std::string ComeBackTomorrow();
        static std::string Completed();
        static std::string Contact_us();
        static std::string Cook();
        static std::string Daily();
        static std::string DailyBonus();
        static std::string DailyPuzzle();
        static std::string Day();
        static std::string LearnMoreKitchen();
        static std::string Effects();
        static std::string ExquisiteCourses();
        static std::string Extra();
        static std::string ExtraCaption();
        static std::string ExtraWords();
        static std::string ExtraWordsDesc();
        static std::string FbConnect();
        static std::string FbConnectText();
        static std::string FbDisconnect();
        static std::string FeedTheBrains();
        static std::string FillTheBox();
        static std::string FindItOnLvl();
        static std::string FoundBonusWord();
        static std::string FoundComponentWord();
        static std::string Help();
        static std::string Hint();
        static std::string Hints();
        static std::string Home();
        static std::string HowToPlay();
        static std::string Instructions();
        static std::string Kitchen();
        static std::string LVL();
        static std::string Language();
        static std::string LevelIndex();
        static std::string Light();
        static std::string LikeUs();
        static std::string LoginEveryDay();
        static std::string Missions();
        static std::string Music();
        static std::string Next();
        static std::string No();
        static std::string Notifications();
        static std::string OK();
        static std::string Play();
        static std::string PleaseRate();
        static std::string Privacy();
        static std::string RateUs();
        static std::string ResetProgress();
        static std::string ResetWarning();
        static std::string Settings();
        static std::string Share();
        static std::string Shuffle();
        static std::string Start();
        static std::string SubscrActiveDishText();
        static std::string Sure();
        static std::string Terms();
        static std::string ToSolve();
        static std::string Warning();
        static std::string WhatLevelFind();
        static std::string Yes();
        static std::string YouFoundExtra();
        static std::string YouWinCoins();
        static std::string StartDailyBonus();
        static std::string Hints5();
        static std::string coins1();
        static std::string coins2();
        static std::string x2DailyGift();
    };

};

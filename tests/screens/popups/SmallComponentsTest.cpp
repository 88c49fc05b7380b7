/*
 * Checks small view components one at a time, each built in code and driven by the clock, by
 * frames or by taps. Most have a timeline, so the checks are placed just before and just after a
 * change is due. Objects that destroy themselves are watched through handles, which turn false
 * when the object goes. Settings that a component reads at its start must be in place before the
 * first frame runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GameSession.h"
#include "game/views/small/CoinCardStateBehaviour.h"
#include "game/views/small/DiamondGlareScript.h"
#include "game/views/small/GlareGraphic.h"
#include "game/views/small/GlintController.h"
#include "game/views/small/LogoScript.h"
#include "game/views/small/RemoveObject.h"
#include "game/views/small/Spinner.h"
#include "game/views/small/TextLinkHandle.h"
#include "game/views/small/ValueWordDisabler.h"
#include "game/views/small/WinPartsPool.h"
#include "tests/screens/popups/PopupsFixture.h"

namespace {

using SmallComponents = PopupsFixture;

TEST_F(SmallComponents, EnglishOnlyElementShowsInEnglishAlone) {
    using L = TvConstants::Languages;
    const L languages[] = {L::en, L::ru, L::es, L::it, L::pt, L::de, L::fr, L::tr, L::nl, L::sv};
    loom::SceneObject* holder = loom::SceneObject::Create("Holder");
    // The holder is inactive while the component and its target are connected, so the first check
    // happens when the loop shows it, with the language already set.
    holder->SetActive(false);
    loom::SceneObject* pun = loom::SceneObject::Create("Pun", holder);
    holder->AddComponent<ValueWordDisabler>()->_valueTex = pun;
    for (L language : languages) {
        SCOPED_TRACE(static_cast<int>(language));
        sp_->currentLanguage = language;
        holder->SetActive(true);  // checked each time it is shown
        // ActiveSelf reads the child's own flag, so the result comes from the component and not
        // from the holder being shown or hidden.
        EXPECT_EQ(pun->ActiveSelf(), language == L::en);
        holder->SetActive(false);
    }
}

// One lifetime to try: whether the timer starts by itself, how long it runs, and two moments
// between which the object must vanish.
struct RemovalCase {
    bool fromStart;
    float removeTime;
    double aliveAt, goneAt;  // seconds after creation (the timer call, when not from start)
};

TEST_F(SmallComponents, SelfRemovalWaitsItsTime) {
    // The second row removes at once: with aliveAt at 0 there is no moment to check it alive, only
    // that it is gone within 0.05 s. The third starts the timer by call: alive after 0.4 s, gone
    // after 0.6 s, for a time of 0.5 s.
    const RemovalCase cases[] = {{true, 1.0f, 0.9, 1.1}, {true, 0.0f, 0.0, 0.05}, {false, 0.5f, 0.4, 0.6}};
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.removeTime);
        loom::SceneObject* object = loom::SceneObject::Create("Temporary");
        auto* remover = object->AddComponent<RemoveObject>();
        remover->startTimerFromStart = c.fromStart;
        remover->removeTime = c.removeTime;
        // After the removal the raw pointers are no longer valid, so the survival checks use this
        // handle.
        auto handle = loom::Handle<loom::SceneObject>(object);
        if (!c.fromStart) {
            // Two seconds are four times the removal time, so a timer that had started by itself
            // would have fired.
            Run(2);  // nothing happens before the timer is started
            ASSERT_TRUE(handle);
            remover->StartRemoveTimer();
        }
        if (c.aliveAt > 0) {
            Run(c.aliveAt);
            EXPECT_TRUE(handle);
        }
        // Runs only the remaining time, for example 1.1 - 0.9 = 0.2 s in the first row.
        Run(c.goneAt - c.aliveAt);
        EXPECT_FALSE(handle);
    }
}

TEST_F(SmallComponents, LinkClicksNameTheLinkUnderThePointer) {
    loom::Text* text = loom::Widgets::CreateText(Root(), "Terms", "Read the <link=\"privacy\">privacy policy</link> now", 60,
                                                 {900, 120}, loom::Color::Black(), loom::TextAnchor::MiddleCenter);
    auto* handle = text->Owner().AddComponent<TextLinkHandle>();
    std::vector<std::string> clicks;
    // Joins id, text and index into one string, so a single comparison covers all three and the
    // number of clicks.
    handle->onLinkClick().Add([&](const std::string& id, const std::string& linkText, int index) {
        clicks.push_back(id + "|" + linkText + "|" + std::to_string(index));
    });
    // The text needs a frame before its bounds and link areas are read.
    driver_.RunFrames(1);
    // A point on the link and one on the plain words, found across the text's middle line.
    const loom::Rect bounds = text->Rect()->WorldBounds();
    // A negative x means that no point has been found yet. The search avoids fixed coordinates,
    // which would depend on the width of the letters.
    loom::Vec2 onLink{-1, -1}, offLink{-1, -1};
    for (float x = bounds.x + 2; x < bounds.x + bounds.width; x += 4) {
        const loom::Vec2 p{x, bounds.y + bounds.height / 2};
        if (text->FindLinkAt(p) == 0 && onLink.x < 0) onLink = p;
        // FindLinkAt returns the link's index, or a negative number where there is none. The point
        // must lie inside the text's rectangle, so that its tap reaches the text and is ignored
        // for lack of a link, unlike the tap outside. The 200 keeps it away from the left edge.
        if (text->FindLinkAt(p) < 0 && text->Rect()->ContainsWorldPoint(p) && offLink.x < 0 && x > bounds.x + 200) offLink = p;
    }
    ASSERT_GE(onLink.x, 0);
    ASSERT_GE(offLink.x, 0);
    // Both taps that must do nothing come first, so the list is still empty when the one on the
    // link is made.
    driver_.Tap(loom::Screen::FromTopLeft(offLink));
    driver_.Tap(loom::Screen::FromTopLeft({bounds.x + bounds.width + 50, bounds.y + bounds.height / 2}));  // outside
    EXPECT_TRUE(clicks.empty());
    driver_.Tap(loom::Screen::FromTopLeft(onLink));
    EXPECT_EQ(clicks, std::vector<std::string>{"privacy|privacy policy|0"});
}

TEST_F(SmallComponents, ConfettiRepeatsItsPicturesAndRestartsWhenShownAgain) {
    WinPartsPool* pool = WinPartsPool::Create(Root(), 7);
    // Shortened before the first frame, so the pictures are handed out from three. They repeat by
    // index modulo 3: piece 3 gets picture 0 again, and so does piece 6.
    pool->partsSprs.resize(3);  // fewer pictures than pieces
    Run(0.1);
    for (std::size_t i = 0; i < pool->parts.size(); ++i)
        EXPECT_EQ(pool->parts[i]->GetSprite(), pool->partsSprs[i % 3]) << i;
    EXPECT_FLOAT_EQ(pool->width, 1080);
    EXPECT_FLOAT_EQ(pool->height, 1920);
    // Seven gaps of at most 0.5 s make 3.5 s, so all starts fit into these 4 s.
    Run(4);  // every piece falls (7 pieces at most 0.5 s apart)
    EXPECT_EQ(pool->Started(), 7);
    for (auto& part : pool->parts) EXPECT_LT(part->Rect()->AnchoredPosition().y, 0);

    pool->Owner().SetActive(false);
    // Hiding stops each piece's movement and puts it back at its resting position, so the next
    // show doesn't begin with pieces left in mid-air.
    for (auto& part : pool->parts) {
        EXPECT_FALSE(loom::TweenManager::Shared().IsTweening(part.Get()));
        EXPECT_EQ(part->Rect()->AnchoredPosition(), (loom::Vec2{1, 1}));
    }
    Run(12);  // nothing falls again while hidden
    EXPECT_EQ(pool->Started(), 7);
    pool->Owner().SetActive(true);
    EXPECT_EQ(pool->Started(), 0);
    // Stops as soon as the first piece has started. Only then can the others be shown to be still
    // waiting.
    ASSERT_TRUE(driver_.RunUntil([&] { return pool->Started() == 1; }, 60));
    EXPECT_TRUE(loom::TweenManager::Shared().IsTweening(pool->parts[0].Get()));  // piece 0 first again
    for (std::size_t i = 1; i < pool->parts.size(); ++i)
        EXPECT_FALSE(loom::TweenManager::Shared().IsTweening(pool->parts[i].Get())) << i;

    pool->HideAllParts();
    // Read after the call: HideAllParts stops further starts but, unlike showing the pool again,
    // needn't bring the count back to 0.
    const int started = pool->Started();
    Run(12);
    EXPECT_EQ(pool->Started(), started);
    for (auto& part : pool->parts) EXPECT_FLOAT_EQ(part->Alpha(), 0);
}

// The two animator parameters the behaviour looks at, and whether it should then report the end.
struct CardCase {
    bool firstPass;
    int number;
    bool ended;
};

TEST_F(SmallComponents, BonusCardEndsOnlyOnItsNumberAfterTheFirstPass) {
    // The behaviour below is created for card 3. The right number on the first pass doesn't end
    // the spin, nor does number 2 after it; only 3 with FirstPass false does.
    const CardCase cases[] = {{false, 3, true}, {true, 3, false}, {false, 2, false}};
    for (const CardCase& c : cases) {
        auto* animator = loom::SceneObject::Create("Cards")->AddComponent<loom::Animator>();
        animator->AddState("Spin");
        animator->AddBehaviour("Spin", std::make_shared<CoinCardStateBehaviour>(3));
        animator->SetDefaultState("Spin");
        // Both parameters are set before any frame runs, so the behaviour doesn't see default
        // values first.
        animator->SetBool("FirstPass", c.firstPass);
        animator->SetInteger("Number", c.number);
        driver_.RunFrames(3);
        EXPECT_EQ(animator->GetBool("Ended"), c.ended) << c.firstPass << " " << c.number;
    }
}

// The offset rests at -1 until after 1.9 s, is on its way at 2.5 s and has arrived at 2 by 3.1 s.
// At both ends the band lies outside the picture and has nothing to draw.
TEST_F(SmallComponents, GlareSweepsAcrossEveryFewSeconds) {
    loom::Image* picture = loom::Widgets::CreateShape(Root(), "Picture", {200, 200}, loom::Color::White());
    DiamondGlareScript* glare = DiamondGlareScript::Create(&picture->Owner());
    const auto* band = glare->Owner().GetComponent<GlareGraphic>();
    EXPECT_FLOAT_EQ(glare->glareMat->GetFloat("_Offset"), -1);
    EXPECT_TRUE(band->BandPolygon().empty());  // off the picture to the left
    Run(1.9);
    EXPECT_FLOAT_EQ(glare->glareMat->GetFloat("_Offset"), -1);
    Run(0.6);
    const float mid = glare->glareMat->GetFloat("_Offset");
    EXPECT_GT(mid, -1);
    EXPECT_LT(mid, 2);
    Run(0.6);
    EXPECT_FLOAT_EQ(glare->glareMat->GetFloat("_Offset"), 2);
    EXPECT_TRUE(band->BandPolygon().empty());  // past the right edge
    // Places the band on the picture by hand. No frame runs before the next check, so the polygon
    // has to be worked out from the material's current offset.
    glare->glareMat->SetFloat("_Offset", 0.5f);
    EXPECT_GE(band->BandPolygon().size(), 4u);
}

TEST_F(SmallComponents, GlintAndSpinnerMoveOnScaledTime) {
    // The glint destroys itself at the end, so it is held by a handle.
    auto glint = loom::Handle<GlintController>(GlintController::Create(Root()));
    auto* spinner = loom::SceneObject::Create("Wheel")->AddComponent<Spinner>();
    Run(0.5);
    EXPECT_NEAR(glint->GetTransform().LocalScale().x, 1, 0.05);
    // -75 degrees after 0.5 s is a turn of -150 degrees a second; the tolerance of 3 degrees
    // covers 0.02 s. The angle is expected as a negative number, not wrapped to 285.
    EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().z, -75, 3);
    Run(1.4);
    EXPECT_TRUE(glint);
    Run(0.2);
    EXPECT_FALSE(glint);  // grown, held, faded and gone after 2 s
}

TEST_F(SmallComponents, LogoWaitsForStartUpThenWipesInAndPlaysItsFrames) {
    // Cleared before the logo is created, so it starts out waiting.
    sp_->Session().startPreloadCompleted = false;
    LogoScript* logo = LogoScript::Create(Root());
    // Four frames, so the last index is 3, where the animation has to stop.
    logo->sprites = LogoScript::DrawingFrames(4, 40);
    Run(2);
    EXPECT_EQ(logo->ShownFrame(), 0);
    EXPECT_FLOAT_EQ(logo->logoMat->GetFloat(LogoScript::kMaskOffset), 0);  // still waiting
    sp_->Session().startPreloadCompleted = true;
    Run(0.9);
    EXPECT_EQ(logo->ShownFrame(), 0);  // the drawing frames wait logoDelay
    // From frame 0 to frame 3 takes three steps of 0.02 s, 0.06 s in all, so the frames are
    // already finished at 1.2 s although they hadn't begun at 0.9 s.
    Run(0.3);
    EXPECT_EQ(logo->ShownFrame(), 3);  // 0.02 s a frame
    EXPECT_FLOAT_EQ(logo->waitRate, 0.02f);
    // Long enough for the wipe to reach its end at 1; the frames must neither start over nor run
    // past the last one meanwhile.
    Run(2);
    EXPECT_FLOAT_EQ(logo->logoMat->GetFloat(LogoScript::kMaskOffset), 1);
    EXPECT_EQ(logo->ShownFrame(), 3);
}

}  // namespace

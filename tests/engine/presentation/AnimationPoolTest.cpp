/*
 * Tests clip playback, animator states, object reuse and trigger contacts on scene objects. Each
 * test creates its driver before any scene object and mostly moves time by running frames; the
 * clip player test instead steps its player directly with Advance. Callbacks write to local lists
 * and counters, so both the order and the number of notifications can be compared.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StandardClips.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Physics2D.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace loom;

// Scale runs linearly from 0 to 1 over one second, so it equals the elapsed clip time. The events
// sit at the middle and exactly on the end, where a step could miss or repeat them.
AnimationClipPtr OpenClip() {
    auto clip = AnimationClip::Create("open_button", 1.0f);
    clip->Key("scale", 0, 0, Ease::Linear).Key("scale", 1, 1);
    clip->Event(0.5f, "half").Event(1.0f, "end");
    return clip;
}

TEST(ClipPlayer, EventsFireOncePerPassAndTheEndCallsBackOnce) {
    TestDriver driver;
    SceneObject* o = SceneObject::Create("Button");
    auto* player = o->AddComponent<ClipPlayer>();
    player->AddClip(OpenClip());
    std::vector<std::string> events;
    player->EventRaised().Add([&](const std::string& e) { events.push_back(e); });
    int done = 0;
    EXPECT_NEAR(player->ClipLength("open_button"), 1.0f, 1e-6f);
    player->Play("open_button", false, 1, [&] { ++done; });
    player->Advance(0.25f);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 0.25f, 1e-4f);
    // Clip time goes from 0.25 to 0.55, passing the event at 0.5, then to 0.85, where nothing new
    // is due. The 5 s step crosses the end, and the one after it must not report anything again.
    player->Advance(0.3f);
    player->Advance(0.3f);
    player->Advance(5.0f);  // a long step past the end
    player->Advance(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"half", "end"}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 1);

    // Looping at double speed: each event once per pass.
    events.clear();
    // One second at speed 2 covers 2 s of clip. The step stops exactly on the second end, and that
    // event still counts.
    player->Play("open_button", true, 2);
    player->Advance(1.0f);  // two passes
    EXPECT_EQ(events, (std::vector<std::string>{"half", "end", "half", "end"}));
    // Replaced before its end: its callback never runs.
    int replaced = 0;
    player->Play("open_button", false, 1, [&] { ++replaced; });
    player->Advance(0.2f);
    player->Play("open_button", false, 1);
    player->Advance(2.0f);
    EXPECT_EQ(replaced, 0);
}

TEST(StandardClips, ButtonOpensToRestAndClosesToNothing) {
    TestDriver driver;
    SceneObject* o = SceneObject::Create("Big button");
    auto* player = o->AddComponent<ClipPlayer>();
    StandardClips::AddAll(*player);
    bool opened = false;
    player->Play("open_button", false, 2, [&] { opened = true; });
    // Play applies the first pose at once, before any frame has run.
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 0);
    // At that speed the clip needs 0.25 s, so 0.3 s leaves a margin of a few frames.
    driver.RunSeconds(0.3);  // 0.5 s of clip at time scale 2
    EXPECT_TRUE(opened);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 1);
    std::vector<std::string> ended;
    player->Completed().Add([&](const std::string& name) { ended.push_back(name); });
    player->Play("close_button");
    driver.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(ended, (std::vector<std::string>{"close_button"}));
}

TEST(Animator, TriggersBoolsAndIntsMoveBetweenStatesAndBehavioursHearThem) {
    TestDriver driver;
    SceneObject* o = SceneObject::Create("Pencil");
    auto* anim = o->AddComponent<Animator>();
    anim->Player().AddClip(OpenClip());
    anim->AddState("Wait").AddState("Appear", "open_button").AddState("Hidden");
    anim->AddTransition({"Wait", "Appear", {{Animator::Condition::Kind::Trigger, "Appear"}}});
    // Both conditions must hold. The test sets Number to 3 first and the state stays, then sets
    // Done and it changes.
    anim->AddTransition({"Appear", "Hidden", {{Animator::Condition::Kind::IsTrue, "Done"}, {Animator::Condition::Kind::Equals, "Number", 3}}});
    // The star stands for any current state, which is how Reset leads from Hidden back to Wait
    // without a transition naming that pair.
    anim->AddTransition({"*", "Wait", {{Animator::Condition::Kind::Trigger, "Reset"}}});
    struct Counter : StateBehaviour {
        int enters = 0, updates = 0, exits = 0;
        void OnStateEnter(Animator&) override { ++enters; }
        // Shows that a behaviour can write parameters back to its animator. FirstPass is not set
        // anywhere in this test and reads as false, so Ended turns true on the first update after
        // Number becomes 3.
        void OnStateUpdate(Animator& a) override {
            ++updates;
            if (!a.GetBool("FirstPass") && a.GetInteger("Number") == 3) a.SetBool("Ended", true);
        }
        void OnStateExit(Animator&) override { ++exits; }
    };
    auto counter = std::make_shared<Counter>();
    anim->AddBehaviour("Appear", counter);
    std::vector<std::string> events;
    anim->EventRaised().Add([&](const std::string& e) { events.push_back(e); });

    driver.RunFrames(2);
    EXPECT_EQ(anim->CurrentState(), "Wait");
    anim->SetTrigger("Appear");
    driver.RunFrames(1);
    EXPECT_EQ(anim->CurrentState(), "Appear");
    EXPECT_FALSE(anim->GetTrigger("Appear"));  // consumed
    EXPECT_EQ(counter->enters, 1);
    // At 60 frames per second this is about 1.17 s, enough for the one-second clip to reach its
    // end. The state is not left when the clip ends, since its only specific transition waits for
    // parameters.
    driver.RunFrames(70);
    EXPECT_EQ(events, (std::vector<std::string>{"half", "end"}));
    anim->SetInteger("Number", 3);
    driver.RunFrames(1);
    EXPECT_TRUE(anim->GetBool("Ended"));
    anim->SetBool("Done", true);
    driver.RunFrames(1);
    EXPECT_EQ(anim->CurrentState(), "Hidden");
    EXPECT_EQ(counter->exits, 1);
    anim->SetTrigger("Reset");
    driver.RunFrames(1);
    EXPECT_EQ(anim->CurrentState(), "Wait");
}

TEST(ObjectPool, ReusesDeactivatedObjectsAndRespectsItsLimit) {
    TestDriver driver;
    SceneObject* poolObj = SceneObject::Create("Coins");
    auto* pool = poolObj->AddComponent<ObjectPool>();
    int made = 0;
    // Runs only when the pool has no idle object to hand out, so the counter tells new objects
    // from reused ones.
    pool->SetBuilder([&](SceneObject* parent) {
        ++made;
        return SceneObject::Create("Coin", parent);
    });
    pool->SetMaxSize(3);
    SceneObject* a = pool->Get({1, 2, 0});
    SceneObject* b = pool->Get();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_NEAR(a->GetTransform().Position().y, 2, 1e-5f);
    a->SetActive(false);  // going inactive returns it
    // The returned object is handed out again. The next call builds the third and last one
    // allowed, and after that the pool answers null.
    EXPECT_EQ(pool->Get(), a);
    EXPECT_NE(pool->Get(), nullptr);
    EXPECT_EQ(pool->Get(), nullptr);  // three in use, limit three
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->ActiveCount(), 3u);
    pool->ReleaseAll();
    EXPECT_EQ(pool->IdleCount(), 3u);
    // A pooled object destroyed elsewhere is replaced.
    Destroy(pool->Get());
    driver.RunFrames(1);
    EXPECT_EQ(pool->CreatedCount(), 2u);
    // Fills up to three in total, not three more: two objects survived, so one is built and the
    // count of built ones goes from 3 to 4.
    pool->Prewarm(3);
    EXPECT_EQ(made, 4);
}

// Logs contacts as "owner enter other" and "owner exit other". The log pointer starts null and is
// used unchecked, so it must be set before the first contact.
struct TriggerLog : Component, ITriggerHandler2D {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { log->push_back(Owner().Name() + " enter " + other.Owner().Name()); }
    void OnTriggerExit2D(Collider2D& other) override { log->push_back(Owner().Name() + " exit " + other.Owner().Name()); }
};

TEST(Physics2D, TriggerContactsEnterOnceAndExitWhenApart) {
    TestDriver driver;
    Presentation::Install(driver.GetEngine());
    std::vector<std::string> log;
    SceneObject* bone = SceneObject::Create("Bone");
    bone->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    bone->AddComponent<TriggerLog>()->log = &log;
    SceneObject* hand = SceneObject::Create("Hand");
    hand->AddComponent<BoxCollider2D>()->SetTrigger(true);
    hand->GetTransform().SetPosition({3, 0, 0});
    driver.RunFrames(2);
    EXPECT_TRUE(log.empty());
    hand->GetTransform().SetPosition({0.9f, 0, 0});  // box edge at 0.4: overlaps the circle
    // The overlap lasts three frames but yields a single entry. Only Bone carries a log, so its
    // view of the contact is recorded although Hand is the trigger.
    driver.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Bone enter Hand"}));
    // The point is about 0.14 from the origin, inside the circle of radius 0.5 and left of the box
    // edge at 0.4, so only the bone can match.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), bone->GetComponent<Collider2D>());
    hand->GetTransform().SetPosition({5, 0, 0});
    driver.RunFrames(1);
    EXPECT_EQ(log.back(), "Bone exit Hand");
    // A contact whose trigger stops being one ends, though no trigger is left anywhere.
    hand->GetTransform().SetPosition({0.9f, 0, 0});
    driver.RunFrames(1);
    EXPECT_EQ(log.back(), "Bone enter Hand");
    hand->GetComponent<BoxCollider2D>()->SetTrigger(false);
    EXPECT_EQ(Collider2D::TriggerCount(), 0);
    driver.RunFrames(1);
    EXPECT_EQ(log.back(), "Bone exit Hand");
    hand->GetComponent<BoxCollider2D>()->SetTrigger(true);
    driver.RunFrames(1);
    EXPECT_EQ(log.back(), "Bone enter Hand");
    // Hand is still a trigger in contact here, so the count has to drop from 1 to 0 through the
    // destruction itself.
    Destroy(hand);
    driver.RunFrames(2);
    EXPECT_EQ(Collider2D::TriggerCount(), 0) << "a destroyed trigger is no longer counted";
}

}  // namespace

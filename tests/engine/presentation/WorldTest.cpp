/*
 * Drives a live engine frame by frame and checks what shows in the world and how it reacts: camera
 * conversions, pointer events on colliders, transform tweens, drawing order and the reuse of
 * unchanged frames. The fixture fixes the screen and the camera, so pixel positions follow from
 * one scale of 96 pixels per world unit. Tests that read pixels replace the driver's platform with
 * a headless SDL one and run a frame before sampling. The last test stands outside the fixture and
 * follows the presentation systems from one engine to the next.
 */
#include <cmath>
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderers.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace loom;

// The driver is a member, so its engine exists before SetUp creates the camera's object, and each
// test gets a fresh pair.
class WorldTest : public ::testing::Test {
protected:
    // The orthographic size is half the height of the view: 5 means 10 units over 960 pixels,
    // which gives 96 pixels per unit.
    void SetUp() override {
        Screen::SetSize(540, 960);
        Presentation::Install(driver.GetEngine());
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
    }
    TestDriver driver;
    Camera* camera = nullptr;
};

// Screen points here have y going up, and the camera's own position maps to the centre (270, 480).
// World (1, -2) therefore lands 96 pixels to the right and 192 below, at (366, 288). The view is
// 540 / 96 = 5.625 units wide.
TEST_F(WorldTest, CameraConvertsBetweenWorldAndScreen) {
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 96);
    EXPECT_NEAR(camera->ViewSize().x, 5.625f, 1e-4f);
    Vec3 s = camera->WorldToScreenPoint({1, -2, 0});
    EXPECT_NEAR(s.x, 270 + 96, 1e-3f);
    EXPECT_NEAR(s.y, 480 - 192, 1e-3f);
    // The round trip below also runs with the camera moved, so it would catch a conversion that
    // applies the position in one direction only.
    camera->GetTransform().SetPosition({10, 0, 0});
    Vec3 w = camera->ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(w.x, 10, 1e-4f);
    Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint({3.5f, 1.25f, 0}));
    EXPECT_NEAR(back.x, 3.5f, 1e-4f);
    EXPECT_NEAR(back.y, 1.25f, 1e-4f);
}

// Each check changes one thing and asks again, so the answer must follow the present state and not
// a camera remembered from earlier. A marked camera that is out of play gives way to an unmarked
// one in play, and with none in play the result is null.
TEST_F(WorldTest, MainCameraIsTheMarkedOneElseTheFirstInPlay) {
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->SetEnabled(true);
    SceneObject* parent = SceneObject::Create("Rig");
    Camera* second = SceneObject::Create("Second", parent)->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera) << "the first in the scenes' order";
    second->SetMain(true);
    EXPECT_EQ(Camera::Main(), second);
    parent->SetActive(false);
    EXPECT_EQ(Camera::Main(), camera) << "under an inactive parent it is out of play";
    camera->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Camera::Main(), second);
    // A frame runs before the check so that the removal has taken effect. The first camera's
    // object is still inactive, which leaves no candidate.
    Destroy(&second->Owner());
    driver.RunFrames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), camera);
}

// Writes each event under its object's name, so one shared log shows the order across objects. The
// log must be set before the first pointer event, since both handlers write through it.
struct Bone : Component, IPointerDownHandler, IPointerEnterHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(Owner().Name() + ":down"); }
    void OnPointerEnter(PointerEventData&) override { log->push_back(Owner().Name() + ":enter"); }
};

// The circles sit at screen x 126, 270 and 414, each 96 pixels wide with a gap of 48 to the next,
// so the pointer leaves one before it reaches another. The press falls on B0, and B1 must be
// entered without a down of its own.
TEST_F(WorldTest, DraggingOverWorldCollidersEntersEachInTurn) {
    std::vector<std::string> log;
    const char* names[] = {"B0", "B1", "B2"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = SceneObject::Create(names[i]);
        b->GetTransform().SetPosition({-1.5f + 1.5f * i, 0, 0});
        b->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        b->AddComponent<Bone>()->log = &log;
    }
    // The camera measures y from the bottom while the driver's pointer input measures it from the
    // top, hence the flip.
    auto toInput = [&](Vec3 world) { return Screen::ToTopLeft(camera->WorldToScreenPoint(world).XY()); };
    driver.Drag(toInput({-1.5f, 0, 0}), toInput({1.5f, 0, 0}), 12);
    // This one is an ASSERT because the indexing below needs four entries.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "B0:enter");
    EXPECT_EQ(log[1], "B0:down");
    EXPECT_EQ(log[2], "B1:enter");
    EXPECT_EQ(log[3], "B2:enter");
    EXPECT_EQ(std::count(log.begin(), log.end(), "B1:down"), 0);
}

// Steps of 0.25 s put the one second tweens at one half after two frames and past their end, at
// 1.25 s, after five. Linear easing keeps progress equal to elapsed time, so the expected
// positions come from the curves alone.
TEST_F(WorldTest, PathAndJumpTweensFollowTheirCurves) {
    SceneObject* a = SceneObject::Create("A");
    Tw::Path(&a->GetTransform(), {{1, 0, 0}, {1, 1, 0}}, 1.0f, PathType::Linear).SetEase(Ease::Linear);
    SceneObject* b = SceneObject::Create("B");
    Tw::Jump(&b->GetTransform(), {2, 0, 0}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
    SceneObject* c = SceneObject::Create("C");
    Tw::Path(&c->GetTransform(), {{1, 1, 0}, {2, 0, 0}}, 1.0f, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    driver.SetStep(0.25f);
    driver.RunFrames(2);  // half way
    Vec3 pa = a->GetTransform().Position();
    EXPECT_NEAR(pa.x, 1, 1e-4f);  // the corner, half of the length
    EXPECT_NEAR(pa.y, 0, 1e-4f);
    Vec3 pb = b->GetTransform().Position();
    EXPECT_NEAR(pb.x, 1, 1e-4f);
    EXPECT_NEAR(pb.y, 1, 1e-4f);  // top of the arc
    Vec3 pc = c->GetTransform().Position();
    EXPECT_NEAR(pc.x, 1, 0.05f);  // the curve passes through its middle point
    EXPECT_NEAR(pc.y, 1, 0.05f);
    driver.RunFrames(3);
    EXPECT_NEAR(a->GetTransform().Position().y, 1, 1e-4f);
    EXPECT_NEAR(b->GetTransform().Position().y, 0, 1e-4f);
    EXPECT_NEAR(c->GetTransform().Position().x, 2, 1e-4f);
}

// A path whose first point is where the object stands, eased past both ends: the overshoot goes on
// along the first and last segments that have a length.
TEST_F(WorldTest, PathFromWhereItStandsOvershootsAlongItsRealSegments) {
    // The first and last segments have no length and so no direction; only the middle one, from x
    // = 0 to x = 2, can carry the overshoot, to below 0 for A and above 2 for B.
    SceneObject* a = SceneObject::Create("A");
    Tw::Path(&a->GetTransform(), {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, 1.0f, PathType::Linear).SetEase(Ease::InBack);
    SceneObject* b = SceneObject::Create("B");
    Tw::Path(&b->GetTransform(), {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, 1.0f, PathType::Linear).SetEase(Ease::OutBack);
    driver.SetStep(0.2f);
    driver.RunFrames(2);  // InBack is below zero here, OutBack above one
    Vec3 pa = a->GetTransform().Position();
    Vec3 pb = b->GetTransform().Position();
    // Normalising a segment of no length would divide zero by zero, so NaN is ruled out before the
    // positions are compared.
    ASSERT_FALSE(std::isnan(pa.x) || std::isnan(pb.x));
    EXPECT_LT(pa.x, 0);
    EXPECT_NEAR(pa.y, 0, 1e-5f);
    EXPECT_GT(pb.x, 2);
    EXPECT_NEAR(pb.y, 0, 1e-5f);
}

// Both squares are 2 units wide at the origin and cover 192 by 192 pixels around the centre. Red
// is created first yet shows on top, as layer 5 beats layer 1, until blue moves to 9.
TEST_F(WorldTest, SortingLayersDecideWhatIsOnTop) {
    auto platform = SdlPlatform::CreateHeadless(540, 960);
    // The engine takes the platform over in the move below, so the raw pointer for reading pixels
    // is fetched first.
    SdlPlatform* sdl = platform.get();
    driver.GetEngine().SetPlatform(std::move(platform));
    camera->SetBackgroundColor(Color::Black());
    auto make = [](const char* name, Color c, int layer) {
        auto* s = SceneObject::Create(name)->AddComponent<ShapeRenderer>();
        s->SetKind(ShapeKind::Rectangle);
        s->SetSize({2, 2});
        s->SetColor(c);
        s->SetSortingLayer(layer);
        return s;
    };
    make("Red", Color(1, 0, 0), 5);
    make("Blue", Color(0, 0, 1), 1);
    driver.RunFrames(1);
    EXPECT_GT(sdl->Device().PixelAt(270, 480).r, 0.9f);
    EXPECT_LT(sdl->Device().PixelAt(5, 5).r, 0.1f);  // background
    SceneObject::Find("Blue")->GetComponent<ShapeRenderer>()->SetSortingLayer(9);
    driver.RunFrames(1);
    EXPECT_GT(sdl->Device().PixelAt(270, 480).b, 0.9f);
}

// A window does not draw again a frame whose commands are those of the frame it shows; any change
// to them, or to the device's pixels from elsewhere, draws it.
TEST_F(WorldTest, AWindowKeepsAFrameThatWouldDrawWhatItShows) {
    auto platform = SdlPlatform::CreateHeadless(540, 960);
    SdlPlatform* sdl = platform.get();
    driver.GetEngine().SetPlatform(std::move(platform));
    // A repeated Install on the same engine returns the systems already there, so this is the
    // renderer that draws the frames below.
    SceneRenderer& renderer = Presentation::Install(driver.GetEngine()).Renderer();
    camera->SetBackgroundColor(Color::Black());
    auto* shape = SceneObject::Create("Shape")->AddComponent<ShapeRenderer>();
    shape->SetKind(ShapeKind::Rectangle);
    shape->SetSize({2, 2});
    shape->SetColor(Color(1, 0, 0));
    driver.RunFrames(1);
    EXPECT_FALSE(renderer.LastFrameKept());  // headless devices draw every frame
    driver.RunFrames(1);
    EXPECT_FALSE(renderer.LastFrameKept());

    renderer.SetKeepUnchangedFrames(true);
    // The steps run in order on one renderer, each building on the picture left by the one before.
    // Red and green are the centre pixel's expected channels after the step's frame.
    const struct {
        const char* step;
        std::function<void()> change;
        bool kept;
        float red, green;
    } steps[] = {
        {"first frame", [] {}, false, 1, 0},
        {"nothing changed", [] {}, true, 1, 0},
        {"again", [] {}, true, 1, 0},
        {"a colour", [&] { shape->SetColor(Color(0, 1, 0)); }, false, 0, 1},
        {"pixels drawn from elsewhere", [&] { sdl->Device().Clear(Color::White()); }, false, 0, 1},
        {"invalidated", [&] { renderer.Invalidate(); }, false, 0, 1},
        {"a size", [&] { shape->SetSize({3, 3}); }, false, 0, 1},
        {"nothing changed since", [] {}, true, 0, 1},
    };
    for (const auto& step : steps) {
        step.change();
        const std::int64_t keptBefore = renderer.FramesKept();
        driver.RunFrames(1);
        EXPECT_EQ(renderer.LastFrameKept(), step.kept) << step.step;
        EXPECT_EQ(renderer.FramesKept() - keptBefore, step.kept ? 1 : 0) << step.step;
        const Color centre = sdl->Device().PixelAt(270, 480);
        EXPECT_NEAR(centre.r, step.red, 0.05f) << step.step;
        EXPECT_NEAR(centre.g, step.green, 0.05f) << step.step;
        // The step that clears the device to white turns this pixel white too, so a dark value
        // shows that the background was drawn again along with the shape.
        EXPECT_LT(sdl->Device().PixelAt(5, 5).r, 0.1f) << step.step;  // the background, drawn or kept
    }
}

}  // namespace

namespace {

// A delayed call made after the quit still fires, once. The second engine then gets its own call
// without an Install here, and the counter going from 1 to 2 shows that its frames drive the
// tweens.
TEST(Presentation, SystemsFollowEachEngineAndSurviveItsQuit) {
    int calls = 0;
    {
        loom::TestDriver first;
        loom::Presentation& p = loom::Presentation::Install(first.GetEngine());
        EXPECT_EQ(&p, &loom::Presentation::Install(first.GetEngine()));
        first.RunFrames(3);
        first.Quit();
        loom::Tweens::DelayedCall(0.05f, [&] { ++calls; });
        first.RunFrames(10);  // frames after the quit still advance tweens, once each
        EXPECT_EQ(calls, 1);
    }
    loom::TestDriver second;
    loom::Tweens::DelayedCall(0.05f, [&] { ++calls; });
    second.RunFrames(10);
    EXPECT_EQ(calls, 2);
}

}  // namespace

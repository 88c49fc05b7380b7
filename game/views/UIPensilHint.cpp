/*
 * Draws a pencil out of shapes and lines and moves it through a hint in steps paced by its
 * animation clips. ApplyPensilHint remembers the place and cell and calls NextState, which starts
 * a run only from Wait. From then on each clip raises an event at its end, OnAnimationEvent turns
 * it into AppearEnded, DrawEnded or HideEnded, and these change the state and pull the next
 * trigger. With the built-in clips a run takes about 0.35 + 0.9 + 0.3 = 1.55 seconds. The
 * component's state and the animator's must advance together, so a renamed event or trigger stalls
 * the run.
 */
#include "game/views/UIPensilHint.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/ViewColors.h"

namespace {

// The first four names serve both as triggers and, with Idle in place of Reset, as animator
// states. An animator supplied from the scene must accept the same triggers.
constexpr const char* kAppear = "Appear";
constexpr const char* kDraw = "Draw";
constexpr const char* kHide = "Hide";
constexpr const char* kReset = "Reset";
constexpr const char* kIdle = "Idle";
// Events raised by the clips and compared by text in OnAnimationEvent; a supplied animator has to
// raise exactly these names.
constexpr const char* kAppearEnded = "AppearEnded";
constexpr const char* kDrawEnded = "DrawEnded";
constexpr const char* kHideEnded = "HideEnded";
// The pencil leans to the right, its tip on the cell.
constexpr float kLean = -32;
// Full size of the pencil. Every scale key is a multiple of it, because the clips write the scale
// outright: the appear clip starts at 0.4 * 0.72 = 0.288 and ends at 0.72.
constexpr float kPencilScale = 0.72f;

}  // namespace

// Accepts 0 to 5, the values of HintState. It sets only the field, so the animator stays where it
// was and no trigger is pulled.
void UIPensilHint::SetStateForTesting(int state) {
    if (state < 0 || state > 5) throw std::out_of_range("state");
    state_ = static_cast<HintState>(state);
}

// The look comes first: the clips address the child by the name "Pencil", and the fade binding
// works on the renderers that BuildLook collects.
void UIPensilHint::Awake() {
    BuildLook();
    BuildAnimator();
}

void UIPensilHint::BuildLook() {
    pencil_ = loom::SceneObject::Create("Pencil", &Owner());
    pencil_->GetTransform().SetLocalRotationZ(kLean);
    pencil_->GetTransform().SetLocalScale({kPencilScale, kPencilScale, 1});
    // Counts up with each part, so the order of creation is the drawing order: the shadow gets 70,
    // the wood 71 and the eraser, made last, 77. Both lambdas share it by reference.
    int layer = kSortingLayer;
    // Parts along the pencil's axis (y up from the tip), drawn from the back to the front.
    auto rect = [this, &layer](const char* name, float y, loom::Vec2 size, float radius, loom::Color color) {
        loom::SceneObject* o = loom::SceneObject::Create(name, pencil_);
        o->GetTransform().SetLocalPosition({0, y, 0});
        auto* shape = o->AddComponent<loom::ShapeRenderer>();
        shape->SetKind(loom::ShapeKind::RoundedRectangle);
        shape->SetSize(size);
        shape->SetCornerRadius(radius);
        shape->SetColor(color);
        shape->SetSortingLayer(layer++);
        shapes_.push_back(shape);
        return shape;
    };
    // A line whose width grows from tip to base makes the tapered part. It uses local space so
    // that it follows the pencil's lean, scale and movement.
    auto cone = [this, &layer](const char* name, float from, float to, float tipWidth, float baseWidth, loom::Color color) {
        loom::SceneObject* o = loom::SceneObject::Create(name, pencil_);
        auto* line = o->AddComponent<loom::LineRenderer>();
        line->SetUseWorldSpace(false);
        line->SetPositions({{0, from, 0}, {0, to, 0}});
        line->SetWidth(tipWidth, baseWidth);
        line->SetRoundCaps(false);
        line->SetColors(color, color);
        line->SetSortingLayer(layer++);
        lines_.push_back(line);
        return line;
    };
    const loom::Color body = ViewColors::GlasnColor();
    const loom::Color shade{body.r * 0.82f, body.g * 0.78f, body.b * 0.75f, 1};
    // A soft shadow under the pencil.
    {
        loom::SceneObject* o = loom::SceneObject::Create("Shadow", pencil_);
        o->GetTransform().SetLocalPosition({0.07f, 0.95f, 0});
        auto* shadow = o->AddComponent<loom::ShapeRenderer>();
        shadow->SetKind(loom::ShapeKind::SoftDot);
        shadow->SetSize({0.55f, 2.1f});
        shadow->SetColor({0, 0, 0, 0.18f});
        shadow->SetSortingLayer(layer++);
        shapes_.push_back(shadow);
    }
    // The parts are fitted along y: the wood ends at 0.42, where the body, centred at 0.98 and
    // 1.12 long, begins. The body reaches 1.54 and the ferrule, from 1.52 to 1.72, covers the
    // joint.
    cone("Wood", 0.06f, 0.42f, 0.05f, 0.27f, loom::Color::FromHex(0xF1D6AC));
    cone("Lead", 0.0f, 0.14f, 0.02f, 0.085f, ViewColors::DarkColor());
    rect("Body", 0.98f, {0.27f, 1.12f}, 0.03f, body);
    rect("Stripe", 0.98f, {0.08f, 1.12f}, 0.02f, shade);
    rect("Ferrule", 1.62f, {0.29f, 0.2f}, 0.03f, loom::Color::FromHex(0xBDB6AC));
    rect("FerruleLine", 1.62f, {0.29f, 0.035f}, 0.01f, loom::Color::FromHex(0x8F887F));
    rect("Eraser", 1.82f, {0.27f, 0.26f}, 0.09f, loom::Color::FromHex(0xE98C86));
    // Hidden until a clip drives "fade"; without this the pencil would be visible before its first
    // hint.
    SetPencilAlpha(0);
}

// Takes the fade value of the whole pencil, 0 to 1 in the clips, and spreads it over both renderer
// lists. The shadow is recognised by its object's name, so at 0.5 it gets 0.09 while the other
// shapes get 0.5.
void UIPensilHint::SetPencilAlpha(float a) {
    alpha_ = a;
    for (loom::ShapeRenderer* shape : shapes_) {
        // The shadow keeps its own faintness.
        const float base = shape->Owner().Name() == "Shadow" ? 0.18f : 1.0f;
        shape->SetAlpha(base * a);
    }
    for (loom::LineRenderer* line : lines_) {
        // Both ends of a line have the same colour, so reading the start is enough to keep its
        // red, green and blue while the alpha is replaced.
        const loom::Color c = line->GetGradient().Evaluate(0);
        line->SetColors({c.r, c.g, c.b, a}, {c.r, c.g, c.b, a});
    }
}

void UIPensilHint::BuildAnimator() {
    loom::Animator* animator = _animator.Get();
    // Remembers whether the animator is made here, since only then are clips and states added
    // below.
    const bool own = !animator;
    if (own) {
        animator = Owner().AddComponent<loom::Animator>();
        _animator = animator;
    }
    // The callbacks hold a handle rather than `this`, so a call arriving after the component is
    // gone finds nothing and does nothing.
    loom::Handle<UIPensilHint> self(this);
    loom::ClipPlayer& player = animator->Player();
    player.Bind("fade", [self](float v) {
        if (UIPensilHint* pencil = self.Get()) pencil->SetPencilAlpha(v);
    });
    // Fade and events are hooked up before the early return, because a supplied animator must
    // drive the alpha and the state steps too.
    animator->EventRaised().Add([self](const std::string& name) {
        if (UIPensilHint* pencil = self.Get()) pencil->OnAnimationEvent(name);
    });
    if (!own) return;  // the scene's animator brings its own clips and states

    using loom::Ease;
    auto idle = loom::AnimationClip::Create("pencil_idle", 0.01f);
    // The resting pose equals the start of the appear clip in fade and scale: invisible and at 0.4
    // of full size.
    idle->Key("fade", 0, 0).Key("Pencil:scale", 0, 0.4f * kPencilScale).Key("Pencil:x", 0, 0).Key("Pencil:y", 0, 0);
    auto appear = loom::AnimationClip::Create("pencil_appear", kAppearTime);
    // The pencil is opaque after 0.18 seconds, about halfway, while it is still sliding in from
    // the upper right and growing. All tracks end on the pose the drawing starts from.
    appear->Key("fade", 0, 0, Ease::OutQuad).Key("fade", 0.18f, 1)
        .Key("Pencil:scale", 0, 0.4f * kPencilScale, Ease::OutBack).Key("Pencil:scale", kAppearTime, kPencilScale)
        .Key("Pencil:x", 0, 0.35f, Ease::OutQuad).Key("Pencil:x", kAppearTime, 0)
        .Key("Pencil:y", 0, 0.55f, Ease::OutQuad).Key("Pencil:y", kAppearTime, 0)
        .Key("Pencil:rotation", 0, kLean + 22, Ease::OutBack).Key("Pencil:rotation", kAppearTime, kLean)
        .Event(kAppearTime, kAppearEnded);
    // The drawing: the tip scribbles over the cell.
    auto draw = loom::AnimationClip::Create("pencil_draw", kDrawTime);
    // Offsets from the cell and from the lean, one entry per key. Each table needs seven entries
    // for the loop below, and starts and ends at 0 so that the drawing joins the appear and hide
    // clips without a jump.
    const float xs[] = {0, -0.09f, 0.08f, -0.07f, 0.06f, -0.03f, 0};
    const float ys[] = {0, 0.06f, -0.05f, 0.05f, -0.04f, 0.02f, 0};
    const float rs[] = {0, 4, -3, 4, -3, 2, 0};
    for (int k = 0; k < 7; ++k) {
        // Seven keys make six equal steps of 0.15 seconds. For k = 2 the time is 0.3, x is 0.08, y
        // is -0.05 and the rotation is -32 - 3 = -35.
        const float t = kDrawTime * static_cast<float>(k) / 6.0f;
        draw->Key("Pencil:x", t, xs[k]).Key("Pencil:y", t, ys[k]).Key("Pencil:rotation", t, kLean + rs[k]);
    }
    draw->Key("fade", 0, 1).Key("Pencil:scale", 0, kPencilScale).Event(kDrawTime, kDrawEnded);
    auto hide = loom::AnimationClip::Create("pencil_hide", kHideTime);
    hide->Key("fade", 0, 1, Ease::InQuad).Key("fade", kHideTime, 0)
        .Key("Pencil:scale", 0, kPencilScale, Ease::InBack).Key("Pencil:scale", kHideTime, 0.7f * kPencilScale)
        .Key("Pencil:x", 0, 0, Ease::InQuad).Key("Pencil:x", kHideTime, 0.3f)
        .Key("Pencil:y", 0, 0, Ease::InQuad).Key("Pencil:y", kHideTime, 0.5f)
        .Event(kHideTime, kHideEnded);
    for (const auto& clip : {idle, appear, draw, hide}) player.AddClip(clip);

    using Kind = loom::Animator::Condition::Kind;
    // The second argument must match the name a clip was created with above.
    animator->AddState(kIdle, "pencil_idle");
    animator->AddState(kAppear, "pencil_appear");
    animator->AddState(kDraw, "pencil_draw");
    animator->AddState(kHide, "pencil_hide");
    // Appear, Hide and Idle can be entered from any state, but Draw only from Appear, so a drawing
    // always follows an appearance.
    animator->AddTransition({"*", kAppear, {{Kind::Trigger, kAppear}}});
    animator->AddTransition({kAppear, kDraw, {{Kind::Trigger, kDraw}}});
    animator->AddTransition({"*", kHide, {{Kind::Trigger, kHide}}});
    animator->AddTransition({"*", kIdle, {{Kind::Trigger, kReset}}});
    animator->SetDefaultState(kIdle);
}

void UIPensilHint::OnAnimationEvent(const std::string& name) {
    if (name == kAppearEnded) AppearEnded();
    else if (name == kDrawEnded) DrawEnded();
    else if (name == kHideEnded) HideEnded();
}

void UIPensilHint::Trigger(const char* name) {
    if (loom::Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

// The values are stored even while the pencil is busy, but only the Wait case of NextState uses
// them. HideEnded does not replay them, so a later call is needed to start another run.
void UIPensilHint::ApplyPensilHint(loom::Vec3 charPos, EmptyFrameUIController* emptyFrame) {
    charPos_ = charPos;
    emptyFrame_ = emptyFrame;
    NextState();
}

void UIPensilHint::NextState() {
    switch (state_) {
        case HintState::Wait:
            GetTransform().SetPosition(charPos_);
            Trigger(kAppear);
            // The cell's delay runs beside the clips: 0.5 seconds is about 0.15 seconds into the
            // drawing, so the letter shows under the moving tip.
            if (EmptyFrameUIController* cell = emptyFrame_.Get()) cell->OpenHint(kOpenDelay);
            state_ = HintState::Appearing;
            break;
        case HintState::Appearing:
        case HintState::Drawing:
        case HintState::Resetting:
        case HintState::Hiding:
            break;
        case HintState::DrawEnded:
            // A Reset still pending could take the pencil to Idle from any state and cut off the
            // hide clip, whose end event is what returns the state to Wait.
            if (loom::Animator* animator = _animator.Get()) animator->ResetTrigger(kReset);
            Trigger(kHide);
            state_ = HintState::Hiding;
            break;
        default:
            throw std::out_of_range("state");
    }
}

void UIPensilHint::AppearEnded() {
    state_ = HintState::Drawing;
    Trigger(kDraw);
}

// DrawEnded is only passed through: NextState goes on to Hiding within the same call.
void UIPensilHint::DrawEnded() {
    state_ = HintState::DrawEnded;
    NextState();
}

// The one step of the run that leads back to Wait and lets the next hint start.
void UIPensilHint::HideEnded() {
    state_ = HintState::Wait;
}

/*
 * Builds the start screen's caption and changes its text through a short fade. Page changes and
 * kitchen names both end in Fade, which replaces the running sequence and records the new text in
 * pendingText_. CaptionText reads that record and not the text object, so comparisons use the text
 * that is coming in.
 */
#include "screens/popups/MainCaptionController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/state/StatePersister.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/TextCase.h"
#include "game/views/kit/PopupColors.h"

MainCaptionController* MainCaptionController::Create(loom::SceneObject* parent) {
    loom::SceneObject* caption = loom::Widgets::CreateElement(parent, "MainCaption", {900, 130});
    auto* rt = caption->TransformAs<loom::RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -250});
    // Kept inactive until the handles are set, because Awake clears the text through _captionText.
    caption->SetActive(false);
    loom::Text* text = loom::Widgets::CreateText(caption, "CaptionText", "", loom::Theme::kTextTitle, {900, 130},
                                                 PopupColors::Shown().foreground, loom::TextAnchor::MiddleCenter, true);
    text->Rect()->Stretch();
    text->SetAutoSize(true, 36);
    text->SetRaycastTarget(false);
    caption->AddComponent<PopupColors>()->foregrounds = {text};
    auto* controller = caption->AddComponent<MainCaptionController>();
    controller->_caption = caption;
    controller->_captionText = text;
    caption->SetActive(true);
    return controller;
}

void MainCaptionController::Awake() {
    SingletonBehaviour::Awake();
    if (loom::Text* text = _captionText.Get()) {
        text->SetText("");
        // Starts transparent, so the first caption fades in from nothing.
        text->SetAlpha(0);
    }
}

// An empty result has two meanings, which `changes` tells apart: true clears the caption (home,
// kitchen), false leaves it alone.
std::string MainCaptionController::TextFor(State state, bool& changes) {
    changes = true;
    const auto language = StatePersister::PlayerLanguage();
    switch (state) {
        case State::Daily: return TextCase::ToUpper(LocalizedTerms::UI::DailyPuzzle(), language);
        case State::Missions: return TextCase::ToUpper(LocalizedTerms::UI::Missions(), language);
        case State::Home:
        case State::Kitchen: return {};
        default: changes = false; return {};
    }
}

void MainCaptionController::SetCaptionState(State state) {
    _captionState = state;
    bool changes = false;
    const std::string text = TextFor(state, changes);
    if (changes) Fade(text);
    else Fade(CaptionText());  // other pages keep the text as it stands
}

void MainCaptionController::SetKitchenCaption(const std::string& value) {
    if (_captionState != State::Kitchen) return;
    // Repeated calls with the same name would otherwise restart the 1.5 s fade each time.
    if (CaptionText() == value) return;
    Fade(value);
}

std::string MainCaptionController::CaptionText() const { return pendingText_; }

void MainCaptionController::Fade(const std::string& value) {
    loom::Text* text = _captionText.Get();
    if (!text) return;
    // Killing the old sequence also drops its text swap if that is still due, so an outdated
    // caption cannot overwrite the newer one.
    if (sequence_) sequence_->Kill();
    loom::Tweens::KillTweensOf(text);
    // The text is swapped once the quick fade-out is over; a change asked for meanwhile compares
    // with the text on its way in.
    loom::Sequence& seq = loom::Tweens::NewSequence();
    seq.Append(loom::Tw::Fade(text, 0, kFadeOutDuration));
    seq.AppendCallback([h = loom::Handle<loom::Text>(text), value] {
        if (h) h->SetText(value);
    });
    seq.Append(loom::Tw::Fade(text, 1, _fadeInDuration));
    loom::Tw::BelongTo(seq, text);
    sequence_ = seq.Ref();
    pendingText_ = value;
}

/*
 * Runs the play screen's tutorial: the saved level and the number of found words choose a step,
 * which shows or hides the message popup and may send a hand across the letters of a word. The
 * hand is driven by a looping tween sequence, and the selection is cleared at the end of a lap and
 * when the hand is stopped. The hand object, its tween and the moving flag are shared state, set
 * up by StartAnimateWithHand and taken down by StopAnimateWithHand. Callbacks that run later hold
 * handles rather than raw pointers, because their target may be gone by then.
 */
#include <algorithm>
#include <limits>
#include <string>

#include "engine/os/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/play/PlayFeedback.h"
#include "game/play/TutorialHand.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/views/BoneController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "game/views/WordsViewController.h"
#include "game/play/PlayScreen.h"

namespace {

PlayFeedback& Feedback() { return PlayFeedback::Current(); }

// One lap for a four-letter word takes 0.3 + 4 * 0.3 + 0.5 + 1.2 = 3.2; the selection is cleared
// 2.0 into it, before the rest pause.
constexpr float kHandShowPause = 0.3f;
constexpr float kHandTimePerLetter = 0.3f;
constexpr float kHandEndPause = 0.5f;
constexpr float kHandRestPause = 1.2f;
constexpr int kHandPathResolution = 10;

// The popup's own appear and disappear when it has them; otherwise it shows and hides at once.
template <class Popup>
void ShowPopup(Popup& popup, std::function<void()> shown) {
    // The test is made at compile time on the dependent type Popup, so a popup class without a
    // fitting Show still compiles.
    if constexpr (requires { popup.Show(shown); }) {
        popup.Show(std::move(shown));
    } else if (shown) {
        // The callback still has to run when there is nothing to animate, since callers put the
        // rest of their step in it.
        shown();
    }
}

template <class Popup>
void HidePopup(Popup& popup, std::function<void()> hidden) {
    if constexpr (requires { popup.Hide(hidden); }) {
        popup.Hide(std::move(hidden));
    } else if (hidden) {
        hidden();
    }
}

}  // namespace

// ---- The message popup ----------------------------------------------------------------------------

void MainGameManager::SetTutorialButtonInteractable(bool interactable) {
    // The button may sit on the popup object itself or on one of its children; without a popup or
    // a button the call does nothing.
    loom::SceneObject* popup = _tutorialMessagePopup.Get();
    if (!popup) return;
    loom::Button* button = popup->GetComponent<loom::Button>();
    if (!button) button = popup->GetComponentInChildren<loom::Button>(true);
    if (button) button->SetInteractable(interactable);
}

// Every early exit runs the callback, so a step that continues in it, as step 3 does, is not held
// up by an absent popup.
void MainGameManager::ShowTutorialMessage(std::string_view term, std::function<void()> shown) {
    loom::SceneObject* object = _tutorialMessagePopup.Get();
    if (!object) {
        if (shown) shown();
        return;
    }
    // HideTutorialMessage leaves the object inactive, so a new message has to switch it on again.
    object->SetActive(true);
    auto* popup = object->GetComponent<TutorialMessagePopupController>();
    if (!popup) {
        if (shown) shown();
        return;
    }
    // Text and place are set before Show, so that the popup appears with both already right.
    popup->message = Feedback().Translate(term);
    PlaceTutorialMessage(*popup);
    ShowPopup(*popup, std::move(shown));
}

// The message stands between the grid's lowest row and the selected letters, its pointer clear of
// the letters' plate (the hand's demonstration spells there while the message shows).
void MainGameManager::PlaceTutorialMessage(TutorialMessagePopupController& popup) const {
    // Without a camera or a letter stack there is nothing to measure against, and the popup stays
    // where it is.
    const loom::Camera* camera = _mainCamera.Get() ? _mainCamera.Get() : loom::Camera::Main();
    const CharsStackViewController* stack = _charsStackView.Get();
    if (!camera || !stack) return;
    const float keepBelow = camera->WorldToScreenPoint({0, stack->PlateTop(), 0}).y;
    // Infinity means no upper limit; it survives when there is no grid or no active frame.
    float keepAbove = std::numeric_limits<float>::infinity();
    if (const WordsViewController* grid = _wordsViewController.Get()) {
        for (const EmptyFrameUIController* frame : grid->GetEmptyFrames()) {
            if (!frame->Owner().ActiveInHierarchy()) continue;
            const loom::Transform& t = frame->GetTransform();
            // The position is taken as the cell's centre, so half the scaled cell leads to its
            // lower edge: a frame at y 2 with a scaled cell of 1 ends at 1.5.
            const float bottom = t.Position().y - EmptyFrameUIController::kCellSize * t.LossyScale().y / 2;
            // The minimum over the active frames picks the lowest row, whatever order the frames
            // come in.
            keepAbove = std::min(keepAbove, camera->WorldToScreenPoint({0, bottom, 0}).y);
        }
    }
    popup.PlaceInBand(keepBelow, keepAbove);
}

void MainGameManager::HideTutorialMessage() {
    loom::SceneObject* object = _tutorialMessagePopup.Get();
    if (!object) return;
    // The popup's disappearance may end after the object was destroyed; the handle then yields
    // null and nothing is touched.
    loom::Handle<loom::SceneObject> handle(object);
    auto deactivate = [handle] {
        if (loom::SceneObject* o = handle.Get()) o->SetActive(false);
    };
    auto* popup = object->GetComponent<TutorialMessagePopupController>();
    // An inactive popup has nothing to animate, so it skips HidePopup and is just set inactive.
    if (popup && object->ActiveInHierarchy()) HidePopup(*popup, deactivate);
    else deactivate();
}

// ---- The tutorial's steps -------------------------------------------------------------------------

void MainGameManager::CheckTutorialState(bool canStartStep3) {
    if (!_sp) return;
    StatePersister& sp = *_sp;
    // Once the finished flag is set, no step can start again and a hand still on screen is taken
    // away.
    if (sp.TutorialFinished()) {
        StopAnimateWithHand();
        return;
    }
    const int level = sp.CurrentLevel();
    const std::size_t found = _level.solvedWords.size();
    // Step 1 keeps the popup's button disabled: finding a word moves the tutorial on, not a press.
    // A level without words gets the message but no hand.
    if (level == 1 && found == 0) {
        SetTutorialButtonInteractable(false);
        ShowTutorialMessage("Tutorial/Step1", nullptr);
        Feedback().LogTutorialStepStarted(1);
        if (!_level.wordsOnLevel.empty()) StartAnimateWithHand(_level.wordsOnLevel.front());
        return;
    }
    if (level == 1 && found == 1) {
        HideTutorialMessage();
        // Step 2 demonstrates the first unsolved word in level order, so if the player found the
        // second word first, the hand spells the first one.
        const auto next = std::find_if(_level.wordsOnLevel.begin(), _level.wordsOnLevel.end(),
                                       [this](const std::string& word) { return !_level.IsSolved(word); });
        if (next == _level.wordsOnLevel.end()) return;
        StartAnimateWithHand(*next);
        Feedback().LogTutorialStepStarted(2);
        return;
    }
    // Step 3 needs level 3 or later and the caller's consent. The finished flag is set before the
    // message shows, so a further call takes the finished branch instead of starting the step
    // twice.
    if (level >= 3 && canStartStep3) {
        Feedback().LogTutorialStepStarted(3);
        Feedback().LogTutorialFinished();
        sp.SetTutorialFinished(true);
        loom::Handle<MainGameManager> self(this);
        // The buttons' animation and the popup's button wait until the message has been shown; the
        // manager is looked up again because it may be gone by then.
        ShowTutorialMessage("Tutorial/Step3", [self] {
            MainGameManager* manager = self.Get();
            if (!manager) return;
            if (manager->_buttonsManager) manager->_buttonsManager->StartTutorialAnimatingGameButtons();
            manager->SetTutorialButtonInteractable(true);
        });
        return;
    }
    // Reached when no step applies, for example on level 2, or on level 1 with two words found.
    if (_movingHandTween) {
        _movingHandTween->Kill();
        _movingHandTween.reset();
    }
}

// ---- The hand -------------------------------------------------------------------------------------

TutorialHand* MainGameManager::Hand() const {
    const loom::SceneObject* hand = _movingHand.Get();
    return hand ? hand->GetComponent<TutorialHand>() : nullptr;
}

loom::Vec3 MainGameManager::HandWorldPosition() const {
    // The origin is also the answer when there is no hand, so the result alone does not tell the
    // two cases apart.
    const loom::SceneObject* hand = _movingHand.Get();
    return hand ? hand->GetTransform().Position() : loom::Vec3{};
}

// Gives one point per letter, in spelling order. The points are local positions, so they fit the
// hand only while it shares the bones' parent.
std::vector<loom::Vec3> MainGameManager::HandPath(const std::string& word) const {
    std::vector<loom::Vec3> path;
    std::vector<const BoneController*> taken;
    for (char32_t letter : WordText::Decode(word)) {
        // A letter with no free bone keeps this origin point, so the path's length still equals
        // the number of letters.
        loom::Vec3 point{};
        for (const auto& handle : _bonesOnGamefield) {
            const BoneController* bone = handle.Get();
            if (!bone || bone->Character() != letter) continue;
            // A bone serves one letter only: for a word with two equal letters the second goes to
            // another bone, as it would when a player spells it.
            if (std::find(taken.begin(), taken.end(), bone) != taken.end()) continue;
            taken.push_back(bone);
            point = bone->GetTransform().LocalPosition();
            break;
        }
        path.push_back(point);
    }
    return path;
}

void MainGameManager::StartAnimateWithHand(const std::string& word) {
    if (!_sp || _sp->TutorialFinished() || word.empty()) return;
    loom::Log::Debug("MGM: Start Animate with hand");
    SetState(GameState::AnimatingTutorialHand);
    // Removes an earlier hand and its selection first. This call also resets the moving flag, so
    // the flag must be set after it.
    StopAnimateWithHand();
    _tutorialHandMovingNow = true;

    loom::SceneObject* container = _bonesContainer ? _bonesContainer.Get() : &Owner();
    loom::SceneObject* hand = nullptr;
    // A registered template supplies the hand; otherwise a bare object is created, and the
    // component is added if it is not there.
    if (!_tutorialHand.empty() && loom::Templates::IsRegistered(_tutorialHand))
        hand = loom::Templates::Instantiate(_tutorialHand, container);
    if (!hand) hand = loom::SceneObject::Create("TutorialHand", container);
    auto* view = hand->GetComponent<TutorialHand>();
    if (!view) view = hand->AddComponent<TutorialHand>();
    view->mainGameManager = this;
    _movingHand = hand;

    const std::vector<loom::Vec3> path = HandPath(word);
    loom::Transform* transform = &hand->GetTransform();
    // The hand stands on the first letter before the sequence begins, so it appears there when the
    // show trigger fires.
    transform->SetLocalPosition(path.empty() ? loom::Vec3{} : path.front());
    loom::Log::Debug("MGM: Hand sequence started");

    // The move starts where the hand stands, on the first point: the waypoints are the others (a
    // first leg of no length would leave the path's start undefined).
    std::vector<loom::Vec3> waypoints(path.begin() + (path.empty() ? 0 : 1), path.end());
    while (!waypoints.empty() && waypoints.front() == path.front()) waypoints.erase(waypoints.begin());
    // A one-letter word leaves no waypoints, so its only point is put back and the path is not
    // empty. With three distinct points, the second and third remain.
    if (waypoints.empty()) waypoints.push_back(path.empty() ? loom::Vec3{} : path.front());

    loom::Handle<TutorialHand> handView(view);
    loom::Handle<MainGameManager> self(this);
    auto& sequence = loom::Tweens::NewSequence();
    // The travel time counts all letters, not the legs between them: three letters take 0.9 for
    // two legs.
    sequence
        .AppendCallback([handView] {
            loom::Log::Debug("Hand start");
            if (TutorialHand* h = handView.Get()) h->SetTrigger("Show");
        })
        .AppendInterval(kHandShowPause)
        .Append(loom::Tw::Path(transform, waypoints, kHandTimePerLetter * static_cast<float>(path.size()),
                               loom::PathType::Linear, kHandPathResolution, true)
                    .SetEase(_tutorialHandEasing))
        .AppendInterval(kHandEndPause)
        .AppendCallback([self, handView] {
            // The demonstrated word is deselected at the end of the lap, so the next lap starts
            // with an empty selection.
            if (MainGameManager* manager = self.Get()) manager->TutorialHandFinishedActions();
            if (TutorialHand* h = handView.Get()) h->SetTrigger("Hide");
        })
        .AppendInterval(kHandRestPause);
    sequence.SetLoops(-1);
    loom::Tw::BelongTo(sequence, hand);
    // The reference is kept because the sequence loops without end and has to be killed through
    // it.
    _movingHandTween = sequence.Ref();
}

// The tween is killed before the hand it moves is destroyed. The final clean-up runs even when no
// hand was up, so a call also drops letters selected at that moment.
void MainGameManager::StopAnimateWithHand() {
    if (_movingHandTween) {
        loom::Log::Debug("MGM: Hand sequence killed");
        _movingHandTween->Kill();
        _movingHandTween.reset();
    }
    if (loom::SceneObject* hand = _movingHand.Get()) {
        hand->SetActive(false);  // no more touches before it goes at the end of the frame
        loom::Destroy(hand);
    }
    _movingHand.Reset();
    _tutorialHandMovingNow = false;
    TutorialHandFinishedActions();
}

// Called by the sequence once a lap and by StopAnimateWithHand, which may interrupt a word
// halfway. Cached bones that no longer exist are skipped, and the session's count is zeroed to
// match the emptied cache.
void MainGameManager::TutorialHandFinishedActions() {
    if (_charsStackView) _charsStackView->Hide();
    ClearGooLines();
    for (const auto& bone : _selectionBCCache)
        if (bone) bone->SetSelected(false);
    _selectionBCCache.clear();
    if (_sp) _sp->Session().bonesSelected = 0;
}

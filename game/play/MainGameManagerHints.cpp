/*
 * Opens letters for the player's stocked hints or coins, moves the letter bones to new places, and
 * sends coins flying to the counter and the extra-words box; a few debug operations change the
 * same saved state. BindButtons connects the shuffle, hint and super-hint actions to the play
 * screen. Both hint paths let the grid open the cells first and charge afterwards, and TakeCoinOf
 * strikes a bonus coin from the level model before its flight is started. A flying coin is
 * credited when it lands, in AddCoinByExtraWordChar. Button and coin callbacks reach the manager
 * through a Handle, because they may run after it is gone.
 */
#include <algorithm>
#include <string>

#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/play/MainGameManager.h"
#include "game/content/WordText.h"
#include "game/play/PlayFeedback.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/UISuperHint.h"
#include "game/views/WordsViewController.h"
#include "game/views/CoinCounter.h"
#include "game/kitchen/KitchenManager.h"
#include "game/play/PlayScreen.h"

namespace {

PlayFeedback& Feedback() { return PlayFeedback::Current(); }

// Handed to the grid as well as used for the markers, so both work from one spacing: the fourth
// cell's marker leaves 0.3 s after the first.
constexpr float kSuperHintStep = 0.1f;     // between two cells of one super hint
constexpr float kHintCallbackPause = 0.5f;  // after the flight, before the hint reports done
constexpr float kDailyHintCoinFlight = 0.8f;
// Added to _shuffleTime before another shuffle is accepted, so the moves have ended by then.
constexpr float kShuffleSettle = 0.1f;
// The sideways swing of a super-hint flight's middle point, canvas units.
constexpr int kSuperHintSwing = 100;

loom::Vec3 WorldPosition(const loom::Handle<loom::SceneObject>& object, loom::Vec3 fallback) {
    const loom::SceneObject* o = object.Get();
    return o ? o->GetTransform().Position() : fallback;
}

// An object from a registered template, else a plain one that `look` dresses.
template <class Look>
loom::SceneObject* MakeFromTemplate(const std::string& name, loom::SceneObject* parent, Look look) {
    // A template keeps its own appearance: `look` is applied only to the plain object, which is
    // also the way out when Instantiate gives null.
    if (!name.empty() && loom::Templates::IsRegistered(name))
        if (loom::SceneObject* made = loom::Templates::Instantiate(name, parent)) return made;
    loom::SceneObject* object = loom::SceneObject::Create(name.empty() ? "Object" : name, parent);
    look(*object);
    return object;
}

// Interface elements live in canvas space (screen pixels); the grid, the circle and the hint
// markers live in world space, seen through the main camera.
bool IsCanvasElement(const loom::SceneObject* object) {
    // The kind of transform decides, not the parent or the name; a null object counts as not on
    // the canvas.
    return object && dynamic_cast<const loom::RectTransform*>(&object->GetTransform()) != nullptr;
}

void DressWorldCoin(loom::SceneObject& object) {
    auto* disc = object.AddComponent<loom::ShapeRenderer>();
    disc->SetKind(loom::ShapeKind::Ellipse);
    disc->SetSize({0.55f, 0.55f});
    disc->SetColor(loom::Theme::Current().coin);
    disc->SetSortingLayer(45);
}

// The canvas counterpart of MakeFromTemplate with DressWorldCoin: the built-in coin is 90 by 90
// canvas units here, against 0.55 world units there.
loom::SceneObject* MakeCanvasCoin(const std::string& name, loom::SceneObject* parent) {
    if (!name.empty() && loom::Templates::IsRegistered(name))
        if (loom::SceneObject* made = loom::Templates::Instantiate(name, parent)) return made;
    loom::Image* coin = loom::Widgets::CreateShape(parent, name.empty() ? "FlyingCoin" : name, {90, 90},
                                                   loom::Theme::Current().coin, loom::ShapeKind::Ellipse);
    // The coin passes over buttons on its way and must not catch presses meant for them.
    coin->SetRaycastTarget(false);
    return &coin->Owner();
}

}  // namespace

// ---- Prices ---------------------------------------------------------------------------------------

int MainGameManager::HintPriceInCoins() {
    // The cast drops the fraction: a price of 25 at a factor of 0.5 gives 12.
    return static_cast<int>(static_cast<float>(StatePersister::HintPrice()) * Feedback().HintsPriceFactor());
}

int MainGameManager::SuperHintPricePerCell() {
    // The fraction is dropped per cell, before OpenSuperHints multiplies by the number of cells:
    // 25 at a factor of 0.5 gives 12, so three cells cost 36 and not 37.
    return static_cast<int>(static_cast<float>(StatePersister::HintSuperPrice()) * Feedback().SpecialHintsPriceFactor());
}

void MainGameManager::BindButtons() {
    PlayScreen* buttons = _buttonsManager.Get();
    if (!buttons) return;
    // The actions are stored by the play screen, so they hold a Handle instead of `this`. If the
    // manager is gone, the hint action still answers false, which keeps its caller from waiting
    // for a reply; the other two do nothing.
    loom::Handle<MainGameManager> self(this);
    buttons->BindPlayActions(
        [self] {
            if (MainGameManager* manager = self.Get()) manager->ShuffleBones();
        },
        [self](std::function<void(bool)> done) {
            if (MainGameManager* manager = self.Get()) manager->OpenHint(std::move(done));
            else if (done) done(false);
        },
        [self] {
            if (MainGameManager* manager = self.Get()) manager->OpenSuperHints();
        });
}

// ---- Hint -----------------------------------------------------------------------------------------

void MainGameManager::OpenHint(std::function<void(bool)> callback) {
    // Holds `callback` by reference, so it serves only the refusals made before this method
    // returns. The delayed success answer further down captures a copy.
    auto answer = [&callback](bool opened) {
        if (callback) callback(opened);
    };
    if (!_sp) ResolveServices();
    StatePersister* sp = _sp.Get();
    WordsViewController* grid = _wordsViewController.Get();
    if (!sp || !grid) {
        answer(false);
        return;
    }
    const float price = static_cast<float>(StatePersister::HintPrice()) * Feedback().HintsPriceFactor();
    // A free hint skips the price test. The refusal has to come before the grid is asked, because
    // that call already opens the letter.
    if (sp->Hints() <= 0 && price > static_cast<float>(sp->AllCoins())) {
        answer(false);
        return;
    }

    loom::Vec3 position;
    EmptyFrameUIController* cell = nullptr;
    int wordIndex = -1, charIndex = -1;
    // The two level kinds report the opened letter differently: a crossword gives its cell, a
    // daily level gives word and letter indices, from which the frame is looked up afterwards.
    const bool opened = _level.crossword ? grid->OpenCharByHintButtonPressedCrossword(position, cell)
                                         : grid->OpenCharByHintButtonPressedWords(position, wordIndex, charIndex, _hintFlyTime);
    // Nothing has been logged, counted or charged up to here, so a level with no letter left to
    // open costs the player nothing.
    if (!opened) {
        answer(false);
        return;
    }
    if (!_level.crossword) cell = grid->DailyFrame(wordIndex, charIndex);

    Feedback().LogHintUsed("hint", sp->CurrentLevel());
    sp->SetHintsUsed(sp->HintsUsed() + 1);
    // Exactly one of the two is charged: a stocked hint if there is one, otherwise coins.
    if (sp->Hints() > 0) {
        sp->SetHints(sp->Hints() - 1);
        if (_buttonsManager) _buttonsManager->UpdateHintsNumberAndCosts();
    } else {
        sp->SpendCoins(HintPriceInCoins());
    }

    if (UIPensilHint* pencil = _uiPensilHint.Get()) pencil->ApplyPensilHint(position, cell);
    else if (_level.crossword && cell) cell->OpenHint(_hintFlyTime);  // no pencil to write it: show it ourselves
    // With the default flight time of 0.5 s, the sound comes at 0.5 s and the callback gets true
    // at 1.0 s. Both waits start now and run side by side.
    StartRoutine(CallAfter(_hintFlyTime, [] { Feedback().PlayHintSound(); }));
    StartRoutine(CallAfter(_hintFlyTime + kHintCallbackPause, [callback] {
        if (callback) callback(true);
    }));

    // A bonus coin under the opened letter is paid out too. In a crossword it leaves at once and
    // flies for about _hintFlyTime; in a daily level it waits for _hintFlyTime and then flies for
    // about 0.8 s.
    if (_level.crossword) {
        if (cell && TakeCoinOf(cell->selfIndex, -1)) AnimateFlyingCoinsToUp(position, _hintFlyTime, 0, true);
    } else if (TakeCoinOf(wordIndex, charIndex)) {
        AnimateFlyingCoinsToUp(grid->GetCharPositionRegular(wordIndex, charIndex), kDailyHintCoinFlight, _hintFlyTime,
                               true);
    }
}

// The level model decides whether there is a coin, and the entry is erased before true is
// returned, so one entry pays once. With coins on letters 0 and 3 of daily word 2, TakeCoinOf(2,
// 3) leaves only letter 0 and returns true; the same call again returns false. In a crossword
// `letter` is ignored.
bool MainGameManager::TakeCoinOf(int cellOrWord, int letter) {
    WordsViewController* grid = _wordsViewController.Get();
    if (_level.crossword) {
        auto& coins = _level.crossCoinsPositions;
        auto it = std::find(coins.begin(), coins.end(), cellOrWord);
        if (cellOrWord < 0 || it == coins.end()) return false;
        coins.erase(it);
        // Hiding the coin is only the visible half: without a grid or frame the coin still counts
        // as taken and the caller still pays it.
        if (EmptyFrameUIController* frame = grid ? grid->CrossFrame(cellOrWord) : nullptr) frame->DisableCoin();
        return true;
    }
    auto it = _level.bonusCoinsWords.find(cellOrWord);
    if (it == _level.bonusCoinsWords.end()) return false;
    auto& letters = it->second;
    auto at = std::find(letters.begin(), letters.end(), letter);
    if (at == letters.end()) return false;
    // The word keeps its map entry even when its last coin letter goes; the search above then
    // finds nothing and returns false.
    letters.erase(at);
    if (EmptyFrameUIController* frame = grid ? grid->DailyFrame(cellOrWord, letter) : nullptr) frame->DisableCoin();
    return true;
}

// Unlike OpenHint, this has no substitute for a missing pencil: the cell is then left as it is.
void MainGameManager::PencilHintApply(loom::Vec3 charPos, EmptyFrameUIController* emptyFrame) {
    if (UIPensilHint* pencil = _uiPensilHint.Get()) pencil->ApplyPensilHint(charPos, emptyFrame);
}

// ---- Super hint -----------------------------------------------------------------------------------

void MainGameManager::OpenSuperHints() {
    if (!_sp) ResolveServices();
    StatePersister* sp = _sp.Get();
    WordsViewController* grid = _wordsViewController.Get();
    if (!sp || !grid) return;
    // The picked cells in the order the grid opens them: (crossword cell or daily word, letter).
    std::vector<std::pair<int, int>> checked;
    // Crossword picks are stored with letter -1, the form TakeCoinOf expects for a cell.
    if (_level.crossword) {
        for (int cell = 0; cell < WordsViewController::kGridCells; ++cell)
            if (const EmptyFrameUIController* frame = grid->CrossFrame(cell); frame && frame->CheckedForHint())
                checked.emplace_back(cell, -1);
    } else {
        for (std::size_t w = 0; w < _level.wordsOnLevel.size(); ++w)
            for (std::size_t c = 0; c < WordText::Length(_level.wordsOnLevel[w]); ++c)
                if (const EmptyFrameUIController* frame = grid->DailyFrame(static_cast<int>(w), static_cast<int>(c));
                    frame && frame->CheckedForHint())
                    checked.emplace_back(static_cast<int>(w), static_cast<int>(c));
    }
    // The returned positions drive the rest: flights, sounds and price all follow their number.
    // cells[i] is matched with checked[i] by index, which is only meaningful while both lists have
    // the same length; if they differ, no coin is taken, since it could belong to another cell.
    const std::vector<loom::Vec3> cells = _level.crossword
                                              ? grid->OpenCharBySuperHintButtonPressedCrossword(_hintFlyTime, kSuperHintStep)
                                              : grid->OpenCharBySuperHintButtonPressedWord(_hintFlyTime, kSuperHintStep);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Three cells at the default 0.5 s flight: the markers leave at 0, 0.1 and 0.2 s, and the
        // sounds follow at 0.5, 0.6 and 0.7 s. A cell's coin starts together with its sound.
        const float offset = static_cast<float>(i) * kSuperHintStep;
        Feedback().LogHintUsed("special_hint", sp->CurrentLevel());
        AnimateHintFly(cells[i], offset);
        StartRoutine(CallAfter(offset + _hintFlyTime, [] { Feedback().PlayHintSound(); }));
        // A shown letter hides its coin: that coin is paid out now, as a hint's is, so that it is
        // neither lost nor paid twice once the level is resumed with its hinted cells.
        if (cells.size() == checked.size() && TakeCoinOf(checked[i].first, checked[i].second))
            AnimateFlyingCoinsToUp(cells[i], _hintFlyTime, offset + _hintFlyTime, true);
    }
    sp->SetSuperHintsUsed(sp->SuperHintsUsed() + 1);

    const int picked = static_cast<int>(cells.size());
    // Special hints cover as many cells as they can and coins the rest: 5 cells with 2 in stock
    // take 2 from stock and leave 3 to pay. The clamp makes a negative stock count as zero.
    const int fromStock = std::clamp(std::min(sp->SpecialHints(), picked), 0, picked);
    sp->SetSpecialHints(sp->SpecialHints() - fromStock);
    if (const int paid = picked - fromStock; paid > 0) {
        // Multiplied as long long and capped at the largest int, so a high price times many cells
        // cannot overflow into a negative cost.
        const long long cost = static_cast<long long>(SuperHintPricePerCell()) * paid;
        sp->SpendCoins(static_cast<int>(std::min<long long>(cost, std::numeric_limits<int>::max())));
    }
    // Comes after both charges, so that the buttons are refreshed from the new stock and balance.
    if (_buttonsManager) _buttonsManager->UpdateHintsNumberAndCosts();
    if (SuperHintPopupController* picker = _superHintPopup.Get()) picker->Hide();
}

void MainGameManager::AnimateHintFly(loom::Vec3 charPos, float delay) {
    // The marker flies in world space, where the cells are; buttons on the canvas are brought there.
    const loom::Camera* camera = _mainCamera.Get();
    // Yields a button's position in the cell's depth plane, because every point takes z from
    // charPos. Only canvas elements go through the camera; a missing button gives the fallback, so
    // without a super-hint button the marker starts at the cell itself.
    auto inWorld = [camera, charPos](const loom::Handle<loom::SceneObject>& object, loom::Vec3 fallback) {
        const loom::SceneObject* o = object.Get();
        if (!o) return fallback;
        loom::Vec3 p = o->GetTransform().Position();
        if (camera && IsCanvasElement(o)) p = camera->ScreenToWorldPoint(p);
        return loom::Vec3{p.x, p.y, charPos.z};
    };
    const loom::Vec3 start = inWorld(_superHintButton, charPos);
    const loom::Vec3 hint = inWorld(_hintButton, start);
    // The path bends by way of the midpoint between the hint button and the cell: button x 2 and
    // cell x 4 give 3. The random swing, up to 100 canvas units to either side, is then added in
    // world units, so markers of one super hint need not share a curve.
    loom::Vec3 middle{(hint.x + charPos.x) / 2, (hint.y + charPos.y) / 2, (hint.z + charPos.z) / 2};
    middle.x += static_cast<float>(loom::Random::Range(-kSuperHintSwing, kSuperHintSwing)) /
                WordsViewController::kCanvasUnitsPerWorld;
    // A canvas parent is turned down because the path is in world coordinates; the marker then
    // hangs under the manager's own object.
    loom::SceneObject* parent = _mainCanvasTr && !IsCanvasElement(_mainCanvasTr.Get()) ? _mainCanvasTr.Get() : &Owner();
    loom::SceneObject* object = MakeFromTemplate(_uiSuperHint, parent, [](loom::SceneObject&) {});
    // The object may come from a template without the component or be a bare one, so it is added
    // where missing before the flight is started.
    UISuperHint* marker = object->GetComponent<UISuperHint>();
    if (!marker) marker = object->AddComponent<UISuperHint>();
    marker->FlyHint({start, middle, charPos}, _hintFlyTime, delay);
}

// ---- Shuffle --------------------------------------------------------------------------------------

void MainGameManager::ShuffleBones(std::vector<loom::Vec3>& positions) {
    // The early returns are what lets the loop below end: with fewer than two distinct positions,
    // no pass could ever produce a different order.
    const int n = static_cast<int>(positions.size());
    if (n < 2) return;
    auto same = [](loom::Vec3 a, loom::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // All alike: no pass could ever move anything.
    if (std::all_of(positions.begin(), positions.end(), [&](loom::Vec3 p) { return same(p, positions.front()); }))
        return;
    // Passes until the order differs from the one it had: swaps of a pass may undo each other.
    const std::vector<loom::Vec3> before = positions;
    do {
        // With two positions A and B a pass is the single step i = 1: k = 0 swaps them and the
        // loop ends, while k = 1 swaps B with itself and another pass follows. Positions are
        // compared by value, so trading two equal ones does not count as a change.
        for (int i = n - 1; i >= 1; --i) {
            const int k = loom::Random::Range(0, n);
            std::swap(positions[static_cast<std::size_t>(i)], positions[static_cast<std::size_t>(k)]);
        }
    } while (std::equal(positions.begin(), positions.end(), before.begin(), same));
}

void MainGameManager::ShuffleBones() {
    // A second shuffle during the moves would read positions in mid-flight and make them the new
    // resting places.
    if (_shuffling) return;
    _shuffling = true;
    std::vector<loom::Vec3> places;
    places.reserve(_bonesOnGamefield.size());
    for (const auto& bone : _bonesOnGamefield) places.push_back(bone ? bone->GetTransform().LocalPosition() : loom::Vec3{});
    ShuffleBones(places);
    // Only the places are permuted: _bonesOnGamefield keeps its order, and bone i moves to
    // places[i]. These are local positions, hence LocalMove.
    for (std::size_t i = 0; i < _bonesOnGamefield.size(); ++i) {
        BoneController* bone = _bonesOnGamefield[i].Get();
        if (!bone) continue;
        loom::Transform* transform = &bone->GetTransform();
        loom::Handle<BoneController> handle(bone);
        loom::Tw::LocalMove(transform, places[i], _shuffleTime)
            .SetEase(loom::Ease::Linear)
            .SetTarget(transform, [handle] { return static_cast<bool>(handle); });
    }
    // With the defaults this runs after 0.5 + 0.1 = 0.6 s. The flag is cleared first, then the
    // tutorial is checked with the bones at their new places, whose local positions HandPath
    // reads.
    StartRoutine(CallAfter(_shuffleTime + kShuffleSettle, [this] {
        _shuffling = false;
        CheckTutorialState(false);
    }));
}

// ---- Coins to the counter -------------------------------------------------------------------------

void MainGameManager::AnimateFlyingCoinsToUp(loom::Vec3 startPosition, float timeToFly, float delay,
                                             bool fromWorldCoords) {
    AnimateFlyingCoinsToUp(std::vector<loom::Vec3>{startPosition}, timeToFly, delay, fromWorldCoords);
}

void MainGameManager::AnimateFlyingCoinsToUp(const std::vector<loom::Vec3>& startPositions, float timeToFly,
                                             float delay, bool fromWorldCoords) {
    if (startPositions.empty()) return;
    loom::Handle<MainGameManager> self(this);
    // Everything it needs is captured by value, since it may run after `delay`. Parent, camera and
    // target are looked up at launch and not at the call, so a delayed coin heads for where the
    // icon is by then.
    auto launch = [self, startPositions, timeToFly, fromWorldCoords] {
        MainGameManager* manager = self.Get();
        if (!manager) return;
        loom::SceneObject* parent = manager->_mainCanvasTr ? manager->_mainCanvasTr.Get() : &manager->Owner();
        const bool onCanvas = IsCanvasElement(parent);
        const loom::Camera* camera = manager->_mainCamera.Get();
        loom::SceneObject* icon = manager->_upperCoin.Get();
        // The target is the coin icon if bound, else the icon of the current CoinCounter, else the
        // manager's own position.
        loom::Vec3 target = manager->Owner().GetTransform().Position();
        if (icon) {
            target = icon->GetTransform().Position();
        } else if (CoinCounter* block = CoinCounter::instance.Get(); block && block->CoinIcon()) {
            target = block->CoinIcon()->Position();
        }
        // Start and target must end up in the parent's space, or the coin would fly between pixels
        // and world units. The camera converts the target only when the two spaces differ; without
        // a bound icon, the target is taken to be in the parent's space already.
        const bool targetOnCanvas = icon ? IsCanvasElement(icon) : onCanvas;
        if (camera && targetOnCanvas && !onCanvas) target = camera->ScreenToWorldPoint(target);
        if (camera && !targetOnCanvas && onCanvas) target = camera->WorldToScreenPoint(target);
        for (loom::Vec3 start : startPositions) {
            // Starts that are not world coordinates are used as they stand, as are all starts when
            // the parent itself is in the world.
            if (fromWorldCoords && onCanvas && camera) start = camera->WorldToScreenPoint(start);
            loom::SceneObject* coin = onCanvas ? MakeCanvasCoin(manager->_flyingCoin, parent)
                                               : MakeFromTemplate(manager->_flyingCoin, parent, DressWorldCoin);
            loom::Transform& transform = coin->GetTransform();
            transform.SetPosition({start.x, start.y, onCanvas ? 0.0f : start.z});
            transform.SetLocalScale({1, 1, 1});
            manager->_flyingCoins.emplace_back(coin);
            // Each flight is up to a third shorter or longer, so coins launched together land one
            // after another: 0.5 s becomes roughly 0.33 to 0.67 s.
            const float spread = timeToFly / 3.0f;
            const float flight = timeToFly + loom::Random::Range(-spread, spread);
            loom::Handle<loom::SceneObject> coinHandle(coin);
            // The coin keeps its own z and moves only in x and y towards the target.
            loom::Tw::Move(&transform, {target.x, target.y, transform.Position().z}, flight)
                .SetEase(loom::Ease::InSine)
                .SetTarget(&transform, [coinHandle] { return static_cast<bool>(coinHandle); })
                .OnComplete([self, coinHandle] {
                    MainGameManager* arrivedAt = self.Get();
                    loom::SceneObject* arrived = coinHandle.Get();
                    if (arrivedAt && arrived) arrivedAt->AddCoinByExtraWordChar(arrived);
                });
        }
    };
    // A waiting launch is tied to the manager's object. Without a delay the coins exist as soon as
    // this method returns.
    if (delay > 0) loom::Tw::BelongTo(loom::Tweens::DelayedCall(delay, launch), &Owner());
    else launch();
}

std::size_t MainGameManager::CoinsInFlight() const {
    // Counts live handles only: an entry whose coin was destroyed elsewhere stays in the list
    // until the next landing clears it out.
    return static_cast<std::size_t>(std::count_if(_flyingCoins.begin(), _flyingCoins.end(),
                                                  [](const auto& coin) { return static_cast<bool>(coin); }));
}

void MainGameManager::AddCoinByExtraWordChar(loom::SceneObject* coin) {
    if (coin) {
        // Drops the landed coin and, in the same sweep, entries whose object no longer exists.
        _flyingCoins.erase(std::remove_if(_flyingCoins.begin(), _flyingCoins.end(),
                                          [coin](const auto& h) { return !h || h.Get() == coin; }),
                           _flyingCoins.end());
        coin->SetActive(false);
        loom::Destroy(coin);
    }
    // Without the saved state the coin still disappears, but nothing is credited and the icon does
    // not react.
    if (!_sp) return;
    _sp->AddCoins(1);
    if (loom::SceneObject* icon = _upperCoin.Get()) {
        loom::Transform* transform = &icon->GetTransform();
        // Coins can land within the 0.2 s of the previous bump. Killing that tween lets each
        // landing start again from 1.1, with no two tweens pulling on one scale.
        loom::Tweens::KillTweensOf(transform);
        transform->SetLocalScale({1.1f, 1.1f, 1.1f});
        loom::Handle<loom::SceneObject> iconHandle(icon);
        loom::Tw::Scale(transform, 1.0f, 0.2f).SetTarget(transform, [iconHandle] { return static_cast<bool>(iconHandle); });
    }
    Feedback().PlayCoinDropSound();
}

// ---- Extra-words box ------------------------------------------------------------------------------

void MainGameManager::AnimateFlyingCoinsToExtrabox(loom::Vec3 startWorldPos) {
    Toolbox* toolbox = Toolbox::Instance();
    CoinCounter* block = toolbox ? toolbox->coinsBlockUIController.Get() : nullptr;
    // The toolbox's counter comes first, then the current instance. The counter runs the flight,
    // so with neither there is no coin and no button pulse.
    if (!block) block = CoinCounter::instance.Get();
    if (!block) return;
    loom::Vec3 from = startWorldPos;
    // The start arrives in world space and is turned into screen pixels here; the button's
    // position is passed on unchanged.
    if (const loom::Camera* camera = _mainCamera.Get()) from = camera->WorldToScreenPoint(startWorldPos);
    const loom::Vec3 to = WorldPosition(_extraButtonTransform, startWorldPos);
    loom::Handle<MainGameManager> self(this);
    block->AnimateExtraWord(from, to, [self] {
        MainGameManager* manager = self.Get();
        if (!manager) return;
        manager->AnimateExtraButton();
        // The single pulse takes 0.1 + 0.4 = 0.5 s, so after 1 s it has finished and a possible
        // endless pulse does not compete with it for the button's scale.
        manager->StartRoutine(manager->CallAfter(1.0f, [self] {
            if (MainGameManager* m = self.Get()) m->CheckIfNeedToAnimateFullExtraButton();
        }));
    });
}

void MainGameManager::AnimateExtraWord() {
    AnimateFlyingCoinsToExtrabox(WorldPosition(_centralBone, GetTransform().Position()));
}

void MainGameManager::AnimateExtraButton() {
    loom::SceneObject* button = _extraButtonTransform.Get();
    if (!button) return;
    loom::Transform* transform = &button->GetTransform();
    auto& pulse = loom::Tweens::NewSequence();
    pulse.Append(loom::Tw::Scale(transform, 0.9f, 0.1f))
        .Append(loom::Tw::Scale(transform, 1.0f, 0.4f).SetEase(loom::Ease::OutElastic));
    loom::Tw::BelongTo(pulse, button);
}

void MainGameManager::CheckIfNeedToAnimateFullExtraButton() {
    loom::SceneObject* button = _extraButtonTransform.Get();
    // Always stops the old pulse before deciding on a new one, so repeated calls never stack
    // pulses. Killing it can leave the button between two sizes, hence the reset to 1.
    if (_fullExtraButtonAnimation) {
        _fullExtraButtonAnimation->Kill();
        _fullExtraButtonAnimation.reset();
        if (button) button->GetTransform().SetLocalScale({1, 1, 1});
    }
    if (!_sp) return;
    loom::SceneObject* badge = _extraButtonInfoImage.Get();
    // A box counts as full from the maximum upwards; anything below hides the badge and leaves the
    // pulse stopped.
    if (_sp->ExtraboxCoins() < StatePersister::MaxCoinsInExtrabox()) {
        if (badge) badge->SetActive(false);
        return;
    }
    if (badge) badge->SetActive(true);
    if (!button) return;
    loom::Transform* transform = &button->GetTransform();
    const loom::Vec3 big{1.1f, 1.1f, 1};
    const loom::Vec3 rest{1, 1, 1};
    auto& pulse = loom::Tweens::NewSequence();
    // Two quick beats of 0.3 s each, then 5 s of rest: one round lasts 5.6 s and repeats until the
    // pulse is killed.
    pulse.Append(loom::Tw::Scale(transform, big, 0.1f))
        .Append(loom::Tw::Scale(transform, rest, 0.2f))
        .Append(loom::Tw::Scale(transform, big, 0.1f))
        .Append(loom::Tw::Scale(transform, rest, 0.2f))
        .AppendInterval(5);
    pulse.SetLoops(-1);
    loom::Tw::BelongTo(pulse, button);
    // Kept so that the next check can stop the loop and FullExtraButtonPulsing can report it.
    _fullExtraButtonAnimation = pulse.Ref();
}

// Affects appearance and sound only: the saved number of coins in the box is not changed here.
void MainGameManager::AddCoinToExtrabox(loom::SceneObject* coin) {
    if (coin) loom::Destroy(coin);
    if (loom::SceneObject* button = _extraButtonTransform.Get()) {
        loom::Transform* transform = &button->GetTransform();
        loom::Tweens::KillTweensOf(transform);
        transform->SetLocalScale({1.1f, 1.1f, 1.1f});
        loom::Tw::Scale(transform, 1.0f, 0.2f);
    }
    Feedback().PlayCoinDropSound();
}

// ---- Debug operations -----------------------------------------------------------------------------

void MainGameManager::AddCoins() {
    if (!_sp) return;
    _sp->AddCoins(1000);
}

void MainGameManager::AddHints() {
    if (!_sp) return;
    _sp->SetHints(_sp->Hints() + 1);
    if (_buttonsManager) _buttonsManager->UpdateHintsNumberAndCosts();
}

void MainGameManager::AddSpecialHints() {
    if (!_sp) return;
    _sp->SetSpecialHints(_sp->SpecialHints() + 1);
    if (_buttonsManager) _buttonsManager->UpdateHintsNumberAndCosts();
}

void MainGameManager::AddExtraWords() {
    if (!_sp) return;
    _sp->SetExtraboxCoins(_sp->ExtraboxCoins() + 10);
    // Ten more coins may have filled the box, so badge and pulse are decided anew.
    CheckIfNeedToAnimateFullExtraButton();
    loom::Log::Debug("MGM debug: Extrawords: " + std::to_string(_sp->ExtraboxCoins()));
}

void MainGameManager::AddGamesToChest() {
    if (!_sp) return;
    // Sets the count to one game short of a full chest, whatever it was before.
    _sp->SetGamesToChest(StatePersister::GamesToFillChest() - 1);
    loom::Log::Debug("MGM debug: Games in chest: " + std::to_string(_sp->GamesToChest()));
}

void MainGameManager::LowTimeScale() {
    // Applies to the whole engine, not just this screen, and stays until the scale is set again,
    // for example by NormalTimeScale.
    loom::Time::SetTimeScale(0.2f);
    loom::Log::Debug("MGM debug: Timescale : " + std::to_string(loom::Time::TimeScale()));
}

void MainGameManager::NormalTimeScale() {
    loom::Time::SetTimeScale(1);
    loom::Log::Debug("MGM debug: Timescale : " + std::to_string(loom::Time::TimeScale()));
}

// Goes straight to the win sequence, without opening or checking any word.
void MainGameManager::SolveLevel() { LevelSolvedActions(false); }

void MainGameManager::OpenComponentsAndJumpToLevel() {
    if (!_sp) return;
    _sp->SetTutorialFinished(true);
    if (KitchenManager* kitchen = _km.Get()) {
        for (int level : {4, 11}) {
            // A level without a component keyword is passed over.
            if (const auto keyword = kitchen->GetComponentKeywordForLevel(level)) {
                KitchenManager::Picture picture = KitchenManager::kNoPicture;
                kitchen->OpenComponentByKeyword(*keyword, picture);
            }
        }
    }
    StopAnimateWithHand();
    // Set before the win sequence starts, so that it runs with 14 as the current level.
    _sp->SetCurrentLevel(14);
    LevelSolvedActions(false);
}

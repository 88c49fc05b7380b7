#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "screens/daily/DailyTableElementController.h"

namespace loom {
class Animator;
class RectTransform;
class Text;
}  // namespace loom
class StatePersister;

// The Daily page of the start scene: ten day cells (one block of ten days), a header with the day
// number and the countdown, and, while today's puzzle is solved, a line naming tomorrow's bonus. The
// start scene decides canPlay, refreshes the cells and drives the header once per second.
class DailyViewController : public loom::Component {
public:
    using ElementState = DailyTableElementController::DailyElementState;
    static constexpr int kBlockSize = 10;
    static constexpr const char* kBonusParameter = "DAILYBONUS";

    std::vector<loom::Handle<DailyTableElementController>> _dailyTableElementControllers;
    loom::Handle<loom::Text> _cantPlayText;
    std::string _cantPlayTerm = "UI/ComeBackTomorrow";  // carries the {[DAILYBONUS]} parameter
    loom::Handle<loom::Text> _dayNumberAndTimeCouter;
    loom::Handle<loom::RectTransform> _table;
    loom::Handle<loom::Animator> animator;
    // Today's daily puzzle is open to play (set by the start scene before each refresh).
    bool canPlay = false;

    // The state of cell `index` of the block that holds day `today` (0-based days).
    static ElementState CellState(int index, int today, bool canPlay);
    // The 0-based day shown by cell `index` of the block that holds day `today`.
    static int CellDay(int index, int today) { return today - today % kBlockSize + index; }

    void UpdateCells();
    void UpdatePlayButtonState();
    void UpdateDateNumberAndTimer(int seconds);
    void UpdateColors();

    const std::string& HeaderText() const { return header_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void UpdateCantPlayText();
    int Today() const;

    StatePersister* _sp = nullptr;
    bool subscribed_ = false;
    std::string header_;
};

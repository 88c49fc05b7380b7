#pragma once

#include "core/system/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class StatePersister;

// Price bonuses of hints and super hints: a stored factor that applies for a stored duration counted
// from a named timestamp of the game clock. The game starts no bonus itself, so both factors are 1
// unless the store holds a running one. A scene component that writes itself into
// Toolbox::specialOfferManager when created. Main thread only.
class SpecialOfferManager : public loom::Component {
public:
    // Stored in the enciphering store; each setter writes its key (no flush).
    float HintsPriceFactor() const;  // "SOHintsPriceFactor", 1 when absent
    void SetHintsPriceFactor(float value);
    float SpecialHintsPriceFactor() const;  // "SOSpecialHintsPriceFactor", 1 when absent
    void SetSpecialHintsPriceFactor(float value);
    int HintsPriceNewFactorTime() const;  // "SOHintsPriceNewFactorTime", seconds, 0 when absent
    void SetHintsPriceNewFactorTime(int value);
    int SpecialHintsPriceNewFactorTime() const;  // "SOSpecialHintsPriceNewFactorTime"
    void SetSpecialHintsPriceNewFactorTime(int value);

    // HintsPriceFactor while the hint bonus runs (seconds left of its duration above 0), else 1.
    float GetBonusHintsPriceFactor() const;
    float GetBonusSpecialHintsPriceFactor() const;

    static inline Modules::General::Event<void()> onBonusStatusChanged;
    static void NotifyBonusStatusChanged();

protected:
    void Awake() override;
    void Start() override;

private:
    static float FactorWhileRunning(int duration, const char* timestamp, float factor);

    loom::Handle<StatePersister> _sp;
};

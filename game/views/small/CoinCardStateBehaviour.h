#pragma once

#include "engine/anim/Animator.h"

// Attached to a state of the daily bonus cards' animator: once the cards have made their first pass,
// the card whose number came up marks the animation "Ended".
class CoinCardStateBehaviour : public loom::StateBehaviour {
public:
    explicit CoinCardStateBehaviour(int selfNumber = 0) : _selfNumber(selfNumber) {}

    int _selfNumber = 0;  // the card's number

    void OnStateUpdate(loom::Animator& animator) override;
};

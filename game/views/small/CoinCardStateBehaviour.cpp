/*
 * Sets "Ended" when "FirstPass" is false and "Number" equals this card's number.
 */
#include "game/views/small/CoinCardStateBehaviour.h"

void CoinCardStateBehaviour::OnStateUpdate(loom::Animator& animator) {
    if (!animator.GetBool("FirstPass") && animator.GetInteger("Number") == _selfNumber) animator.SetBool("Ended", true);
}

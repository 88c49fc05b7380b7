/*
 * Passes a component button's press on to the page with its componentIndex, and switches the
 * button from its unfound look to its found one. InitWithPics has to run before OpenComponent,
 * because OpenComponent shows whatever _openedSprite holds at that moment. The handles are tested
 * on use, so a part that is gone is skipped.
 */
#include "screens/kitchen/DishComponentController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/services/SoundManager.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/kit/PopupKit.h"
#include "screens/kitchen/KitchenViewController.h"

void DishComponentController::OnPress() {
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayButtonSound();
    if (KitchenViewController* page = kitchenViewController.Get()) page->ComponentButtonPressed(componentIndex);
}

void DishComponentController::InitWithPics(loom::SpritePtr emptyPic, loom::SpritePtr fullPic, int level) {
    if (loom::Image* pic = _pic.Get()) pic->SetSprite(std::move(emptyPic));
    _openedSprite = std::move(fullPic);
    _levelWithWord = level;
}

void DishComponentController::OpenComponent() {
    if (loom::Image* pic = _pic.Get()) {
        // Passed without a move, so _openedSprite keeps the picture and a repeated call shows it
        // again.
        pic->SetSprite(_openedSprite);
        pic->SetColor(loom::Color::White());  // the found picture in its own colours, in both looks
    }
    RemoveKlichnik();
    if (UIButton* button = _button.Get()) button->SetInteractable(false);
    opened = true;
}

void DishComponentController::RemoveKlichnik() {
    if (loom::SceneObject* badge = _infoPic.Get()) badge->SetActive(false);
}

bool DishComponentController::BadgeShown() const {
    const loom::SceneObject* badge = _infoPic.Get();
    return badge && badge->ActiveSelf();
}

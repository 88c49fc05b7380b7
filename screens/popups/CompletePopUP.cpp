/*
 * Builds a level-complete card and fills its texts when it is shown. Create returns the popup
 * inactive with empty labels; activating it runs OnEnable, which stores the current level as a
 * parameter and then rewrites the localised texts, so each showing has the level of that moment.
 * The parameter has to be set first, since Localize reads the parameters as they stand. The share
 * reward is written separately, in Start.
 */
#include "screens/popups/CompletePopUP.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/TextCase.h"
#include "game/state/StatePersister.h"
#include "game/views/kit/PopupColors.h"
#include "game/views/kit/PopupKit.h"
#include "game/views/small/NodeScaleOpenScript.h"
#include "game/views/small/WinPartsPool.h"

void LocalizeParams::Localize() const {
    for (const Entry& e : texts) {
        loom::Text* text = e.text.Get();
        // An entry whose text no longer exists is passed over, and the others are still written.
        if (!text) continue;
        std::string value = Localization::ApplyParameters(Localization::GetTranslation(e.term), parameters);
        // Capitals come after the parameters are filled in: the placeholder names must still match
        // during the replacement, and inserted values are capitalised as well. The language is
        // passed because case rules differ, as with the Turkish dotted i.
        if (e.upperCase) value = TextCase::ToUpper(value, StatePersister::PlayerLanguage());
        text->SetText(std::move(value));
    }
}

CompletePopUP* CompletePopUP::Create(loom::SceneObject* parent) {
    const loom::Palette& palette = PopupColors::Shown();
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "CompletePopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Stays inactive during the build, so OnEnable cannot run before lpManager has its entries.
    root->SetActive(false);
    PopupKit::Cover(root);
    WinPartsPool::Create(root, 36);
    loom::Image* panel = PopupKit::Card(root, "Card", {800, 620});
    // Card returns the panel image, whose parent is the card object. Texts and coin go under that
    // parent, beside the panel, so the opening script added to it covers them all.
    loom::SceneObject* card = panel->Owner().Parent();
    card->AddComponent<NodeScaleOpenScript>();
    loom::Text* title = loom::Widgets::CreateText(card, "Title", "", loom::Theme::kTextDisplay, {720, 150}, palette.foreground,
                                                  loom::TextAnchor::MiddleCenter, true);
    title->SetAutoSize(true, 40);
    title->Rect()->SetAnchoredPosition({0, 170});
    loom::Text* done = loom::Widgets::CreateText(card, "Completed", "", loom::Theme::kTextTitle, {720, 100}, palette.muted,
                                                 loom::TextAnchor::MiddleCenter, true);
    done->Rect()->SetAnchoredPosition({0, 50});
    loom::Image* coin = PopupKit::CoinIcon(card, "Coin", 110);
    coin->Rect()->SetAnchoredPosition({90, -140});
    loom::Text* coins = loom::Widgets::CreateText(card, "ShareCoins", "", loom::Theme::kTextDisplay, {260, 130}, palette.foreground,
                                                  loom::TextAnchor::MiddleRight, true);
    coins->Rect()->SetAnchoredPosition({-70, -140});
    auto* colors = root->AddComponent<PopupColors>();
    colors->surfaces = {panel};
    colors->foregrounds = {title, coins};
    colors->muted = {done};
    auto* popup = root->AddComponent<CompletePopUP>();
    popup->lpManager.texts.push_back({title, "UI/LevelIndex", true});
    popup->lpManager.texts.push_back({done, "UI/Completed", false});
    popup->shareCoinsText = coins;
    return popup;
}

void CompletePopUP::Start() {
    if (loom::Text* text = shareCoinsText.Get()) text->SetText(std::to_string(StatePersister::ShareReward()));
}

void CompletePopUP::OnEnable() {
    const StatePersister* sp = PopupKit::Sp();
    // Without a persister the level falls back to 0.
    lpManager.SetParameterValue("LVLNUM", std::to_string(sp ? sp->CurrentLevel() : 0));
    lpManager.Localize();
}

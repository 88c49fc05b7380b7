/*
 * Builds the home page of the start scene: the logo in a light and a dark version, a ring of
 * letters and the two legal links, plus the page's tab label and icon. Colours are taken from the
 * palette once, at build time; the coloured parts are also handed to the colour scheme changer,
 * which therefore must not be null. Touches on the logo and the links go to the scene's manager
 * through handles, so a missing manager just leaves them without effect.
 */
#include "screens/start/HomeStartPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/content/WordText.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/views/ColorManager.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/start/StartLogoTiles.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartSceneButtonManager.h"

namespace {

using loom::Color;
using loom::Image;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::TextAnchor;
namespace W = loom::Widgets;

constexpr const char* kTitle = "TAVOLIN";

// A row of letter tiles spelling the game's name: dark tiles with light letters (the light look's logo)
// or the reverse.
SceneObject* Logo(SceneObject* parent, const std::string& name, Color tile, Color letter, float y) {
    const std::string title = kTitle;
    const float size = 118, gap = 12;
    // A tile and its gap take 130 units, and the last gap is dropped: seven letters give 7 * 130 -
    // 12 = 898, which fits the 960 wide holder. The tile centres then run from -390 to 390, evenly
    // about the middle.
    const float width = static_cast<float>(title.size()) * (size + gap) - gap;
    SceneObject* logo = W::CreateElement(parent, name, {width, size + 40}, {0, y});
    // Goes byte by byte, so the title must consist of single-byte characters. Even tiles sit 10
    // higher and odd ones 10 lower; the 40 added to the row's height leaves room for that.
    for (std::size_t i = 0; i < title.size(); ++i) {
        const float x = -width / 2 + size / 2 + static_cast<float>(i) * (size + gap);
        const float lift = (i % 2 == 0) ? 10.0f : -10.0f;
        Image* t = W::CreateShape(logo, fmt::format("Tile{}", title[i]), {size, size}, tile, ShapeKind::RoundedRectangle, 28);
        t->Rect()->SetAnchoredPosition({x, lift});
        t->SetRaycastTarget(false);
        Text* l = W::CreateText(&t->Owner(), "Letter", std::string(1, title[i]), 76, {size, size}, letter,
                                TextAnchor::MiddleCenter, true);
        l->Rect()->Stretch();
        l->SetRaycastTarget(false);
    }
    return logo;
}

// The game's letter circle at rest, as a promise of play.
void LetterRing(SceneObject* parent, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    SceneObject* ring = W::CreateElement(parent, "LetterRing", {560, 560}, {0, 30});
    // The word for words in the player's language, a letter a bone; the bones shrink to keep apart.
    const std::u32string letters = WordText::Decode(Localization::GetTranslation("UI/HomeRingWord"));
    const float radius = 175;
    // At least 1, so an empty translation does not divide by zero below; the ring then has its
    // halo and no bones.
    const float count = static_cast<float>(std::max<std::size_t>(letters.size(), 1));
    // The bones share 85% of the circle's length, about 935 units, and the rest is space between
    // them. Up to six letters keep the full 150; seven get about 134 each.
    const float boneSize = std::min(150.0f, 0.85f * 6.2831853f * radius / count);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // The first letter stands at the top (a quarter turn) and the others follow
        // counter-clockwise: with four letters the second lands at (-175, 0), on the left.
        const float angle = 1.5707963f + static_cast<float>(i) * 6.2831853f / count;
        std::string text;
        WordText::AppendUtf8(text, letters[i]);
        Image* bone = W::CreateShape(ring, fmt::format("Bone{}", i), {boneSize, boneSize}, palette.darkColor, ShapeKind::Ellipse);
        bone->Rect()->SetAnchoredPosition({radius * std::cos(angle), radius * std::sin(angle)});
        bone->SetRaycastTarget(false);
        // The letter shrinks with its bone: 84 at the full 150, about 75 on a bone of 134.
        Text* letter = W::CreateText(&bone->Owner(), "Letter", text, 84 * boneSize / 150, {boneSize, boneSize},
                                     palette.lightColor, TextAnchor::MiddleCenter, true);
        letter->Rect()->Stretch();
        letter->SetRaycastTarget(false);
        colors->_imagesToBeBlack.push_back(bone);
        colors->_textsToBeWhite.push_back(letter);
    }
    Image* halo = W::CreateShape(ring, "Halo", {560, 560}, palette.darkColor, ShapeKind::Ellipse, 0, 8);
    halo->SetRaycastTarget(false);
    // Created last but moved to the first place among its siblings, so the bones are drawn over
    // it.
    halo->Owner().SetSiblingIndex(0);
    colors->_imagesToBeBlack.push_back(halo);
}

}  // namespace

std::string HomeStartPage::TabLabel() const { return LocalizedTerms::UI::Home(); }

loom::Image* HomeStartPage::DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) {
    using StartPageKit::IconPart;
    Image* roof = IconPart(holder, "Roof", {58, 58}, {0, 14}, ShapeKind::RoundedRectangle, 8, ink, colors);
    // Turned by 45 degrees, the square becomes a diamond about 82 wide, a little wider than the
    // body. The body is created afterwards and covers its lower corner, which leaves a gable.
    roof->GetTransform().SetLocalRotationZ(45);
    return IconPart(holder, "Body", {64, 50}, {0, -18}, ShapeKind::RoundedRectangle, 8, ink, colors);
}

void HomeStartPage::TabPressed(StartSceneButtonManager& manager) { manager.HomeButtonPressed(); }

loom::Animator* HomeStartPage::Build(const StartPageContext& context) {
    const auto palette = ColorManager::Palette();
    SceneObject* content = context.content;
    StartSceneColorSchemeChanger* colors = context.colors;
    // The logos in both looks under one holder that the start routine activates once the first page
    // shows; three taps on it open the debug panel in a debug build.
    SceneObject* logo = W::CreateElement(content, "Logo", {960, 160}, {0, 500});
    logo->SetActive(false);
    // Fully transparent: it draws nothing but gives the holder a surface that touches can hit.
    logo->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* logoScript = logo->AddComponent<StartLogoTiles>();
    logoScript->TripleTouch().Add([h = loom::Handle<StartSceneButtonManager>(context.manager)] {
        if (StartSceneButtonManager* m = h.Get()) m->OnTrippleTouchDetected();
    });
    if (context.manager) context.manager->_logo = logo;
    // The two logos lie in the same place with the palette's two colours swapped, and just one is
    // active at a time. The light look is the starting state.
    SceneObject* lightLogo = Logo(logo, "LogoLight", palette.darkColor, palette.lightColor, 0);
    SceneObject* darkLogo = Logo(logo, "LogoDark", palette.lightColor, palette.darkColor, 0);
    darkLogo->SetActive(false);
    colors->_lightLogo = lightLogo;
    colors->_darkLogo = darkLogo;
    LetterRing(content, colors);
    const std::string linksText = "<link=\"policy\">" + LocalizedTerms::UI::Privacy() + "</link>   \xC2\xB7   <link=\"terms\">" +
                                  LocalizedTerms::UI::Terms() + "</link>";
    Text* links = W::CreateText(content, "Links", linksText, loom::Theme::kTextCaption, {900, 60}, palette.darkColor,
                                TextAnchor::MiddleCenter);
    links->SetAutoSize(true, 20);
    links->SetRaycastTarget(true);  // the links are pressed on the text itself
    // Anchored to the middle of the bottom edge, so the line keeps its distance from that edge
    // whatever the page's height.
    links->Rect()->SetAnchors({0.5f, 0}, {0.5f, 0});
    links->Rect()->SetAnchoredPosition({0, 30});
    colors->_textsToBeBlack.push_back(links);
    // The id is the one written in the markup above, "policy" or "terms", so it stays the same in
    // any language while the visible words are translated.
    links->LinkClicked().Add([h = loom::Handle<StartSceneButtonManager>(context.manager)](const std::string& id, const std::string& text, int index) {
        if (h) h->OnLinkSelection(id, text, index);
    });
    return StartPageKit::AddAppearAnimator(content);
}

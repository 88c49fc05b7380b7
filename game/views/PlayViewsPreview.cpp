/*
 * Builds a play scene by hand and fills it with given words, letters and trails, with no game
 * logic behind it. The constructor creates the camera, grid, letter circle, dot pool and letter
 * stack under one root, and the Show, Place and Draw calls then replace their content. DrawTrail
 * needs the bones from PlaceBones, because it takes positions and colours from them. The bones and
 * lines lists hold plain pointers to scene objects, so they are emptied whenever those objects are
 * destroyed.
 */
#include "game/views/PlayViewsPreview.h"

#include <cmath>

#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Theme.h"
#include "game/views/BoneController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/GooLineController.h"
#include "game/views/ViewColors.h"
#include "game/views/WordsViewController.h"

PlayViewsPreview::PlayViewsPreview(bool dark) {
    loom::Theme::SetDark(dark);
    root = loom::SceneObject::Create("PlayViews");
    loom::SceneObject* cameraObject = loom::SceneObject::Create("Main Camera", root);
    camera = cameraObject->AddComponent<loom::Camera>();
    camera->SetMain(true);
    // This is half the visible height: 8 shows 16 units from top to bottom.
    camera->SetOrthographicSize(kOrthographicSize);
    camera->SetBackgroundColor(dark ? ViewColors::DarkColor() : ViewColors::LightColor());

    loom::SceneObject* grid = loom::SceneObject::Create("WordsView", root);
    grid->GetTransform().SetPosition({0, kGridCentreY, 0});
    words = grid->AddComponent<WordsViewController>();
    words->rectSize = {1080, 940};

    loom::SceneObject* circle = loom::SceneObject::Create("Circle", root);
    circle->GetTransform().SetPosition({0, kCircleCentreY, 0});
    circle->GetTransform().SetLocalScale({kCircleScale, kCircleScale, 1});
    // The plate behind the letters.
    auto* plate = circle->AddComponent<loom::ShapeRenderer>();
    plate->SetKind(loom::ShapeKind::Ellipse);
    // In the circle's local units: 8.9 times the scale 0.62 is about 5.5 world units.
    plate->SetSize({8.9f, 8.9f});
    // The opposite look's colour at 7% opacity gives a plate that is just visible on the
    // background.
    loom::Color plateColor = dark ? ViewColors::LightColor() : ViewColors::DarkColor();
    plateColor.a = 0.07f;
    plate->SetColor(plateColor);
    plate->SetSortingLayer(0);
    bonesContainer = loom::SceneObject::Create("Bones", circle);

    trailContainer = loom::SceneObject::Create("GooLines", root);
    pool = GooLineController::CreateDotPool(root, 0);
    // Dots made ahead, so that the first trails need not build them; the pool can still grow, as 0
    // sets no limit.
    pool->Prewarm(200);

    loom::SceneObject* stackObject = loom::SceneObject::Create("CharsStack", root);
    stackObject->GetTransform().SetPosition({0, kStackY, 0});
    stack = stackObject->AddComponent<CharsStackViewController>();
}

void PlayViewsPreview::ShowCrossword(const std::vector<std::string>& wordsOnLevel,
                                     const std::vector<std::vector<int>>& positions, const std::vector<int>& coins) {
    // Both Show methods fill the same grid, so the previous level is removed first.
    words->ClearAll();
    words->InitWithCrossword(wordsOnLevel, positions, coins);
}

void PlayViewsPreview::ShowDaily(const std::vector<std::string>& wordsOnLevel,
                                 const std::map<int, std::vector<int>>& coins) {
    words->ClearAll();
    words->InitWithWords(wordsOnLevel, coins, true);
}

void PlayViewsPreview::PlaceBones(const std::u32string& letters) {
    for (BoneController* bone : bones) loom::Destroy(&bone->Owner());
    bones.clear();
    const int n = static_cast<int>(letters.size());
    // Radius in the circle's local units, before its scale: four letters sit 2.5 out, which is
    // 1.55 in the world. Counts other than 3, 4 and 5 use 3.3.
    const float radius = n == 3 ? 2.0f : n == 4 ? 2.5f : n == 5 ? 2.7f : 3.3f;
    for (int i = 0; i < n; ++i) {
        loom::SceneObject* object = loom::SceneObject::Create("Bone_" + std::to_string(i), bonesContainer);
        // The first letter sits at the top and the rest follow counter-clockwise: four letters
        // land at 90, 180, 270 and 360 degrees, that is top, left, bottom and right. An empty text
        // never gets here, so n is not zero.
        const float angle = (360.0f / static_cast<float>(n) * static_cast<float>(i) + 90.0f) * loom::kPi / 180.0f;
        object->GetTransform().SetLocalPosition({radius * std::cos(angle), radius * std::sin(angle), 0});
        auto* bone = object->AddComponent<BoneController>();
        const char32_t c = letters[static_cast<std::size_t>(i)];
        bone->SetCharacter(c);
        // Only these Latin capitals match; a lower-case "a" does not.
        bone->isGlasn = std::u32string_view(U"AEIOUY").find(c) != std::u32string_view::npos;
        bone->RotateBG(360.0f / static_cast<float>(n) * static_cast<float>(i));
        bone->FadeInWithTime(0.01f);
        bones.push_back(bone);
    }
}

void PlayViewsPreview::ClearTrail() {
    for (GooLineController* line : lines) {
        // No container is set for these lines, so the dots hang under the line's own object and
        // have to return to the pool before it is destroyed.
        line->FullClear();
        loom::Destroy(&line->Owner());
    }
    lines.clear();
}

void PlayViewsPreview::DrawTrail(const std::vector<int>& selected, loom::Vec3 finger) {
    ClearTrail();
    std::vector<BoneController*> chosen;
    // Indexes outside the bones are dropped: with five bones, {0, 7} leaves a single segment from
    // bone 0 to the finger.
    for (int index : selected)
        if (index >= 0 && static_cast<std::size_t>(index) < bones.size()) chosen.push_back(bones[static_cast<std::size_t>(index)]);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const loom::Vec3 from = chosen[k]->GetTransform().Position();
        // Each bone starts one segment, to the next bone or, for the last one, to the finger. Two
        // bones therefore make two segments.
        const loom::Vec3 to = k + 1 < chosen.size() ? chosen[k + 1]->GetTransform().Position() : finger;
        loom::SceneObject* object = loom::SceneObject::Create("GooLine", trailContainer);
        // Placed before DrawLine, which takes the object's position as the start of the segment.
        object->GetTransform().SetPosition(from);
        auto* line = object->AddComponent<GooLineController>();
        line->gooPool = &pool->Owner();
        line->color = chosen[k]->GetColor();
        // The last segment narrows to 0.8 at the finger; the others keep full size at both ends.
        // The -1 has the length measured.
        line->DrawLine(to, 1.0f, k + 1 < chosen.size() ? 1.0f : 0.8f, -1);
        lines.push_back(line);
        chosen[k]->SetSelected(true);
    }
    stack->UpdateWithBones(chosen);
}

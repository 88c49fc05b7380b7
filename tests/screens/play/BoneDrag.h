#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/TestDriver.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/views/BoneController.h"

// Dragging over the letter circle as a player does, for the play-scene tests.
namespace bonedrag {

// The bones that spell `word` (UTF-8) in order, each bone used once; shorter than the word when a
// letter has no free bone left.
inline std::vector<const BoneController*> BonesSpelling(const MainGameManager& game, std::string_view word) {
    std::vector<const BoneController*> used;
    for (char32_t letter : WordText::Decode(word)) {
        const BoneController* bone = nullptr;
        for (const auto& h : game.Bones())
            if (h && h->Character() == letter && std::find(used.begin(), used.end(), h.Get()) == used.end()) {
                bone = h.Get();
                break;
            }
        if (!bone) break;
        used.push_back(bone);
    }
    return used;
}

// Presses at the first point, moves through the others one frame each and lets go at the last.
inline void DragAlong(loom::TestDriver& driver, const std::vector<loom::Vec2>& path) {
    driver.PointerDown(path.front());
    driver.RunFrames(1);
    for (std::size_t i = 1; i < path.size(); ++i) {
        driver.PointerMove(path[i]);
        driver.RunFrames(1);
    }
    driver.PointerUp(path.back());
    driver.RunFrames(1);
}

}  // namespace bonedrag

#include "game/views/kit/PictureShelf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A painter that counts its paintings and takes a little while, so askers meet one in work.
struct CountingPainter {
    std::atomic<int>* paintings;
    loom::SpritePtr operator()(int picture) const {
        paintings[picture].fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        loom::AlphaImage pixels;
        pixels.width = pixels.height = 1;
        pixels.pixels.assign(1, static_cast<std::uint32_t>(picture));
        return loom::Sprite::Create("picture" + std::to_string(picture), std::move(pixels));
    }
};

TEST(PictureShelf, PaintsEachNumberOnceForEveryThreadThatAsks) {
    static std::atomic<int> paintings[8] = {};
    // Kept for the process, as the painter thread may still hold it.
    static PictureShelf* const shelf = new PictureShelf(CountingPainter{paintings});
    shelf->PaintAhead({0, 1, 2, 3});
    std::vector<loom::SpritePtr> seen[4];
    {
        std::vector<std::jthread> askers;
        for (int t = 0; t < 4; ++t) {
            askers.emplace_back([&seen, t] {
                for (int picture = 7; picture >= 0; --picture) seen[t].push_back(shelf->Get(picture));
            });
        }
    }
    for (int picture = 0; picture < 8; ++picture) {
        EXPECT_EQ(paintings[picture].load(), 1) << picture;
        EXPECT_TRUE(shelf->Holds(picture)) << picture;
        for (int t = 0; t < 4; ++t) EXPECT_EQ(seen[t][static_cast<std::size_t>(7 - picture)], shelf->Get(picture));
    }
    EXPECT_EQ(shelf->Get(5)->Pixels().pixels.front(), 5u);
    shelf->PaintAhead({0, 1});  // nothing left to paint
    EXPECT_EQ(paintings[0].load(), 1);
}

}  // namespace

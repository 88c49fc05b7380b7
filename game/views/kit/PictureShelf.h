#pragma once

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <vector>

#include "engine/render/Texture.h"

// Pictures painted once each, by number, and kept for the process. Get may be called from any
// thread: the first to ask for a number paints it, anyone asking while it is being painted waits
// for that painting and shares the result. PaintAhead hands numbers to the one painter thread the
// shelves share, so the main thread finds them ready later (or waits for the one still in work).
//
// Painters must not touch anything but their own pixels (no fonts, no look, no scene). A shelf
// lives for the whole process (the painter thread may hold it until exit): make it with new and keep it.
class PictureShelf {
public:
    using Painter = std::function<loom::SpritePtr(int picture)>;

    explicit PictureShelf(Painter paint) : paint_(std::move(paint)) {}
    PictureShelf(const PictureShelf&) = delete;
    PictureShelf& operator=(const PictureShelf&) = delete;

    loom::SpritePtr Get(int picture);
    // Queues the numbers not yet painted or in work for the painter thread.
    void PaintAhead(const std::vector<int>& pictures);
    // True once the number is painted (not while it is in work).
    bool Holds(int picture);

private:
    Painter paint_;
    std::mutex lock_;
    std::map<int, std::shared_future<loom::SpritePtr>> pictures_;
};

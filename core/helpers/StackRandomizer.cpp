/*
 * Draws from a fixed run of values by listing those not among the recent draws, picking one and
 * adding it to the end of the recent ones.
 */
#include "core/helpers/StackRandomizer.h"

#include <algorithm>

#include "core/system/Exceptions.h"
#include "engine/os/Random.h"

namespace Modules::General {

StackRandomizer::StackRandomizer(int count, int stackSize) : StackRandomizer(0, count, stackSize) {}

// The limit is cut to count - 1 so that one value stays free: 3 values with a stackSize of 5 hold
// back 2.
StackRandomizer::StackRandomizer(int startValue, int count, int stackSize)
    : stackSize_(stackSize < count ? stackSize : count - 1) {
    for (int i = 0; i < count; ++i) objects_.push_back(startValue + i);
}

std::int32_t StackRandomizer::GetRandomIndex() {
    copyArray_.clear();
    for (std::int32_t value : objects_) {
        if (std::find(stack_.begin(), stack_.end(), value) == stack_.end()) copyArray_.push_back(value);
    }
    if (copyArray_.empty()) throw InvalidOperationException("StackRandomizer has no value to draw");
    const std::int32_t picked =
        copyArray_[static_cast<std::size_t>(loom::Random::Range(0, static_cast<int>(copyArray_.size())))];
    stack_.push_back(picked);
    // The front is the oldest draw, so it is the one released.
    if (static_cast<int>(stack_.size()) > stackSize_) stack_.erase(stack_.begin());
    return picked;
}

}  // namespace Modules::General

#pragma once

#include <cstdint>
#include <vector>

namespace Modules::General {

// Draws values of a fixed range at random while keeping the last stackSize draws out of the running,
// so a value cannot come again until stackSize other draws have passed.
class StackRandomizer {
public:
    // objects = 0 .. count - 1.
    StackRandomizer(int count, int stackSize);
    // objects = startValue .. startValue + count - 1.
    StackRandomizer(int startValue, int count, int stackSize);

    // One value among those not drawn recently, from the engine's random source. Throws
    // InvalidOperationException when nothing can be drawn (a randomizer of count 0).
    std::int32_t GetRandomIndex();

    const std::vector<std::int32_t>& objects() const { return objects_; }
    const std::vector<std::int32_t>& stack() const { return stack_; }
    int stackSize() const { return stackSize_; }

private:
    std::vector<std::int32_t> objects_;
    std::vector<std::int32_t> stack_;
    int stackSize_;
    std::vector<std::int32_t> copyArray_;
};

}  // namespace Modules::General

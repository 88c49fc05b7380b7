#include "game/content/WordTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

// The slot count for `words` entries: a power of two, at most about two thirds full.
std::size_t CapacityFor(std::size_t words) {
    std::size_t capacity = 16;
    while (capacity * 2 < words * 3) capacity *= 2;
    return capacity;
}

}  // namespace

std::uint64_t WordTable::Hash(std::string_view bytes) {
    std::uint64_t hash = bytes.size() * kMultiplier;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left >= 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, data, 8);
        hash = (hash ^ chunk) * kMultiplier;
        hash ^= hash >> 29;
        data += 8;
        left -= 8;
    }
    if (left > 0) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, data, left);
        hash = (hash ^ chunk) * kMultiplier;
    }
    return Mix(hash);
}

void WordTable::Reset(std::size_t words) {
    const std::size_t capacity = CapacityFor(words);
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    size_ = 0;
    bytes_.clear();
}

void WordTable::Add(std::string_view word, std::uint32_t marks) {
    if (slots_.empty()) Reset(0);
    const std::uint64_t hash = Hash(word);
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (slot.tag == 0) {
            if (bytes_.size() + word.size() > UINT32_MAX) throw std::length_error("WordTable: word bytes past 4 GiB");
            slot = Slot{tag, static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(word.size()), marks, {}};
            if (!word.empty()) std::memcpy(slot.head, word.data(), std::min(word.size(), kInlineBytes));
            bytes_.append(word);
            ++size_;
            if ((size_ + 1) * 3 > slots_.size() * 2) Grow();
            return;
        }
        if (slot.tag == tag && Holds(slot, word)) {
            slot.marks |= marks;
            return;
        }
    }
}

void WordTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.tag == 0) continue;
        std::size_t i = Hash(WordAt(slot)) & mask_;
        while (slots_[i].tag != 0) i = (i + 1) & mask_;
        slots_[i] = slot;
    }
}

bool WordTable::Holds(const Slot& slot, std::string_view word) const {
    if (slot.length != word.size()) return false;
    if (word.empty()) return true;
    const std::size_t head = std::min(word.size(), kInlineBytes);
    if (std::memcmp(slot.head, word.data(), head) != 0) return false;
    return word.size() == head || std::memcmp(bytes_.data() + slot.offset + head, word.data() + head, word.size() - head) == 0;
}

std::uint32_t WordTable::Marks(std::string_view word) const {
    if (slots_.empty()) return 0;
    const std::uint64_t hash = Hash(word);
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.tag == 0) return 0;
        if (slot.tag == tag && Holds(slot, word)) return slot.marks;
    }
}

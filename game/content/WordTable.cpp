/*
 * Hashes each word and keeps it with its marks in a flat array of slots, searched by walking on
 * from a home slot until the word or an empty slot turns up. Add and Marks take the same steps,
 * Hash, KeyOf and then probing with Holds, so a change to one of these has to suit both. Add keeps
 * about a third of the slots free, which is what ends a probe for an absent word. Longer words put
 * their remaining bytes in bytes_, which Grow leaves alone so that stored offsets stay good.
 */
#include "game/content/WordTable.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// Home uses the low 32 bits of the result and KeyOf the top 16, so both ends have to depend on the
// whole input.
std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

// The slot count for `words` entries: at most two thirds full.
std::size_t CapacityFor(std::size_t words) { return std::max<std::size_t>(16, words + words / 2 + 2); }

}  // namespace

std::uint64_t WordTable::Hash(std::string_view bytes) {
    // The length seeds the hash because the last chunk is padded with zeros: without it "A" and
    // "A" plus a zero byte would hash alike.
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

WordTable::Slot WordTable::KeyOf(std::string_view word, std::uint64_t hash) {
    auto tag = static_cast<std::uint16_t>(hash >> 48);
    // Head 0 means an empty slot, so a used slot may not have tag 0.
    if (tag == 0) tag = 1;
    const std::uint64_t length = std::min<std::size_t>(word.size(), 255);
    unsigned char bytes[16] = {};
    std::memcpy(bytes, &tag, 2);
    bytes[2] = static_cast<unsigned char>(length);
    if (word.size() <= kInlineBytes) {
        if (!word.empty()) std::memcpy(bytes + 4, word.data(), word.size());
    } else {
        std::memcpy(bytes + 4, word.data(), kLongHead);
    }
    Slot slot;
    std::memcpy(&slot.head, bytes, 8);
    std::memcpy(&slot.tail, bytes + 8, 8);
    return slot;
}

void WordTable::Reset(std::size_t words) {
    slots_.assign(CapacityFor(words), Slot{});
    size_ = 0;
    bytes_.clear();
}

bool WordTable::Holds(const Slot& slot, const Slot& key, std::string_view word) const {
    if ((slot.head & ~kMarksMask) != key.head) return false;
    if (word.size() <= kInlineBytes) return slot.tail == key.tail;
    // The length byte stops at 255, so words of 300 and 400 bytes can share a head; the full
    // length in the tail tells them apart before memcmp reads the shared block.
    const auto offset = static_cast<std::uint32_t>(slot.tail);
    const auto length = static_cast<std::uint32_t>(slot.tail >> 32);
    return length == word.size() &&
           std::memcmp(bytes_.data() + offset, word.data() + kLongHead, word.size() - kLongHead) == 0;
}

// Takes the first empty slot without comparing words, so the caller must know that the word is
// absent and that a slot is free.
void WordTable::Place(const Slot& slot, std::uint64_t hash) {
    const std::size_t capacity = slots_.size();
    for (std::size_t i = Home(hash);; i = i + 1 == capacity ? 0 : i + 1) {
        if (slots_[i].head == 0) {
            slots_[i] = slot;
            return;
        }
    }
}

void WordTable::Add(std::string_view word, std::uint32_t marks) {
    if (marks > kMarkBits) throw std::invalid_argument("WordTable: marks are 8 bits");
    if (slots_.empty()) Reset(0);
    const std::uint64_t hash = Hash(word);
    const Slot key = KeyOf(word, hash);
    const std::size_t capacity = slots_.size();
    for (std::size_t i = Home(hash);; i = i + 1 == capacity ? 0 : i + 1) {
        Slot& slot = slots_[i];
        if (slot.head == 0) break;
        if (Holds(slot, key, word)) {
            slot.head |= static_cast<std::uint64_t>(marks) << 24;
            return;
        }
    }
    Slot added = key;
    added.head |= static_cast<std::uint64_t>(marks) << 24;
    if (word.size() > kInlineBytes) {
        const std::size_t rest = word.size() - kLongHead;
        // Offset and length get 32 bits each in the tail. The check comes before bytes_, the slots
        // or size_ change, so a refused word leaves the table as it was.
        if (bytes_.size() + rest > std::numeric_limits<std::uint32_t>::max() ||
            word.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("WordTable: word bytes past 4 GiB");
        }
        added.tail = static_cast<std::uint64_t>(bytes_.size()) | (static_cast<std::uint64_t>(word.size()) << 32);
        bytes_.append(word.substr(kLongHead));
    }
    // With 16 slots the tenth word triggers growth: (9 + 2) * 3 = 33 is more than 32. A table
    // Reset for n words takes n without growing.
    if ((size_ + 2) * 3 > capacity * 2) {
        Grow();
    }
    Place(added, hash);
    ++size_;
}

void WordTable::Grow() {
    // Each word is hashed again from what its slot (and the shared block) keeps of it.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    std::string word;
    for (const Slot& slot : old) {
        if (slot.head == 0) continue;
        unsigned char bytes[16];
        std::memcpy(bytes, &slot.head, 8);
        std::memcpy(bytes + 8, &slot.tail, 8);
        const std::size_t length = bytes[2];
        if (length <= kInlineBytes) {
            word.assign(reinterpret_cast<const char*>(bytes + 4), length);
        } else {
            const auto offset = static_cast<std::uint32_t>(slot.tail);
            const auto full = static_cast<std::uint32_t>(slot.tail >> 32);
            word.assign(reinterpret_cast<const char*>(bytes + 4), kLongHead);
            word.append(bytes_, offset, full - kLongHead);
        }
        // A slot keeps only 16 bits of the hash, too few for Home. The slot itself is copied
        // whole, marks and offset included.
        Place(slot, Hash(word));
    }
}

std::uint32_t WordTable::Marks(std::string_view word) const {
    if (slots_.empty()) return 0;
    const std::uint64_t hash = Hash(word);
    const Slot key = KeyOf(word, hash);
    const std::size_t capacity = slots_.size();
    for (std::size_t i = Home(hash);; i = i + 1 == capacity ? 0 : i + 1) {
        const Slot& slot = slots_[i];
        // Add fills the first empty slot on this same path, so the word cannot stand beyond it.
        if (slot.head == 0) return 0;
        if (Holds(slot, key, word)) return static_cast<std::uint32_t>(slot.head >> 24) & kMarkBits;
    }
}

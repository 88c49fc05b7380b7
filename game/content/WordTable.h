#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A read-only set of words, each with a few mark bits (which lists hold it), answered at hash speed
// without allocating: open addressing with linear probing over one flat array of 16-byte slots,
// sized to the words (not to a power of two) so that a list of some twenty thousand words stays in
// a core's own cache. A word of up to 12 bytes sits whole in its slot, so its lookup reads one
// slot and nothing else; longer words keep their first 4 bytes there and the rest in one shared
// block. Built once per load; lookups are safe from any thread while nothing is added.
class WordTable {
public:
    // Marks are 8 bits wide.
    static constexpr std::uint32_t kMarkBits = 0xFF;

    // Empties the table and makes room for about `words` entries.
    void Reset(std::size_t words);
    // Adds `marks` (within kMarkBits) to the word's marks, adding it first when new.
    void Add(std::string_view word, std::uint32_t marks);
    // The marks of the word; 0 when the table does not hold it.
    std::uint32_t Marks(std::string_view word) const;
    std::size_t Size() const { return size_; }

    static std::uint64_t Hash(std::string_view bytes);

private:
    static constexpr std::size_t kInlineBytes = 12;  // a word this long or shorter sits whole in its slot
    static constexpr std::size_t kLongHead = 4;      // bytes of a longer word kept in its slot
    // Byte 0-1 tag (high hash bits, never 0 in a used slot), byte 2 length (255 for 255 and more),
    // byte 3 marks, bytes 4-15 the word (zero-padded); a longer word keeps bytes 4-7 for its first
    // bytes, 8-11 for its offset in bytes_ and 12-15 for its full length.
    struct Slot {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
    };
    static constexpr std::uint64_t kMarksMask = std::uint64_t{0xFF} << 24;

    // The slot a word would have, marks left 0.
    static Slot KeyOf(std::string_view word, std::uint64_t hash);
    bool Holds(const Slot& slot, const Slot& key, std::string_view word) const;
    std::size_t Home(std::uint64_t hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hash)) * slots_.size()) >> 32);
    }
    void Place(const Slot& slot, std::uint64_t hash);
    void Grow();

    std::vector<Slot> slots_;
    std::string bytes_;
    std::size_t size_ = 0;
};

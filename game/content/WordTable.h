#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A read-only set of words, each with a few mark bits (which lists hold it), answered at hash speed
// without allocating: open addressing with linear probing over one flat slot array, the words'
// bytes kept in one block. Built once per load; lookups are safe from any thread while nothing is
// added.
class WordTable {
public:
    // Empties the table and makes room for about `words` entries.
    void Reset(std::size_t words);
    // Adds `marks` to the word's marks (adding it first when new).
    void Add(std::string_view word, std::uint32_t marks);
    // The marks of the word; 0 when the table does not hold it.
    std::uint32_t Marks(std::string_view word) const;
    std::size_t Size() const { return size_; }

    static std::uint64_t Hash(std::string_view bytes);

private:
    // The first bytes of a word sit in its slot, so most lookups read one cache line.
    static constexpr std::size_t kInlineBytes = 16;
    struct Slot {
        std::uint32_t tag = 0;  // high bits of the hash, never 0 in a used slot
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t marks = 0;
        char head[kInlineBytes] = {};
    };
    bool Holds(const Slot& slot, std::string_view word) const;
    static std::uint32_t TagOf(std::uint64_t hash) {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        return tag == 0 ? 1u : tag;
    }
    void Grow();
    std::string_view WordAt(const Slot& slot) const { return std::string_view(bytes_).substr(slot.offset, slot.length); }

    std::vector<Slot> slots_;
    std::string bytes_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

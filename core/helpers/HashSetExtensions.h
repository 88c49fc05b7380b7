#pragma once

// Operations on hash sets (std::unordered_set, HashSet_Flash). Sets passed by pointer may be null.

#include <iterator>

namespace Modules::General {

struct HashSetExtensions {
    template <class S>
    static bool IsNullOrEmpty(const S& set) {
        return set.empty();
    }
    template <class S>
    static bool IsNullOrEmpty(const S* set) {
        return set == nullptr || set->empty();
    }

    template <class S, class Seq>
    static void AddRange(S& set, const Seq& sequence) {
        for (const auto& item : sequence) set.insert(item);
    }

    template <class S, class Seq>
    static void AddRangeIfNotContains(S& set, const Seq& sequence) {
        for (const auto& item : sequence) AddIfNotContains(set, item);
    }

    template <class S, class T>
    static void AddIfNotContains(S& set, const T& item) {
        if (set.find(item) == set.end()) set.insert(item);
    }

    // The element at that position of the set's enumeration order (walked from the start); the default
    // value when the set is null or empty or the index is negative or not below the count.
    template <class S>
    static typename S::value_type ItemAtIndexLinear(const S* set, int index) {
        if (set == nullptr || set->empty() || index < 0 || static_cast<std::size_t>(index) >= set->size()) {
            return typename S::value_type{};
        }
        auto it = set->begin();
        std::advance(it, index);
        return *it;
    }
    template <class S>
    static typename S::value_type ItemAtIndexLinear(const S& set, int index) {
        return ItemAtIndexLinear(&set, index);
    }
};

}  // namespace Modules::General

#pragma once

// Operations on linked lists (std::list).

#include <list>

namespace Modules::General {

struct LinkedListExtensions {
    // Appends every element of the sequence at the end, in the sequence's order.
    template <class T, class Seq>
    static void AddRangeAsLast(std::list<T>& list, const Seq& sequence) {
        for (const auto& item : sequence) list.push_back(item);
    }

    template <class T>
    static bool IsNullOrEmpty(const std::list<T>& list) {
        return list.empty();
    }
    template <class T>
    static bool IsNullOrEmpty(const std::list<T>* list) {
        return list == nullptr || list->empty();
    }
};

}  // namespace Modules::General

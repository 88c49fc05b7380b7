#pragma once

// Queue-like and end-element operations on indexable lists (std::vector, std::deque, ...).
// A list passed by pointer may be null; the null rules apply to those overloads.

#include <cstddef>
#include <utility>

namespace Modules::General {

struct ListExtensions {
    // Removes element 0 and returns it; an empty list throws ArgumentOutOfRangeException for "index" and
    // stays unchanged.
    template <class L>
    static typename L::value_type Dequeue(L& list) {
        if (list.empty()) ThrowOutOfRange();
        typename L::value_type item = std::move(list.front());
        list.erase(list.begin());
        return item;
    }

    template <class L, class T>
    static void Enqueue(L& list, T&& item) {
        list.push_back(std::forward<T>(item));
    }

    // Element 0 without removing it; an empty list fails like Dequeue.
    template <class L>
    static const typename L::value_type& Peek(const L& list) {
        if (list.empty()) ThrowOutOfRange();
        return list.front();
    }

    // Element 0, or the default value when the list is null or empty.
    template <class L>
    static typename L::value_type First(const L& list) {
        return list.empty() ? typename L::value_type{} : list.front();
    }
    template <class L>
    static typename L::value_type First(const L* list) {
        return list == nullptr ? typename L::value_type{} : First(*list);
    }

    // The last element, or the default value when the list is null or empty.
    template <class L>
    static typename L::value_type Last(const L& list) {
        return list.empty() ? typename L::value_type{} : list.back();
    }
    template <class L>
    static typename L::value_type Last(const L* list) {
        return list == nullptr ? typename L::value_type{} : Last(*list);
    }

    template <class L>
    static bool IsNullOrEmpty(const L& list) {
        return list.empty();
    }
    template <class L>
    static bool IsNullOrEmpty(const L* list) {
        return list == nullptr || list->empty();
    }

private:
    [[noreturn]] static void ThrowOutOfRange();
};

}  // namespace Modules::General

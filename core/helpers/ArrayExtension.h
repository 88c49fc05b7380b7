#pragma once

// Operations on arrays and lists (std::vector). Lists passed by pointer may be null.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Modules::General {

struct ArrayExtension {
    // r(min, max) gives an integer in [min, max).
    using RandomRange = std::function<int(int, int)>;

    // The engine's shared random source as a range function.
    static int EngineRandomRange(int min, int maxExclusive);

    // Default value when empty; else the element at r(0, count).
    template <class T>
    static T RandomObject(const std::vector<T>& list, const RandomRange& random = EngineRandomRange) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(random(0, static_cast<int>(list.size())))];
    }

    // The elements in random order (each gets a fresh random 128-bit key, sorted by key), of which the
    // first k are kept: k = 1 when count <= 0, else min(count, size).
    template <class Seq>
    static std::vector<typename Seq::value_type> RandomObjects(const Seq& sequence, int count) {
        using T = typename Seq::value_type;
        std::vector<std::pair<std::array<std::uint64_t, 2>, const T*>> keyed;
        for (const auto& item : sequence) keyed.push_back({{RandomBits(), RandomBits()}, &item});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::size_t take = count <= 0 ? 1 : std::min<std::size_t>(static_cast<std::size_t>(count), keyed.size());
        std::vector<T> result;
        for (std::size_t i = 0; i < take && i < keyed.size(); ++i) result.push_back(*keyed[i].second);
        return result;
    }

    template <class T>
    static T FirstObject(const std::vector<T>& list) {
        return list.empty() ? T{} : list.front();
    }
    template <class T>
    static T LastObject(const std::vector<T>& list) {
        return list.empty() ? T{} : list.back();
    }

    // A copy one shorter without the element at index; an index outside the array gives the array as it is.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return array;
        std::vector<T> result;
        result.reserve(array.size() - 1);
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i != static_cast<std::size_t>(index)) result.push_back(array[i]);
        }
        return result;
    }

    // The elements of a not in b (a's order, repeats kept), then the elements of b not in a.
    template <class T>
    static std::vector<T> Diff(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> result;
        for (const T& item : a) {
            if (std::find(b.begin(), b.end(), item) == b.end()) result.push_back(item);
        }
        for (const T& item : b) {
            if (std::find(a.begin(), a.end(), item) == a.end()) result.push_back(item);
        }
        return result;
    }

    // Engine objects are handles that test false once their object is gone. False when either list is
    // null or the counts differ; else a position whose element of a is gone is skipped and every other
    // position must hold the same object in both.
    template <class H>
    static bool ArrayEqual(const std::vector<H>* a, const std::vector<H>* b) {
        if (a == nullptr || b == nullptr || a->size() != b->size()) return false;
        for (std::size_t i = 0; i < a->size(); ++i) {
            if (!static_cast<bool>((*a)[i])) continue;
            if (!((*a)[i] == (*b)[i])) return false;
        }
        return true;
    }
    template <class H>
    static bool ArrayEqual(const std::vector<H>& a, const std::vector<H>& b) {
        return ArrayEqual(&a, &b);
    }

    // False when the array is null or the value's object is gone; else whether an element is that object.
    template <class H>
    static bool ArrayContains(const std::vector<H>* array, const H& value) {
        if (array == nullptr || !static_cast<bool>(value)) return false;
        return std::any_of(array->begin(), array->end(), [&](const H& h) { return h == value; });
    }
    template <class H>
    static bool ArrayContains(const std::vector<H>& array, const H& value) {
        return ArrayContains(&array, value);
    }

    // Keeps the array when its length equals desiredLength (or, with ensureAtLeast, is at least that);
    // otherwise replaces it by desiredLength default elements (nothing copied). Returns the array.
    template <class T>
    static std::vector<T>& EnsureLength(std::vector<T>& array, int desiredLength, bool ensureAtLeast) {
        const std::size_t desired = static_cast<std::size_t>(std::max(desiredLength, 0));
        const bool keep = ensureAtLeast ? array.size() >= desired : array.size() == desired;
        if (!keep) array = std::vector<T>(desired);
        return array;
    }

    // Clears the list and adds count elements: the value, the producer's result, or producer(index).
    template <class T>
    static std::vector<T>& InitWith(std::vector<T>& list, const T& value, int count) {
        list.clear();
        for (int i = 0; i < count; ++i) list.push_back(value);
        return list;
    }
    template <class T, class F>
        requires std::is_invocable_r_v<T, F>
    static std::vector<T>& InitWith(std::vector<T>& list, F&& producer, int count) {
        list.clear();
        for (int i = 0; i < count; ++i) list.push_back(producer());
        return list;
    }
    template <class T, class F>
        requires std::is_invocable_r_v<T, F, int>
    static std::vector<T>& InitWith(std::vector<T>& list, F&& producer, int count) {
        list.clear();
        for (int i = 0; i < count; ++i) list.push_back(producer(i));
        return list;
    }

    // Writes every element from index 0 upward.
    template <class T>
    static std::vector<T>& FillWith(std::vector<T>& array, const T& value) {
        for (auto& item : array) item = value;
        return array;
    }
    template <class T, class F>
        requires std::is_invocable_r_v<T, F>
    static std::vector<T>& FillWith(std::vector<T>& array, F&& producer) {
        for (auto& item : array) item = producer();
        return array;
    }
    template <class T, class F>
        requires std::is_invocable_r_v<T, F, int>
    static std::vector<T>& FillWith(std::vector<T>& array, F&& producer) {
        for (std::size_t i = 0; i < array.size(); ++i) array[i] = producer(static_cast<int>(i));
        return array;
    }

    // Two dimensions: array[row][column], rectangular (every row as long as row 0). The producer is
    // called column by column: every row of column 0, then column 1, and so on.
    template <class T>
    static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& array, const T& value) {
        for (auto& row : array) {
            for (auto& cell : row) cell = value;
        }
        return array;
    }
    template <class T, class F>
        requires std::is_invocable_r_v<T, F>
    static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& array, F&& producer) {
        const std::size_t columns = array.empty() ? 0 : array.front().size();
        for (std::size_t c = 0; c < columns; ++c) {
            for (auto& row : array) row[c] = producer();
        }
        return array;
    }
    template <class T, class F>
        requires std::is_invocable_r_v<T, F, int, int>
    static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& array, F&& producer) {
        const std::size_t columns = array.empty() ? 0 : array.front().size();
        for (std::size_t c = 0; c < columns; ++c) {
            for (std::size_t r = 0; r < array.size(); ++r) {
                array[r][c] = producer(static_cast<int>(r), static_cast<int>(c));
            }
        }
        return array;
    }

    // In place, from the end: while n > 1: k = r(0, n); n -= 1; swap elements k and n.
    template <class T>
    static void Shuffle(std::vector<T>& list, const RandomRange& random = EngineRandomRange) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // False when the list holds the element; else appends it.
    template <class T>
    static bool AddExclusive(std::vector<T>& list, const T& element) {
        if (std::find(list.begin(), list.end(), element) != list.end()) return false;
        list.push_back(element);
        return true;
    }

    template <class T>
    static void AddRangeExclusive(std::vector<T>& list, const std::vector<T>& elements) {
        for (std::size_t i = 0; i < elements.size(); ++i) AddExclusive(list, elements[i]);
    }

    // False when the list holds the element; else inserts it at the index clamped into [0, count].
    template <class T>
    static bool InsertExclusive(std::vector<T>& list, int index, const T& element) {
        if (std::find(list.begin(), list.end(), element) != list.end()) return false;
        const int count = static_cast<int>(list.size());
        const int at = std::clamp(index, 0, count);
        if (at == count) {
            list.push_back(element);
        } else {
            list.insert(list.begin() + at, element);
        }
        return true;
    }

    // Calls the function on each element in order, stopping after the first one it answers true for.
    template <class Seq, class T = typename Seq::value_type>
    static void ForEach(const Seq& sequence, const std::type_identity_t<std::function<bool(const T&)>>& breakFunction) {
        if (!breakFunction) return;
        for (const auto& item : sequence) {
            if (breakFunction(item)) break;
        }
    }

private:
    static std::uint64_t RandomBits();
};

}  // namespace Modules::General

#pragma once

// Growing and shrinking an array held by the caller: each operation replaces the array it is given.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/helpers/CustomDebug.h"

namespace Modules::General {

struct ArrayHelper {
    // Appends a new default-constructed element and returns it.
    template <class T>
        requires std::is_default_constructible_v<T>
    static T& AddArrayElement(std::vector<T>& array) {
        return AddArrayElement(array, T{});
    }

    // A new array one longer with the element last replaces the given one; returns the element.
    template <class T>
    static T& AddArrayElement(std::vector<T>& array, T element) {
        std::vector<T> grown;
        grown.reserve(array.size() + 1);
        for (auto& item : array) grown.push_back(std::move(item));
        grown.push_back(std::move(element));
        array = std::move(grown);
        return array.back();
    }

    // With 0 <= index < length, a new array one shorter without that element replaces it; otherwise the
    // array stays and a warning goes to the debug log.
    template <class T>
    static void DeleteArrayElement(std::vector<T>& array, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
            CustomDebug::LogWarning("invalid index in DeleteArrayElement: " + std::to_string(index));
            return;
        }
        std::vector<T> shrunk;
        shrunk.reserve(array.size() - 1);
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i != static_cast<std::size_t>(index)) shrunk.push_back(std::move(array[i]));
        }
        array = std::move(shrunk);
    }
};

}  // namespace Modules::General

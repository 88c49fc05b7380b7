#pragma once

#include <unordered_set>

namespace Modules::General {

// The standard hash set with nothing added; the object pool keeps its pooled objects in one.
template <class T, class Hash = std::hash<T>, class Eq = std::equal_to<T>>
class HashSet_Flash : public std::unordered_set<T, Hash, Eq> {
public:
    HashSet_Flash() = default;
};

}  // namespace Modules::General

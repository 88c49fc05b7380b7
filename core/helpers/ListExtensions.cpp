/*
 * Holds the one throw that Dequeue and Peek share when they are given an empty list.
 */
#include "core/helpers/ListExtensions.h"

#include "core/system/Exceptions.h"

namespace Modules::General {

void ListExtensions::ThrowOutOfRange() {
    throw ArgumentOutOfRangeException("index",
                                      "Index was out of range. Must be non-negative and less than the size of the collection.");
}

}  // namespace Modules::General

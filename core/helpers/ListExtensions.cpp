#include "core/helpers/ListExtensions.h"

namespace Modules::General {

void ListExtensions::ThrowOutOfRange() {
    throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
}

}  // namespace Modules::General

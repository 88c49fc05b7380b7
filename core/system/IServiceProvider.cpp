/*
 * Builds the error that GetRequiredService and GetRequiredServices raise when nothing usable
 * answers for a type.
 */
#include "core/system/IServiceProvider.h"

#include "core/system/Exceptions.h"

namespace Modules::General::detail {

void ThrowMissingService(const Type& type) {
    throw InvalidOperationException("There is no service of type '" + type.DisplayName() + "'.");
}

}  // namespace Modules::General::detail

/*
 * Looks services up by a runtime type; the required forms throw where the plain ones return an
 * empty answer.
 */
#include "core/ioc/ServiceDescriptorExtensions.h"

namespace Modules::General::Ioc {

Object GetRequiredService(IServiceProvider& provider, const Type& type) {
    Object answer = provider.GetService(type);
    if (!answer) Modules::General::detail::ThrowMissingService(type);
    return answer;
}

Object GetServices(IServiceProvider& provider, const Type& elementType) {
    return provider.GetService(Type::SequenceOf(SequenceKind::ReadOnlyList, elementType));
}

Object GetRequiredServices(IServiceProvider& provider, const Type& elementType) {
    Object answer = GetServices(provider, elementType);
    // Reports the element type, although the lookup was for a list of it.
    if (!answer) Modules::General::detail::ThrowMissingService(elementType);
    return answer;
}

}  // namespace Modules::General::Ioc

#pragma once

#include "core/system/CancellationToken.h"

namespace Modules::General::Utilities {

// The plain cancellation-token source under the name the platform services use; it adds nothing.
class EngineCancellationTokenSource : public CancellationTokenSource {
public:
    using CancellationTokenSource::CancellationTokenSource;
};

}  // namespace Modules::General::Utilities

/*
 * Gives log lines a readable name for a start outcome; a number outside the enum, such as 9,
 * passes through the switch and comes back as "9".
 */
#include "core/startup/InitializationStatus.h"

namespace Modules::General {

std::string ToString(InitializationStatus value) {
    switch (value) {
        case InitializationStatus::None: return "None";
        case InitializationStatus::Success: return "Success";
        case InitializationStatus::Failed: return "Failed";
        case InitializationStatus::Warning: return "Warning";
        case InitializationStatus::Skipped: return "Skipped";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General

#pragma once

#include <optional>
#include <string>

#include "core/contracts/advertising/AdModule.h"

namespace Modules::Max {

// The ad revenue record of a paid impression, as the analytics layer sends it on.
class MaxUtils {
public:
    MaxUtils() = delete;

    // The SDK's description of a paid impression, read from its JSON: absent members stay absent.
    struct ImpressionInfo {
        std::optional<std::string> adUnitIdentifier;
        std::optional<std::string> networkName;
        std::optional<std::string> creativeIdentifier;
        std::optional<std::string> placement;
        std::optional<std::string> networkPlacement;
        std::optional<std::string> waterfallName;
        std::optional<std::string> waterfallTestName;
        // Empty when missing or not a finite number.
        std::optional<double> revenue;
    };

    // Reads the SDK's ad info JSON (size and depth limited); none when it is not a JSON object.
    static std::optional<ImpressionInfo> ReadImpression(const std::string& adInfoJson);

    // Captures the application's version once.
    static void Initialize();
    static const std::string& AppVersion();

    // The twelve-member record, compact, every value a string or null where the SDK gave none.
    static std::string GetRevenueInfo(General::Abstraction::AdModule module, const ImpressionInfo& info,
                                      const std::optional<std::string>& countryCode,
                                      const std::optional<std::string>& userSegment);

    // A double in the invariant general format: shortest round trip, "." as decimal point, an exponent
    // ("1E-05", "1E+15") from 1e-5 down and from 1e15 up.
    static std::string InvariantGeneral(double value);
};

}  // namespace Modules::Max

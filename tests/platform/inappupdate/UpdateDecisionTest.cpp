/*
 * Feeds a table of versions, rules and times to the update decision, which takes the current time
 * as an input and so needs no clock, server or popup.
 */
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/inappupdate/UpdateDecision.h"

namespace {

using namespace Modules::General::InAppUpdate;
using std::chrono::hours;

// The forced rule comes first and needs app < forced <= store. Otherwise the soft rule applies:
// with the app at 1.2.0, forced 1.3.0 and the store at 1.2.5, the result is Soft if soft updates
// are on and None if not.
TEST(UpdateDecisionTest, ForcedThenSoftWithAWholeWeekCooldown) {
    // A fixed time 1000 days after the epoch, so going back a week stays above zero.
    const auto now = std::chrono::system_clock::time_point{} + hours(24 * 1000);
    struct Case {
        const char* what;
        std::string app, forced;
        std::optional<std::string> store;
        bool soft;
        // Empty means that no soft update was shown before, so no cooldown applies.
        std::optional<hours> sinceLastSoft;
        UpdateKind expected;
    };
    const Case cases[] = {
        {"forced, store has it", "1.2.0", "1.3.0", "1.3.0", false, std::nullopt, UpdateKind::Forced},
        {"forced, store behind", "1.2.0", "1.3.0", "1.2.5", false, std::nullopt, UpdateKind::None},
        {"forced missing, soft rules", "1.2.0", "1.3.0", "1.2.5", true, std::nullopt, UpdateKind::Soft},
        {"same version", "1.2.0", "", "1.2.0", true, std::nullopt, UpdateKind::None},
        {"6 d 23 h", "1.2.0", "", "1.3.0", true, hours(6 * 24 + 23), UpdateKind::None},
        {"7 d", "1.2.0", "", "1.3.0", true, hours(7 * 24), UpdateKind::Soft},
        {"no store version", "1.2.0", "1.3.0", std::nullopt, true, std::nullopt, UpdateKind::None},
        {"unparseable app", "one", "1.3.0", "1.3.0", true, std::nullopt, UpdateKind::None},
        {"unparseable forced", "1.2.0", "x", "1.3.0", true, std::nullopt, UpdateKind::Soft},
        {"shorter app ranks lower", "1.3", "1.3.0", "1.3.0", false, std::nullopt, UpdateKind::Forced},
    };
    for (const Case& c : cases) {
        UpdateInputs inputs{c.app, c.forced, c.store, c.soft, std::nullopt, now};
        if (c.sinceLastSoft) inputs.lastSoftUpdate = now - *c.sinceLastSoft;
        EXPECT_EQ(DecideUpdate(inputs), c.expected) << c.what;
    }
}

}  // namespace

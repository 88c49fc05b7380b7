/*
 * Formats a tick count as timer text. Each formatter splits the span once and joins the components
 * it shows, so the carry between units is worked out in one place. The first three return a fixed
 * zero text for spans not above 0; the last two also format negative spans, where each component
 * brings its own sign.
 */
#include "core/helpers/TimeSpanExtension.h"

#include <fmt/format.h>

namespace Modules::General {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr std::int64_t kTicksPerDay = kTicksPerHour * 24;

struct Components {
    std::int64_t days, hours, minutes, seconds;
};

// Integer division truncates toward zero and % takes the sign of the dividend: -65 s gives minutes
// -1 and seconds -5, which ToTimerString prints as "-01:-05". Days have no upper limit.
Components Split(TimeSpanExtension::Ticks span) {
    const std::int64_t t = span.count();
    return {t / kTicksPerDay, (t / kTicksPerHour) % 24, (t / kTicksPerMinute) % 60, (t / kTicksPerSecond) % 60};
}

// At least two digits; a negative value keeps its minus sign before the digits ("-05").
std::string D2(std::int64_t v) {
    return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v);
}

}  // namespace

std::string TimeSpanExtension::ToHHMMSS(Ticks span) {
    if (span.count() <= 0) return "00:00:00";
    const Components c = Split(span);
    return D2(c.hours) + ":" + D2(c.minutes) + ":" + D2(c.seconds);
}

std::string TimeSpanExtension::ToHHMM(Ticks span) {
    if (span.count() <= 0) return "00:00";
    const Components c = Split(span);
    return D2(c.hours) + ":" + D2(c.minutes);
}

std::string TimeSpanExtension::ToMMSS(Ticks span) {
    if (span.count() <= 0) return "00:00";
    const Components c = Split(span);
    return D2(c.minutes) + ":" + D2(c.seconds);
}

std::string TimeSpanExtension::ToTimerString(Ticks span) {
    const Components c = Split(span);
    // 1 day 1 h 5 min 3 s gives "65:03".
    return D2(c.hours * 60 + c.minutes) + ":" + D2(c.seconds);
}

std::string TimeSpanExtension::ToShortTimeString(Ticks span) {
    const Components c = Split(span);
    // 1 day 2 h 3 min 4 s gives "26:03:04".
    return fmt::format("{}", c.days * 24 + c.hours) + ":" + D2(c.minutes) + ":" + D2(c.seconds);
}

}  // namespace Modules::General

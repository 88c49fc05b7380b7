#pragma once

// Timer texts of a time span. The components follow the usual time-span rules: days, hours (0-23),
// minutes and seconds (0-59) are each truncated toward zero and carry the sign of the span.

#include <chrono>
#include <cstdint>
#include <string>

namespace Modules::General {

struct TimeSpanExtension {
    // Ticks of 100 ns, the resolution every component is counted in.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

    // "00:00:00" when the span is not above 0; else hours, minutes and seconds as HH:MM:SS (days dropped).
    static std::string ToHHMMSS(Ticks span);
    // "00:00" when not above 0; else hours and minutes as HH:MM.
    static std::string ToHHMM(Ticks span);
    // "00:00" when not above 0; else minutes and seconds as MM:SS (hours and days dropped).
    static std::string ToMMSS(Ticks span);
    // (hours * 60 + minutes) and seconds as MM:SS, no sign check, days dropped.
    static std::string ToTimerString(Ticks span);
    // (days * 24 + hours) without leading zero, then :MM:SS; no sign check.
    static std::string ToShortTimeString(Ticks span);

    template <class Rep, class Period>
    static std::string ToHHMMSS(std::chrono::duration<Rep, Period> span) { return ToHHMMSS(ToTicks(span)); }
    template <class Rep, class Period>
    static std::string ToHHMM(std::chrono::duration<Rep, Period> span) { return ToHHMM(ToTicks(span)); }
    template <class Rep, class Period>
    static std::string ToMMSS(std::chrono::duration<Rep, Period> span) { return ToMMSS(ToTicks(span)); }
    template <class Rep, class Period>
    static std::string ToTimerString(std::chrono::duration<Rep, Period> span) {
        return ToTimerString(ToTicks(span));
    }
    template <class Rep, class Period>
    static std::string ToShortTimeString(std::chrono::duration<Rep, Period> span) {
        return ToShortTimeString(ToTicks(span));
    }

private:
    template <class Rep, class Period>
    static Ticks ToTicks(std::chrono::duration<Rep, Period> span) {
        return std::chrono::duration_cast<Ticks>(span);
    }
};

}  // namespace Modules::General

/*
 * Converts between calendar fields, system clock instants, local wall-clock time and the 64-bit
 * binary form, with ticks as the common unit. Conversions to and from local time go through the
 * two offset lookups: one starts from a UTC instant, the other from a wall-clock time, and each
 * must be given ticks of its own sort. Both depend on the time zone the C library has at the
 * moment of the call.
 */
#include "core/state/DateTime.h"

#include <ctime>

namespace Modules::General {

namespace {

constexpr std::uint64_t kKindShift = 62;
constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080,
    // and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates toward zero, so a negative inexact quotient is lowered by one. One tick
    // before 1970 thus falls in second -1, not in second 0.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t TicksToUnixSeconds(std::int64_t ticks) {
    return FloorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond);
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(UnixEpochTicks + seconds * TicksPerSecond, kind);
}

std::int64_t DateTime::LocalOffsetAtUtc(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>(TicksToUnixSeconds(utcTicks));
    std::tm local{};
    // A failed lookup counts as offset 0, so the caller treats local time as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

std::int64_t DateTime::LocalOffsetAtLocal(std::int64_t localTicks) {
    // The wall-clock fields as if they were UTC, handed to mktime, which finds the instant (and with it
    // the offset) that shows this wall-clock time.
    const std::time_t asIfUtc = static_cast<std::time_t>(TicksToUnixSeconds(localTicks));
    std::tm fields{};
    if (!gmtime_r(&asIfUtc, &fields)) return 0;
    // gmtime_r leaves this at 0, which would make mktime read a summer time as standard time; -1
    // lets it decide from the zone's rules.
    fields.tm_isdst = -1;
    const std::time_t instant = std::mktime(&fields);
    if (instant == static_cast<std::time_t>(-1)) return 0;
    std::tm local{};
    if (!localtime_r(&instant, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

DateTime DateTime::FromUtc(std::chrono::system_clock::time_point instant) {
    const auto since = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        instant.time_since_epoch());
    return DateTime(UnixEpochTicks + since.count(), DateTimeKind::Utc);
}

DateTime DateTime::FromLocal(std::chrono::system_clock::time_point instant) {
    DateTime utc = FromUtc(instant);
    return DateTime(utc.ticks + LocalOffsetAtUtc(utc.ticks), DateTimeKind::Local);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    const std::int64_t utcTicks = kind == DateTimeKind::Local ? ticks - LocalOffsetAtLocal(ticks) : ticks;
    using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(TickDuration(utcTicks - UnixEpochTicks)));
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // An unspecified value is taken as local time here, while ToLocalTime takes it as UTC.
    if (kind == DateTimeKind::Unspecified) return DateTime(ticks - LocalOffsetAtLocal(ticks), DateTimeKind::Utc);
    return DateTime(ticks - LocalOffsetAtLocal(ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return DateTime(ticks + LocalOffsetAtUtc(ticks), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        std::int64_t stored = ticks - LocalOffsetAtLocal(ticks);
        // Just after tick 0, a zone ahead of UTC makes the UTC ticks negative. Adding 2^62 keeps
        // them within the low 62 bits: local tick 0 at one hour ahead is stored as 2^62 -
        // 36,000,000,000.
        if (stored < 0) stored += kTicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalMask);
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) |
                                     (static_cast<std::uint64_t>(kind) << kKindShift));
}

DateTime DateTime::FromBinary(std::int64_t data) {
    // Only the top bit is tested, so the kind bits 10 and 11 both read as local.
    if (static_cast<std::uint64_t>(data) & kLocalMask) {
        std::int64_t utc = data & kTicksMask;
        // The last day below 2^62 lies far above MaxTicks, so a number there can only be a wrapped
        // negative and is unwrapped.
        if (utc > kTicksCeiling - TicksPerDay) utc -= kTicksCeiling;
        std::int64_t local = utc + LocalOffsetAtUtc(utc);
        // The offset now may differ from the one at writing and push the result out of range. A
        // whole day brings it back without changing the time of day.
        if (local < 0) local += TicksPerDay;
        if (local > MaxTicks) local -= TicksPerDay;
        return DateTime(local, DateTimeKind::Local);
    }
    // The shift is unsigned, so no sign bits come in; with the top bit clear the result is 0 or 1.
    const auto kind = static_cast<DateTimeKind>(static_cast<std::uint64_t>(data) >> kKindShift);
    return DateTime(data & kTicksMask, kind);
}

}  // namespace Modules::General

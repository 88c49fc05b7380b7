#pragma once

#include <chrono>
#include <cstdint>

namespace Modules::General {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time: ticks of 100 ns since 1 January of the year 1, 00:00, and whether they
// count UTC, the local wall clock, or neither. The 64-bit binary form keeps both in one number: the
// low 62 bits the ticks, the top two bits the kind (a local value keeps the ticks of the same instant
// in UTC, so it reads back right after a change of the clock's offset, such as daylight saving).
struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    // Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t t, DateTimeKind k = DateTimeKind::Unspecified) : ticks(t), kind(k) {}
    // Midnight plus the time of day, in the given kind.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    // The instant as a UTC date-time, or as the local wall clock at that instant.
    static DateTime FromUtc(std::chrono::system_clock::time_point instant);
    static DateTime FromLocal(std::chrono::system_clock::time_point instant);
    static DateTime UtcNow() { return FromUtc(std::chrono::system_clock::now()); }
    static DateTime Now() { return FromLocal(std::chrono::system_clock::now()); }

    // The instant this value names: local values through the local offset of that moment; UTC and
    // unspecified values are taken as UTC.
    std::chrono::system_clock::time_point ToTimePoint() const;
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);

    // The local clock's offset from UTC, in ticks, at a UTC instant / for a local wall-clock time.
    static std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);
    static std::int64_t LocalOffsetAtLocal(std::int64_t localTicks);

    // Same ticks and kind.
    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace Modules::General

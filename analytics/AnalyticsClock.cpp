/*
 * Gives analytics its times from a replaceable source or from the real clocks, and writes times as
 * text. Set and Reset swap one shared source under a mutex; each read copies the pointer under
 * that mutex and calls the clock after releasing it. FormatIso cuts up the text of FormatGeneral,
 * so the two depend on one layout.
 */
#include "analytics/AnalyticsClock.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/runtime/Time.h"

namespace Modules::Analytics {

using General::DateTime;

namespace {
std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}
// SourceMutex must be held while this reference is read or changed.
std::shared_ptr<const AnalyticsClock::Source>& Current() {
    static std::shared_ptr<const AnalyticsClock::Source> source;
    return source;
}
std::shared_ptr<const AnalyticsClock::Source> Read() {
    std::lock_guard lock(SourceMutex());
    // The returned copy keeps the source alive if Set or Reset replaces it during a clock call.
    return Current();
}
}  // namespace

DateTime AnalyticsClock::LocalNow() {
    auto source = Read();
    return source && source->localNow ? source->localNow() : DateTime::Now();
}

DateTime AnalyticsClock::UtcNow() {
    auto source = Read();
    return source && source->utcNow ? source->utcNow() : DateTime::UtcNow();
}

double AnalyticsClock::RealtimeSinceStartup() {
    auto source = Read();
    return source && source->realtimeSinceStartup ? source->realtimeSinceStartup() : loom::Time::RealtimeSinceStartup();
}

void AnalyticsClock::Set(Source source) {
    std::lock_guard lock(SourceMutex());
    // Replaces the whole source without merging: setting only utcNow drops a localNow set earlier.
    Current() = std::make_shared<const Source>(std::move(source));
}

void AnalyticsClock::Reset() {
    std::lock_guard lock(SourceMutex());
    Current().reset();
}

std::string AnalyticsClock::FormatGeneral(DateTime value) {
    using namespace std::chrono;
    // Negative ticks count as 0, which keeps the divisions and remainders below from going
    // negative.
    const std::int64_t ticks = value.ticks < 0 ? 0 : value.ticks;
    const std::int64_t dayNumber = ticks / DateTime::TicksPerDay;
    const std::int64_t secondOfDay = (ticks % DateTime::TicksPerDay) / DateTime::TicksPerSecond;
    // sys_days counts from 1970-01-01, so the day number is shifted by the epoch's own day number.
    const std::int64_t epochDay = DateTime::UnixEpochTicks / DateTime::TicksPerDay;
    const year_month_day date{sys_days{days{dayNumber - epochDay}}};
    char text[32];
    // The zero-padded widths keep each part at a fixed position, which FormatIso relies on. Second
    // 4647 of the day gives 01:17:27.
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return text;
}

}  // namespace Modules::Analytics

namespace Modules::Analytics {

std::string AnalyticsClock::FormatIso(DateTime value) {
    const std::string general = FormatGeneral(value);  // MM/dd/yyyy HH:mm:ss
    // The same clamp as in FormatGeneral, so the milliseconds belong to the time it wrote.
    const std::int64_t ticks = value.ticks < 0 ? 0 : value.ticks;
    char text[40];
    // Year, month, day and time are cut from positions 6, 0, 3 and 11: "12/18/2026 01:17:27"
    // becomes 2026-12-18T01:17:27. Milliseconds are truncated, so 1,239,999 ticks give .123; the Z
    // is added without any conversion.
    std::snprintf(text, sizeof text, "%s-%s-%sT%s.%03dZ", general.substr(6, 4).c_str(), general.substr(0, 2).c_str(),
                  general.substr(3, 2).c_str(), general.substr(11).c_str(),
                  static_cast<int>(ticks / 10'000 % 1000));
    return text;
}

}  // namespace Modules::Analytics

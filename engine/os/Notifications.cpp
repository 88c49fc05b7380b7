/*
 * Keeps channels, the permission and scheduled notifications in one process-wide state that
 * mirrors a JSON file. The public calls take its mutex, and those that use stored data first call
 * LoadLocked, which reads the file only when nothing is loaded or the data folder has changed.
 * Changes are made in memory and then written out whole by SaveLocked. A permission request is
 * answered later, by a task on the main-thread queue that takes the same mutex.
 */
#include "engine/os/Notifications.h"

#include <climits>
#include <ctime>
#include <stdexcept>
#include <filesystem>
#include <mutex>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/os/Files.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/runtime/MainThreadQueue.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace loom {

namespace {

constexpr const char* kFileName = "notifications.json";

// The mutex guards every field. desktopAnswer is never stored in the file, and neither loading nor
// Reload resets it.
struct State {
    std::mutex mutex;
    bool loaded = false;
    fs::path folder;
    NotificationPermission permission = NotificationPermission::NotRequested;
    NotificationPermission desktopAnswer = NotificationPermission::Allowed;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int nextId = 1;
    // The file reads back as what is held: a change that changes nothing is not written again.
    bool onDisk = false;
};

State& Shared() {
    static State state;
    return state;
}

std::string Utc(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Outside numbers are checked before any arithmetic or conversion: a whole number within [lo, hi],
// else a read error naming the field.
std::int64_t WholeIn(const json& j, const char* field, std::int64_t lo, std::int64_t hi) {
    if (!j.is_number_integer()) throw std::runtime_error(fmt::format("\"{}\" is not a whole number", field));
    // Unsigned values are compared as unsigned, so hi must not be negative. Converted first,
    // 18446744073709551615 would become -1 and pass the visibility range of -1 to 1.
    const bool inRange = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                                : j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
    // The second test catches unsigned values under lo, such as an id of 0 where lo is 1. It runs
    // only once the value is known to fit a signed 64-bit integer.
    if (!inRange || j.get<std::int64_t>() < lo) throw std::runtime_error(fmt::format("\"{}\" is out of range", field));
    return j.get<std::int64_t>();
}

std::int64_t WholeIn(const json& object, const char* field, std::int64_t fallback, std::int64_t lo, std::int64_t hi) {
    auto it = object.find(field);
    return it == object.end() ? fallback : WholeIn(*it, field, lo, hi);
}

// Fire times a record may hold, in seconds: from 1970 to the last second the system clock can hold
// (its ticks are nanoseconds, so that is in the year 2262).
constexpr std::int64_t kLastFireSecond =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count() - 1;

// Drops the fraction of a second, so a fire time read back from the file can be up to a second
// earlier than the one scheduled.
std::int64_t ToSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The caller must hold s.mutex. Everything stored is reset before reading, so nothing from a
// previous folder leaks into the new one.
void LoadLocked(State& s) {
    fs::path folder = Paths::DataFolder();
    if (s.loaded && folder == s.folder) return;
    s.permission = NotificationPermission::NotRequested;
    s.channels.clear();
    s.scheduled.clear();
    s.nextId = 1;
    // Set before the read, so a missing or damaged file is tried once and not again on every call.
    // onDisk stays false in both cases, which makes the next change write a file.
    s.loaded = true;
    s.folder = folder;
    s.onDisk = false;
    auto text = Files::Read(folder / kFileName, Files::kSaveReadLimit);
    if (!text) return;
    try {
        const json root = ParseOutsideJsonOrThrow(*text);
        if (!root.is_object()) throw std::runtime_error("not a JSON object");
        s.permission = static_cast<NotificationPermission>(WholeIn(root, "permission", 0, 0, 4));
        s.nextId = static_cast<int>(WholeIn(root, "nextId", 1, 1, INT_MAX - 1));
        // A pending request lives only in its request object and the queue, so after a restart
        // nothing would ever answer it.
        if (s.permission == NotificationPermission::RequestPending) s.permission = NotificationPermission::NotRequested;
        for (const auto& c : root.value("channels", json::array())) {
            NotificationChannel channel;
            channel.id = c.at("id").get<std::string>();
            channel.name = c.value("name", "");
            channel.description = c.value("description", "");
            channel.importance = static_cast<NotificationImportance>(WholeIn(c, "importance", 3, 0, 5));
            channel.visibility = static_cast<LockScreenVisibility>(WholeIn(c, "visibility", 1, -1, 1));
            channel.canBypassDnd = c.value("canBypassDnd", false);
            channel.canShowBadge = c.value("canShowBadge", false);
            channel.enableLights = c.value("enableLights", false);
            channel.enableVibration = c.value("enableVibration", false);
            s.channels.push_back(std::move(channel));
        }
        for (const auto& n : root.value("scheduled", json::array())) {
            ScheduledNotification item;
            item.id = static_cast<int>(WholeIn(n.at("id"), "id", 1, INT_MAX - 1));
            item.channelId = n.at("channel").get<std::string>();
            item.title = n.value("title", "");
            item.text = n.value("text", "");
            // The upper bound keeps the conversion to the clock's nanosecond ticks from
            // overflowing: the largest accepted value is 9223372035 seconds.
            item.fireTime = std::chrono::system_clock::time_point(
                std::chrono::seconds(WholeIn(n.at("fireTime"), "fireTime", 0, kLastFireSecond)));
            // Protects against a nextId that lags behind the items: with nextId 3 and items 5 and
            // 9, the next id is 10.
            s.nextId = std::max(s.nextId, item.id + 1);
            s.scheduled.push_back(std::move(item));
        }
        s.onDisk = true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Notifications: {} is unreadable ({}); starting with no notifications",
                               (folder / kFileName).string(), e.what()));
        // One bad record rejects the whole file, so entries read before the error are dropped too.
        // nextId keeps any value already read, so numbering carries on from there.
        s.permission = NotificationPermission::NotRequested;
        s.channels.clear();
        s.scheduled.clear();
    }
}

void SaveLocked(State& s) {
    json channels = json::array();
    for (const auto& c : s.channels) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)},
                            {"visibility", static_cast<int>(c.visibility)},
                            {"canBypassDnd", c.canBypassDnd},
                            {"canShowBadge", c.canShowBadge},
                            {"enableLights", c.enableLights},
                            {"enableVibration", c.enableVibration}});
    }
    json scheduled = json::array();
    for (const auto& n : s.scheduled) {
        // fireTimeText is for people reading the file; loading uses fireTime alone.
        scheduled.push_back({{"id", n.id},
                             {"channel", n.channelId},
                             {"title", n.title},
                             {"text", n.text},
                             {"fireTime", ToSeconds(n.fireTime)},
                             {"fireTimeText", Utc(n.fireTime)}});
    }
    json root{{"permission", static_cast<int>(s.permission)},
              {"nextId", s.nextId},
              {"channels", channels},
              {"scheduled", scheduled}};
    // The replace handler substitutes invalid UTF-8 in a title or text, where dump would otherwise
    // throw. A failed write leaves onDisk false, so the next RegisterChannel or CancelAll writes
    // even if it changes nothing.
    s.onDisk = Files::WriteAtomically(s.folder / kFileName, root.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

// Must compare every stored field: a field left out here could change without RegisterChannel
// saving it.
bool SameChannel(const NotificationChannel& a, const NotificationChannel& b) {
    return a.id == b.id && a.name == b.name && a.description == b.description && a.importance == b.importance &&
           a.visibility == b.visibility && a.canBypassDnd == b.canBypassDnd && a.canShowBadge == b.canShowBadge &&
           a.enableLights == b.enableLights && a.enableVibration == b.enableVibration;
}

}  // namespace

NotificationPermission NotificationPermissionRequest::State() const { return state_; }

void Notifications::RegisterChannel(const NotificationChannel& channel) {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    bool replaced = false;
    bool changed = false;
    for (auto& c : s.channels) {
        // The loop does not stop at the first match, so if the file holds an id twice, both
        // entries are updated.
        if (c.id == channel.id) {
            changed = changed || !SameChannel(c, channel);
            c = channel;
            replaced = true;
        }
    }
    if (!replaced) s.channels.push_back(channel);
    Log::Info(fmt::format("Notifications: channel \"{}\" ({}) registered", channel.id, channel.name));
    // Registering an identical channel at each start costs no disk write as long as the file is
    // current.
    if (!replaced || changed || !s.onDisk) SaveLocked(s);
}

std::vector<NotificationChannel> Notifications::Channels() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.channels;
}

NotificationPermission Notifications::Permission() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.permission;
}

std::shared_ptr<NotificationPermissionRequest> Notifications::RequestPermission() {
    auto request = std::make_shared<NotificationPermissionRequest>();
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    // Denied is not final: it goes on to ask again, as NotRequested does.
    if (s.permission == NotificationPermission::Allowed ||
        s.permission == NotificationPermission::DeniedDontAskAgain) {
        request->state_ = s.permission;
        return request;
    }
    Log::Info("Notifications: asking for the permission to post");
    // The task locks the mutex held here, so it has to run after this function returns, not inside
    // Post. It holds the request by shared pointer, so the answer is recorded even if the caller
    // drops its copy. Until then Permission() still reports the old value.
    MainThreadQueue::Shared().Post([request] {
        auto& st = Shared();
        std::lock_guard inner(st.mutex);
        // Loaded again because Reload or a change of data folder may have come between the request
        // and its answer.
        LoadLocked(st);
        // The answer is read when the task runs, so SetDesktopAnswer still counts if called after
        // RequestPermission but before the queue is drained.
        st.permission = st.desktopAnswer;
        request->state_ = st.desktopAnswer;
        Log::Info(fmt::format("Notifications: permission answered {}", static_cast<int>(st.desktopAnswer)));
        SaveLocked(st);
    });
    return request;
}

void Notifications::SetDesktopAnswer(NotificationPermission answer) {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    s.desktopAnswer = answer;
}

int Notifications::Schedule(const std::string& channelId, const std::string& title, const std::string& text,
                            std::chrono::system_clock::time_point fireTime) {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    bool known = false;
    // Channels restored from the file count as registered too.
    for (const auto& c : s.channels) known = known || c.id == channelId;
    if (!known) {
        Log::Warning(fmt::format("Notifications: no channel \"{}\"; \"{}\" is not scheduled", channelId, title));
        return 0;
    }
    if (s.nextId >= INT_MAX - 1) s.nextId = 1;  // ids stay positive; after two billion, they start again
    // The fire time is not compared with the present, so a past time is stored like any other.
    ScheduledNotification item{s.nextId++, channelId, title, text, fireTime};
    Log::Info(fmt::format("Notifications: #{} on \"{}\" at {}: {} | {}", item.id, channelId, Utc(fireTime), title,
                          text));
    s.scheduled.push_back(std::move(item));
    SaveLocked(s);
    // The item has been moved from, so its id is derived from the counter, which the lock keeps
    // unchanged. The id is returned even when the save failed; the item is then held in memory
    // only.
    return s.nextId - 1;
}

std::vector<ScheduledNotification> Notifications::Scheduled() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.scheduled;
}

void Notifications::CancelAll() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    // An empty schedule is still written when the file is missing or stale. Channels, the
    // permission and nextId stay, so cancelling does not restart the numbering.
    if (s.scheduled.empty() && s.onDisk) return;
    if (!s.scheduled.empty()) Log::Info(fmt::format("Notifications: {} cancelled", s.scheduled.size()));
    s.scheduled.clear();
    SaveLocked(s);
}

void Notifications::Reload() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    // Only marks the state as stale; the folder lookup and the read happen in the next call that
    // loads.
    s.loaded = false;
}

}  // namespace loom

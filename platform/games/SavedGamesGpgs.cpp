/*
 * Keeps a game's progress in a map of typed values and mirrors it to the cloud as one JSON object
 * through a Java plug-in. Setters change the map and may call Save(), which turns it into text and
 * hands it to the plug-in; a load request comes back through a callback, is moved to the main
 * thread and replaces the map. Cloud calls return silently until Initialize() has found a
 * signed-in player and both permissions are granted, while local reads and writes work at any
 * time. Separate locks cover the map, the Java class handle and the store's lifetime. GpgsManager
 * at the end builds the service objects in order of dependency.
 */
#include "platform/games/SavedGamesGpgs.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/runtime/ThreadDispatcher.h"
#include "core/startup/PlatformInfo.h"
#include "engine/os/JsonLimits.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"

namespace Modules::General::GooglePlayGameServices {

namespace {
using DateTime = Abs::ISavedGamesGpgs::DateTime;

// Date-times travel as ISO 8601 UTC text with milliseconds: 2026-01-02T03:04:05.006Z.
std::string FormatDate(DateTime value) {
    using namespace std::chrono;
    // floor, unlike a cast, rounds towards the past, so the time of day is never negative, even
    // before 1970. One millisecond before the epoch gives day 1969-12-31 and a remainder of
    // 23:59:59.999; truncation would give 1970-01-01 and minus one millisecond.
    const auto ms = floor<milliseconds>(value);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss time{ms - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  static_cast<int>(time.subseconds().count()));
    return text;
}

// The reverse of FormatDate, strict enough that ordinary text is not taken for a date. It also
// accepts a missing fraction or one of another length. A text with an offset, such as
// 2026-01-02T03:04:05+02:00, gives nothing and so stays a string.
std::optional<DateTime> ParseDate(const std::string& text) {
    int y, mo, d, h, mi, s, consumed = 0;
    // 20 is the length of the shortest accepted form, 2026-01-02T03:04:05Z. %n stores how many
    // characters were read, 19 for that text, and is not counted in the result, hence the
    // comparison with 6.
    if (text.size() < 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) return std::nullopt;
    std::size_t at = static_cast<std::size_t>(consumed);
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        int digits = 0;
        // Reads all fraction digits but keeps the first three, then pads to three: .5 becomes 500
        // and .1234567 becomes 123.
        for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits)
            if (digits < 3) millis = millis * 10 + (text[at] - '0');
        for (; digits < 3; ++digits) millis *= 10;
    }
    // The Z has to be the very last character, so anything after it rejects the text.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() catches days the month does not have, such as 2026-02-30. Hour 24 and second 60 are
    // refused as well.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_days(date) + hours(h) + minutes(mi) + seconds(s) + milliseconds(millis);
}

// Dates become strings because JSON has no date type; the other alternatives map directly. A
// double that is NaN or infinite is written as null by nlohmann::json when dumped, so it comes
// back as null after a cloud round trip.
nlohmann::ordered_json ToJsonValue(const SavedGamesGpgs::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, DateTime>) return FormatDate(v);
            else return v;
        },
        value);
}

// A JSON member as a stored value; nothing for what a flat cloud save cannot hold (objects, arrays).
std::optional<SavedGamesGpgs::Value> FromJsonValue(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return SavedGamesGpgs::Value(nullptr);
        case nlohmann::json::value_t::boolean: return SavedGamesGpgs::Value(json.get<bool>());
        case nlohmann::json::value_t::number_integer: return SavedGamesGpgs::Value(json.get<std::int64_t>());
        // The parser reports integers without a minus sign as unsigned, so an ordinary 42 arrives
        // here and becomes an int64. Only values above the int64 maximum, from 9223372036854775808
        // on, become a double, which keeps their size but may lose the last digits.
        case nlohmann::json::value_t::number_unsigned: {
            const auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return SavedGamesGpgs::Value(static_cast<double>(v));
            return SavedGamesGpgs::Value(static_cast<std::int64_t>(v));
        }
        case nlohmann::json::value_t::number_float: return SavedGamesGpgs::Value(json.get<double>());
        case nlohmann::json::value_t::string: {
            const auto text = json.get<std::string>();
            // Any text in the date form loads as a DateTime, even if it was stored with
            // SetString(). GetString() formats dates back to text for that reason.
            if (auto date = ParseDate(text)) return SavedGamesGpgs::Value(*date);
            return SavedGamesGpgs::Value(text);
        }
        default: return std::nullopt;
    }
}

void OnMainThread(std::function<void()> call) {
    Scheduler::Instance()->CallMethodFromMainThread(QbAndroidJavaCallback::DummyObject(), Action(std::move(call)));
}
}  // namespace

void SavedGamesGpgs::ActualJavaClass::CallStatic(const std::string& methodName, const std::vector<Argument>& args) {
    ThreadDispatcher::CheckThreadAttach([&] {
        Jni::JavaClass handle;
        {
            // The lock covers only the lookup and the copy of the handle. The Java call runs on
            // the copy after the lock is released, so a slow call does not hold up other threads.
            std::lock_guard lock(mutex_);
            if (!handle_) handle_ = Jni::JavaClass::ForName(className_);
            handle = handle_;
        }
        handle.CallStaticVoid(methodName.c_str(), args);
    });
}

SavedGamesGpgs::SavedGamesGpgs(std::shared_ptr<SocialGpgs> socialGpgs, std::shared_ptr<IJavaClass> javaClass)
    : alive_(std::make_shared<Alive>()), socialGpgs_(std::move(socialGpgs)), javaClassHandle_(std::move(javaClass)) {
    alive_->self = this;
}

// Creates the real class on first use if none was injected. Once set, the pointer is never
// replaced, so the returned reference stays valid after the lock is released, for as long as the
// store lives.
SavedGamesGpgs::IJavaClass& SavedGamesGpgs::JavaClassHandle() {
    std::lock_guard lock(javaClassMutex_);
    if (!javaClassHandle_) javaClassHandle_ = std::make_shared<ActualJavaClass>(JavaClassName);
    return *javaClassHandle_;
}

SavedGamesGpgs::~SavedGamesGpgs() {
    // Waits for an answer being handled on another thread, then clears self so that answers still
    // queued find no store. The mutex is recursive, so code already running under it on this
    // thread can lock it again.
    std::lock_guard lock(alive_->mutex);
    alive_->self = nullptr;
}

bool SavedGamesGpgs::IsAuthenticated() const {
    // Tests the flag first, so the plug-in is not asked about permissions before Initialize() has
    // succeeded.
    return isInitialized_.load() && socialGpgs_ && socialGpgs_->HasPermission(Abs::GooglePermission::DriveAppFolder) &&
           socialGpgs_->HasPermission(Abs::GooglePermission::GamesLite);
}

// Runs in up to two passes. With a signed-in player it registers the callbacks and is done;
// otherwise it starts a sign-in and, on success, calls itself again on the main thread to take the
// first branch. After a failed sign-in the flag is still false, so a later call can try again.
void SavedGamesGpgs::Initialize() {
    if (isInitialized_.load()) return;
    JavaClassHandle().CallStatic(InitMethodName, {});
    auto localUser = socialGpgs_ ? socialGpgs_->LocalUserGpgsInstance() : nullptr;
    if (localUser && localUser->Authenticated()) {
        CustomDebug::Log("SavedGamesGpgs initialized.");
        isInitialized_ = true;
        // Answers come on the plug-in thread; they are handled on the main thread, while this store lives.
        std::weak_ptr<Alive> alive = alive_;
        // Wraps an answer so that it survives the change of thread and the end of the store. It
        // captures a weak pointer, not `this`, and on the main thread checks both that Alive still
        // exists and that self is set. The lock is held while the handler runs, so the destructor
        // cannot finish in the middle of it.
        const auto later = [alive](auto handle) {
            OnMainThread([alive, handle] {
                if (auto a = alive.lock()) {
                    std::lock_guard lock(a->mutex);
                    if (a->self) handle(*a->self);
                }
            });
        };
        auto saved = QbAndroidJavaCallback::ProxyCallback(std::function<void(bool)>([later](bool success) {
            later([success](SavedGamesGpgs& self) { self.OnGameProgressSaved(success); });
        }), -1);
        auto loaded = QbAndroidJavaCallback::ProxyCallback(std::function<void(std::string)>([later](std::string json) {
            // The text is captured by value because the handler runs later, after this callback's
            // own parameter is gone.
            later([json](SavedGamesGpgs& self) { self.OnJsonGameProgressLoaded(json); });
        }), -1);
        JavaClassHandle().CallStatic(SetCallbacksMethodName, {saved.AsArgument(), loaded.AsArgument()});
        return;
    }
    CustomDebug::Log("Try authenticate for initialize SavedGamesGpgs");
    if (!localUser) return;
    std::weak_ptr<Alive> alive = alive_;
    localUser->Authenticate(std::function<void(bool)>([alive](bool success) {
        if (!success) return;
        OnMainThread([alive] {
            if (auto a = alive.lock()) {
                std::lock_guard lock(a->mutex);
                if (a->self) a->self->Initialize();
            }
        });
    }));
}

// The common path of all typed setters. The inner scope releases mutex_ before Save(), which locks
// it again in ToJson(); the mutex is not recursive, so saving inside the scope would deadlock.
// DeleteKey() and DeleteAll() are built the same way.
void SavedGamesGpgs::Set(const std::string& key, Value value, bool save) {
    {
        std::lock_guard lock(mutex_);
        gameProgress_[key] = std::move(value);
    }
    if (save) Save();
}

void SavedGamesGpgs::SetBool(const std::string& key, bool value, bool s) { Set(key, value, s); }
// Widened because the stored variant has one floating type and, for SetInt(), one integer type.
// These are also the types the JSON reader produces, so a value reads the same before and after a
// cloud round trip.
void SavedGamesGpgs::SetFloat(const std::string& key, float value, bool s) { Set(key, static_cast<double>(value), s); }
void SavedGamesGpgs::SetDouble(const std::string& key, double value, bool s) { Set(key, value, s); }
void SavedGamesGpgs::SetInt(const std::string& key, std::int32_t value, bool s) { Set(key, static_cast<std::int64_t>(value), s); }
void SavedGamesGpgs::SetDateTime(const std::string& key, DateTime value, bool s) { Set(key, value, s); }
void SavedGamesGpgs::SetString(const std::string& key, const std::string& value, bool s) { Set(key, value, s); }

// Returns a copy made under the lock, so the getters can inspect the value without holding it.
std::optional<SavedGamesGpgs::Value> SavedGamesGpgs::Find(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = gameProgress_.find(key);
    if (it == gameProgress_.end()) return std::nullopt;
    return it->second;
}

// Numbers count as true unless zero: 7 gives true and 0.0 gives false. Null, text and dates give
// the default.
bool SavedGamesGpgs::GetBool(const std::string& key, bool defaultValue) {
    auto v = Find(key);
    if (!v) return defaultValue;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&*v)) return *i != 0;
    if (auto* d = std::get_if<double>(&*v)) return *d != 0;
    return defaultValue;
}

double SavedGamesGpgs::GetDouble(const std::string& key, double defaultValue) {
    auto v = Find(key);
    if (!v) return defaultValue;
    if (auto* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&*v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&*v)) return *d;
    return defaultValue;
}

float SavedGamesGpgs::GetFloat(const std::string& key, float defaultValue) {
    if (!Find(key)) return defaultValue;
    // NaN serves as the sign for "no number here": a text or date makes GetDouble() return it, and
    // the caller's default is used instead. A stored NaN ends the same way.
    const double value = GetDouble(key, std::numeric_limits<double>::quiet_NaN());
    return std::isnan(value) ? defaultValue : static_cast<float>(value);
}

std::int32_t SavedGamesGpgs::GetInt(const std::string& key, std::int32_t defaultValue) {
    auto v = Find(key);
    if (!v) return defaultValue;
    double value;
    if (auto* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&*v)) value = static_cast<double>(*i);
    else if (auto* d = std::get_if<double>(&*v)) value = std::nearbyint(*d);
    else return defaultValue;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // Converting an out-of-range double to an int is undefined behaviour, so this must stay before
    // the cast: 2147483648 gives the default.
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())) {
        CustomDebug::Write(LogLevel::Warning, "SavedGamesGpgs: " + key + " holds a number outside the int range; the default is used");
        return defaultValue;
    }
    return static_cast<std::int32_t>(value);
}

Abs::ISavedGamesGpgs::DateTime SavedGamesGpgs::GetDateTime(const std::string& key, DateTime defaultValue) {
    auto v = Find(key);
    if (!v) return defaultValue;
    if (auto* date = std::get_if<DateTime>(&*v)) return *date;
    return defaultValue;
}

std::string SavedGamesGpgs::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Find(key);
    if (!v || std::holds_alternative<std::nullptr_t>(*v)) return defaultValue;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    // Booleans read as True and False, not as the lower-case JSON words that dump() would give.
    // Only numbers reach the last line, where 42 gives 42 and 1.0 gives 1.0.
    if (auto* b = std::get_if<bool>(&*v)) return *b ? "True" : "False";
    if (auto* date = std::get_if<DateTime>(&*v)) return FormatDate(*date);
    return ToJsonValue(*v).dump();
}

// A key that holds null counts as present, although the getters answer its default.
bool SavedGamesGpgs::HasKey(const std::string& key) { return Find(key).has_value(); }

void SavedGamesGpgs::DeleteKey(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        // An absent key changes nothing, so no cloud save is made for it.
        if (gameProgress_.erase(key) == 0) return;
    }
    Save();
}

// Empties the local map and saves the empty object over the cloud copy. DeleteGameProgress()
// differs: it asks the plug-in to delete and leaves the map alone.
void SavedGamesGpgs::DeleteAll() {
    {
        std::lock_guard lock(mutex_);
        if (gameProgress_.empty()) return;
        gameProgress_.clear();
    }
    Save();
}

std::string SavedGamesGpgs::ToJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : gameProgress_) object[key] = ToJsonValue(value);
    return object.dump();
}

// Sends a snapshot of the whole map, not only what changed; a value set after ToJson() needs
// another save. When not authenticated it does nothing, and the values wait in the map.
void SavedGamesGpgs::Save() {
    if (!IsAuthenticated()) return;
    const std::string json = ToJson();
    CustomDebug::Log("Save GameProgress " + json);
    JavaClassHandle().CallStatic(SaveGameProgressMethodName, {std::optional<std::string>(json)});
}

void SavedGamesGpgs::LoadGameProgress() {
    if (!IsAuthenticated()) return;
    CustomDebug::Log("Load GameProgress");
    JavaClassHandle().CallStatic(LoadGameProgressMethodName, {});
}

void SavedGamesGpgs::DeleteGameProgress() {
    if (!IsAuthenticated()) return;
    CustomDebug::Log("Delete GameProgress");
    JavaClassHandle().CallStatic(DeleteGameProgressMethodName, {});
}

void SavedGamesGpgs::OnGameProgressSaved(bool success) {
    CustomDebug::Log(std::string("Gpgs: game progress saved ") + (success ? "True" : "False"));
    // A failed save keeps the local values (the next Save sends them again) instead of loading the cloud
    // copy over them.
    if (!success) CustomDebug::Write(LogLevel::Warning, "SavedGamesGpgs: the cloud save failed; local progress is kept for the next save");
    onProgressSaved_(success);
}

void SavedGamesGpgs::OnJsonGameProgressLoaded(const std::string& json) {
    CustomDebug::Log("Gpgs: json game progress loaded " + json);
    std::string why = "empty";
    std::optional<nlohmann::json> parsed = json.empty() ? std::nullopt : loom::ParseOutsideJson(json, {}, &why);
    // Valid JSON that is not an object, such as [1,2], is dropped here so that it takes the same
    // failure path as unparsable text.
    if (parsed && !parsed->is_object()) why = "not an object", parsed.reset();
    if (!parsed) {
        // The map stays as it is: an empty or broken cloud text must not reach the cloud on the next save.
        CustomDebug::Write(LogLevel::Warning, "SavedGamesGpgs: the cloud save is unreadable (" + why + "); local progress is kept");
        onProgressLoad_(false);
        return;
    }
    isLoaded_ = false;
    // Built apart from the live map and moved in under the lock, so other threads see either the
    // old map or the new one, never a half-filled one.
    std::map<std::string, Value> loaded;
    for (const auto& [key, value] : parsed->items()) {
        if (auto v = FromJsonValue(value)) loaded[key] = std::move(*v);
        else CustomDebug::Write(LogLevel::Warning, "SavedGamesGpgs: " + key + " in the cloud save is not a plain value; left out");
    }
    {
        std::lock_guard lock(mutex_);
        // Replaces the map instead of merging: with a=1 and b=2 in memory and a=5 in the cloud,
        // the result is only a=5.
        gameProgress_ = std::move(loaded);
    }
    // Raised after mutex_ is released, so a handler can call the getters and setters without
    // deadlock.
    onProgressLoad_(true);
    isLoaded_ = true;
}

// --- manager ---

GpgsManager& GpgsManager::Instance() {
    // Allocated once and never deleted, so the service objects are not torn down by static
    // destruction at exit. The initialization of a local static is thread-safe.
    static GpgsManager* instance = new GpgsManager();
    return *instance;
}

bool GpgsManager::IsGpgsAvailable() {
    // The order matters: the settings are read only after DoesInstanceExist() has confirmed them.
    return PlatformInfo::AndroidTarget() == AndroidTarget::GooglePlay && QbGPGSSettings::DoesInstanceExist() &&
           QbGPGSSettings::Instance().isGpgsEnabled;
}

GpgsManager::GpgsManager() {
    const Abs::IGpgsSettings* settings = QbGPGSSettings::DoesInstanceExist() ? &QbGPGSSettings::Instance() : nullptr;
    // Each object takes the one before it: the platform needs the local user, and the saved games
    // need the platform for sign-in and permissions.
    localUserGpgs_ = std::make_shared<LocalUserGpgs>();
    socialGpgs_ = std::make_shared<SocialGpgs>(localUserGpgs_, settings);
    savedGamesGpgs_ = std::make_shared<SavedGamesGpgs>(socialGpgs_);
}

}  // namespace Modules::General::GooglePlayGameServices

/*
 * Answers typed lookups by key from two layers: defaults registered in code and a JSON object read
 * from a data file. A plain getter first works out a default from the typed tables, then hands it
 * to RemoteInt, RemoteFloat or RemoteString, which returns the remote value instead when its kind
 * fits. Indexed getters take the text form, split it at spaces and parse one entry. The file is
 * read on the first remote lookup and kept until a reload. All state sits in one unlocked Tables
 * object shared by these functions.
 */
#include "game/services/RSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <set>

#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "engine/resources/Resources.h"
#include "engine/os/JsonLimits.h"

namespace {

// One key may sit in several default tables at once, since duplicates are checked per table; the
// getter's search order then decides which default counts. The transparent std::less<> lets find
// take a string_view without building a string.
struct Tables {
    bool initialized = false;
    std::map<std::string, int, std::less<>> iDefault;
    std::map<std::string, float, std::less<>> fDefault;
    std::map<std::string, std::string, std::less<>> sDefault;

    bool remoteLoaded = false;
    nlohmann::json remote = nlohmann::json::object();
    std::set<std::string, std::less<>> warned;
};

// Built on first use, so a SetDefault call made during static initialisation of another source
// file still finds constructed tables.
Tables& T() {
    static Tables tables;
    return tables;
}

const char* const kDefaultTermsLink = "https://tavolin.example/terms";
const char* const kDefaultPrivacyLink = "https://tavolin.example/privacy";
const char* const kDefaultFacebookLink = "https://social.example/tavolin";

template <class Map, class V>
void AddUnique(Map& map, std::string_view key, V value) {
    // Checked explicitly because emplace alone would silently keep the old value and the caller
    // would not learn of the clash.
    if (map.find(key) != map.end()) {
        throw Modules::General::ArgumentException("An item with the same key has already been added. Key: " +
                                                  std::string(key));
    }
    map.emplace(std::string(key), std::move(value));
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The whole trimmed text as a number (a leading '+' allowed), or nothing.
template <class T>
std::optional<T> TryParseNumber(std::string_view text) {
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first: " +12
    // " is read as 12.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12abc" stops at 'a' and gives nothing, as does "1.5"
    // read as int or a value out of range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> TryParseInt(std::string_view text) { return TryParseNumber<int>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return TryParseNumber<float>(text); }

[[noreturn]] void ThrowFormat(std::string_view text) {
    throw Modules::General::FormatException("The input string '" + std::string(text) +
                                            "' was not in a correct format.");
}

int ParseIntOrThrow(std::string_view text) {
    if (auto value = TryParseInt(text)) return *value;
    ThrowFormat(text);
}

float ParseFloatOrThrow(std::string_view text) {
    if (auto value = TryParseFloat(text)) return *value;
    ThrowFormat(text);
}

// Casting a float outside the int range is undefined behaviour, so such values are pinned to the
// nearest limit. In range the fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
int TruncateToInt(float value) {
    if (!(value == value)) return 0;  // NaN
    // As a float this constant rounds up to 2147483648, so every float below it fits in an int.
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Gives the shortest text that reads back as the same float, whatever the locale: 0.1f becomes
// "0.1".
std::string FloatText(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

void WarnOnce(std::string_view key, std::string_view expected, const nlohmann::json& value) {
    Tables& t = T();
    // The expected kind is part of the tag, so a key read both as a number and as a text can warn
    // once for each. Without this memory, a getter called every frame would flood the log.
    const std::string tag = std::string(key) + "/" + std::string(expected);
    if (t.warned.count(tag)) return;
    t.warned.insert(tag);
    loom::Log::Warning("RSettings: remote value of '" + std::string(key) + "' is not " + std::string(expected) +
                       " (" + value.dump() + "), using the default");
}

void EnsureRemote() {
    Tables& t = T();
    if (t.remoteLoaded) return;
    // Set before the read, so a file that is absent or malformed is tried once and not again at
    // every lookup.
    t.remoteLoaded = true;
    t.remote = nlohmann::json::object();
    std::optional<std::string> text = loom::Resources::ReadDataFile(RSettings::kRemoteFileName);
    if (!text) return;
    nlohmann::json parsed = loom::ParseOutsideJsonOrDiscarded(*text);
    if (parsed.is_discarded() || !parsed.is_object()) {
        loom::Log::Error("RSettings: " + std::string(RSettings::kRemoteFileName) +
                         " is not a JSON object; remote values ignored");
        return;
    }
    t.remote = std::move(parsed);
}

// The pointer leads into the shared JSON object, so use it before anything reloads or replaces the
// remote values. A JSON null counts as an absent key.
const nlohmann::json* RemoteValue(std::string_view key) {
    EnsureRemote();
    auto it = T().remote.find(std::string(key));
    if (it == T().remote.end() || it->is_null()) return nullptr;
    return &*it;
}

// The list text of an indexed getter and its entries; nothing when the text is empty.
std::optional<std::vector<std::string>> ListOf(std::string_view key) {
    RSettings::Initialize();
    const auto& s = T().sDefault;
    auto it = s.find(key);
    // Only the text table supplies a default here; a key registered solely as a number has an
    // empty fallback.
    const std::string fallback = it != s.end() ? it->second : std::string();
    const std::string value = RSettings::RemoteString(key, fallback);
    if (value.empty()) return std::nullopt;
    std::vector<std::string> entries;
    std::size_t start = 0;
    // Each pass cuts at one space and the rest becomes the last entry: "5  7" gives "5", "" and
    // "7", and a trailing space adds a final empty entry.
    for (;;) {
        const std::size_t space = value.find(' ', start);
        if (space == std::string::npos) {
            entries.push_back(value.substr(start));
            break;
        }
        entries.push_back(value.substr(start, space - start));
        start = space + 1;
    }
    return entries;
}

// The entry an indexed getter reads, or nothing when it answers its empty value.
const std::string* EntryAt(const std::optional<std::vector<std::string>>& list, int index,
                           bool returnLastForIndexOut) {
    // The result points into the caller's list, so the list must outlive it; the getters keep it
    // in a local variable for that reason.
    if (!list || list->empty()) return nullptr;
    const int count = static_cast<int>(list->size());
    if (index >= count && !returnLastForIndexOut) return nullptr;
    // With three entries, index 5 becomes 2 (it gets here only with returnLastForIndexOut) and
    // index -1 becomes 0.
    const int clamped = std::clamp(index, 0, count - 1);
    return &(*list)[static_cast<std::size_t>(clamped)];
}

}  // namespace

void RSettings::SetDefault(std::string_view key, int value) { AddUnique(T().iDefault, key, value); }
// Booleans share the int table as 1 or 0, so registering one key both as bool and as int throws.
void RSettings::SetDefault(std::string_view key, bool value) { AddUnique(T().iDefault, key, value ? 1 : 0); }
void RSettings::SetDefault(std::string_view key, float value) { AddUnique(T().fDefault, key, value); }
void RSettings::SetDefault(std::string_view key, double value) {
    AddUnique(T().fDefault, key, static_cast<float>(value));
}
void RSettings::SetDefault(std::string_view key, std::string_view value) {
    AddUnique(T().sDefault, key, std::string(value));
}

// Runs from the plain getters directly and from the indexed ones through ListOf. The Remote
// functions do not call it, as they take their default from the caller.
void RSettings::Initialize() {
    if (T().initialized) return;
    T().initialized = true;
    InitDefaults();
}

void RSettings::InitDefaults() {
    // A key the game registered itself before the first getter keeps the game's value.
    auto& s = T().sDefault;
    // try_emplace rather than SetDefault, which would throw for a key the game had already
    // registered. After this has run, SetDefault with a text for one of these keys throws.
    s.try_emplace(std::string(LinkTerms), kDefaultTermsLink);
    s.try_emplace(std::string(LinkPrivacy), kDefaultPrivacyLink);
    s.try_emplace(std::string(LinkFacebook), kDefaultFacebookLink);
}

bool RSettings::GetBool(std::string_view key) {
    Initialize();
    const Tables& t = T();
    // A text default may also read as a word; every other default reads as GetInt does.
    if (!t.iDefault.contains(key) && !t.fDefault.contains(key)) {
        if (auto s = t.sDefault.find(key); s != t.sDefault.end()) {
            const std::string lowered = Lower(Trim(s->second));
            // The word only sets the fallback, so a remote value of a fitting kind still wins.
            // Other texts go on to GetInt, which parses them as whole numbers or throws.
            if (lowered == "true" || lowered == "yes") return RemoteInt(key, 1) != 0;
            if (lowered == "false") return RemoteInt(key, 0) != 0;
        }
    }
    return GetInt(key) != 0;
}

// Tables are searched in the order int, float, text. The default is worked out before the remote
// lookup, so a text default that is not a whole number throws even when a remote value exists.
int RSettings::GetInt(std::string_view key) {
    Initialize();
    const Tables& t = T();
    int fallback = 0;
    if (auto i = t.iDefault.find(key); i != t.iDefault.end()) {
        fallback = i->second;
    } else if (auto f = t.fDefault.find(key); f != t.fDefault.end()) {
        fallback = TruncateToInt(f->second);
    } else if (auto s = t.sDefault.find(key); s != t.sDefault.end()) {
        fallback = ParseIntOrThrow(s->second);
    }
    return RemoteInt(key, fallback);
}

// Prefers the float table to the int table, the reverse of GetInt. Whole numbers beyond 2^24 may
// be rounded: 16777217 becomes 16777216.
float RSettings::GetFloat(std::string_view key) {
    Initialize();
    const Tables& t = T();
    float fallback = 0;
    if (auto f = t.fDefault.find(key); f != t.fDefault.end()) {
        fallback = f->second;
    } else if (auto i = t.iDefault.find(key); i != t.iDefault.end()) {
        fallback = static_cast<float>(i->second);
    } else if (auto s = t.sDefault.find(key); s != t.sDefault.end()) {
        fallback = ParseFloatOrThrow(s->second);
    }
    return RemoteFloat(key, fallback);
}

std::string RSettings::GetString(std::string_view key) {
    Initialize();
    const Tables& t = T();
    // The table holding the default picks the remote kind: with an int default, a remote text is
    // ignored with a warning and the default is printed. A default registered as true therefore
    // reads "1".
    if (auto s = t.sDefault.find(key); s != t.sDefault.end()) return RemoteString(key, s->second);
    if (auto i = t.iDefault.find(key); i != t.iDefault.end()) return std::to_string(RemoteInt(key, i->second));
    if (auto f = t.fDefault.find(key); f != t.fDefault.end()) return FloatText(RemoteFloat(key, f->second));
    return RemoteString(key, "");
}

int RSettings::GetInt(std::string_view key, int index, bool returnLastForIndexOut) {
    const auto list = ListOf(key);
    const std::string* entry = EntryAt(list, index, returnLastForIndexOut);
    if (!entry) return 0;
    // A bad entry is logged and read as 0, while a bad text default in the plain getters throws.
    if (auto value = TryParseInt(*entry)) return *value;
    loom::Log::Warning("RSettings: entry '" + *entry + "' of '" + std::string(key) + "' is not a whole number");
    return 0;
}

float RSettings::GetFloat(std::string_view key, int index, bool returnLastForIndexOut) {
    const auto list = ListOf(key);
    const std::string* entry = EntryAt(list, index, returnLastForIndexOut);
    if (!entry) return 0;
    if (auto value = TryParseFloat(*entry)) return *value;
    loom::Log::Warning("RSettings: entry '" + *entry + "' of '" + std::string(key) + "' is not a number");
    return 0;
}

std::string RSettings::GetString(std::string_view key, int index, bool returnLastForIndexOut) {
    const auto list = ListOf(key);
    const std::string* entry = EntryAt(list, index, returnLastForIndexOut);
    return entry ? *entry : std::string();
}

std::optional<std::vector<std::string>> RSettings::GetStringsArray(std::string_view key) { return ListOf(key); }

int RSettings::RemoteInt(std::string_view key, int defaultValue) {
    const nlohmann::json* value = RemoteValue(key);
    if (!value) return defaultValue;
    // Lets a switch written as true or false in the file serve GetBool, which reads through this
    // function.
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_integer()) {
        const auto wide = value->get<std::int64_t>();
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
            return static_cast<int>(wide);
        }
    } else if (value->is_number_unsigned()) {
        const auto wide = value->get<std::uint64_t>();
        if (wide <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(wide);
    }
    // Nothing is converted on the way: a remote 2.5 or the text "3" ends here and yields the
    // default.
    WarnOnce(key, "a whole number", *value);
    return defaultValue;
}

float RSettings::RemoteFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* value = RemoteValue(key);
    if (!value) return defaultValue;
    // Whole numbers are accepted as well as fractions; booleans are not, unlike in RemoteInt.
    if (value->is_number()) return value->get<float>();
    WarnOnce(key, "a number", *value);
    return defaultValue;
}

std::string RSettings::RemoteString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* value = RemoteValue(key);
    if (!value) return std::string(defaultValue);
    // Only JSON texts count: a remote number 5 is not turned into "5".
    if (value->is_string()) return value->get<std::string>();
    WarnOnce(key, "a text", *value);
    return std::string(defaultValue);
}

void RSettings::ReloadRemote() {
    T().remoteLoaded = false;
    // Forgotten so that wrong kinds in the newly read file are reported again. Registered defaults
    // are kept.
    T().warned.clear();
    EnsureRemote();
}

void RSettings::SetRemoteValuesForTesting(const nlohmann::json& values) {
    Tables& t = T();
    // Marked as loaded, or the next lookup would read the file and replace the test values.
    t.remoteLoaded = true;
    t.warned.clear();
    t.remote = values.is_object() ? values : nlohmann::json::object();
}

// Also clears the initialized flag, so the next getter registers the link defaults again.
void RSettings::ResetForTesting() { T() = Tables{}; }

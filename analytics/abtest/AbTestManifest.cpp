/*
 * Carries an A/B manifest from the server's JSON to the values the game reads.
 * AbTestManifestModel::FromJson checks the server form, ToManifest draws the player's group and
 * gives the stored form, and AbTestManifest::PopulateTestsData writes the values into the
 * test-data objects. AbTestServiceData wraps the stored form as text between starts, and
 * GetManifestInfo reads it back without a new draw. The group is random and chosen in ToManifest,
 * so its result has to be stored for a player to stay in one group. Members of a wrong type throw
 * while a manifest is read; the stored record instead falls back to empty or null with a log line.
 */
#include "analytics/abtest/AbTestManifest.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/os/Random.h"

namespace AbTest {

using nlohmann::json;

std::string AbTestManifestErrorDescription(AbTestManifestErrorStatus status) {
    switch (status) {
        case AbTestManifestErrorStatus::NoInternet:
            return "Failed to receive remote manifest due to lack of internet connection.";
        case AbTestManifestErrorStatus::TimedOut: return "Failed to receive remote manifest due to timeout.";
        case AbTestManifestErrorStatus::Corrupted: return "Failed to parse AB Test manifest.";
        case AbTestManifestErrorStatus::None: break;
    }
    // Reached for None and also for a number cast to the enum that matches no enumerator.
    return "";
}

namespace AbTestServiceUtils {

std::string FormatProjectName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // std::isalnum follows the C locale, so the 0x80 test keeps out bytes that some locales
        // count as letters. A two-byte UTF-8 letter therefore becomes "__", and the length in
        // bytes never changes.
        if (!(std::isalnum(u) && u < 0x80) && c != '_' && c != '-') c = '_';
    }
    return out;
}

bool IsValidProjectName(const std::string& name) {
    const std::string formatted = FormatProjectName(name);
    // FormatProjectName leaves letter case alone, so the names differ only where a character was
    // replaced. "my-game_1" passes, "my game" does not, and an empty name passes.
    return std::equal(name.begin(), name.end(), formatted.begin(), formatted.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

const json* FindMember(const json& object, const std::string& name) {
    if (!object.is_object()) return nullptr;
    // The exact name is tried first so that it wins over a variant in another case. The pointer
    // returned leads into `object` and lasts only as long as that value is alive and unchanged. A
    // member holding JSON null is still found, so callers test is_null() themselves.
    if (auto it = object.find(name); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &*it;
    }
    return nullptr;
}

}  // namespace AbTestServiceUtils

}  // namespace AbTest

namespace AbTest::ApiClient::V2 {

using nlohmann::json;
using AbTestServiceUtils::FindMember;

PercentDraw& TestGroupDraw() {
    // One source for the whole process, handed out by reference: assigning to it changes every
    // later draw.
    static PercentDraw draw = [] { return loom::Random::Range(0, 100); };
    return draw;
}

namespace {
int Draw() {
    const PercentDraw& draw = TestGroupDraw();
    // Calling an empty std::function would throw, so a source that was set to empty falls back to
    // the engine's random numbers.
    return draw ? draw() : loom::Random::Range(0, 100);
}

[[noreturn]] void WrongType(const std::string& member, const char* expected) {
    throw std::runtime_error("AB Test manifest member '" + member + "' is not " + expected + ".");
}

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// An integer member as a 32-bit value, clamped (values past the range count as its ends).
std::int32_t ReadInt32(const json& value) {
    // The JSON parser keeps non-negative integers as unsigned, so this case comes first. Read as
    // signed, 18446744073709551615 would turn into -1; here it becomes 2147483647.
    if (value.is_number_unsigned())
        return static_cast<std::int32_t>(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int32_t>::max()));
    return ClampToInt32(value.get<std::int64_t>());
}

// Absent and null both give nullopt; any other non-text value throws. `path` serves only to name
// the member in the error.
std::optional<std::string> OptionalText(const json& object, const char* name, const std::string& path) {
    const json* value = FindMember(object, name);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) WrongType(path, "a text");
    return value->get<std::string>();
}

json OptionalObject(const json& object, const char* name, const std::string& path) {
    const json* value = FindMember(object, name);
    // JSON null stands for "no values", which keeps the rule that data members are null or an
    // object.
    if (!value || value->is_null()) return nullptr;
    if (!value->is_object()) WrongType(path, "an object");
    return *value;
}
}  // namespace

std::int64_t AbTestDataModel::GetTestGroupPercent(const std::string& name, const json& group) {
    if (group.is_object()) {
        // The name must match exactly here, unlike the lookups through FindMember. A fraction such
        // as 25.0 is not an integer to the JSON library and ends in the logged 0 as well.
        auto it = group.find(TestGroupPercentPropertyName);
        if (it != group.end() && it->is_number_integer()) return ReadInt32(*it);
    }
    loom::Log::Debug("Test group `" + name + "` data has no `distributionPercent` property");
    return 0;
}

std::pair<std::string, json> AbTestDataModel::GetRandomTestData() {
    if (!data_.is_object() || data_.empty()) return {"", nullptr};
    const int a = Draw();
    // The first draw decides whether the player takes part at all. With percent 30, draws 0 to 29
    // go on and 30 to 99 stop; 0 or less lets nobody in, 100 or more everybody.
    if (a >= percent_) return {"", nullptr};
    // A second, independent draw picks the group, so group percentages are shares of those taking
    // part: a group of 20 in a test of 50 percent gets about 10 percent of all players.
    const int b = Draw();
    struct Group {
        std::string name;
        const json* value;
        std::int64_t percent;
    };
    std::vector<Group> groups;
    for (auto it = data_.begin(); it != data_.end(); ++it) {
        const std::int64_t percent = GetTestGroupPercent(it.key(), it.value());
        // Groups of zero or less are dropped, since a negative percentage would pull the running
        // sum back. The pointers lead into data_, which must not change before the return.
        if (percent > 0) groups.push_back({it.key(), &it.value(), percent});
    }
    // Smallest group first, with equal ones left in the object's key order, so the same two draws
    // and data give the same group.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& l, const Group& r) { return l.percent < r.percent; });
    std::int64_t sum = 0;
    for (const Group& group : groups) {
        sum += group.percent;
        // Each group owns the range from the previous sum up to its own. Groups of 50, 20 and 30
        // are sorted to 20, 30, 50 with upper bounds 20, 50 and 100, so a draw of 35 picks the
        // group of 30. When the sum stays below 100, draws at or above it reach the end and give
        // no group.
        if (b < sum) return {group.name, group.value->is_object() ? *group.value : json(nullptr)};
    }
    return {"", nullptr};
}

std::shared_ptr<AbTestManifestModel> AbTestManifestModel::FromJson(const json& root) {
    if (!root.is_object()) throw std::runtime_error("AB Test manifest is not a JSON object.");
    auto model = std::make_shared<AbTestManifestModel>();
    // A part that is absent or null stays a null pointer, which ToJson and ToManifest tell apart
    // from a part that is present but has no values.
    if (const json* test = FindMember(root, "ab_test"); test && !test->is_null()) {
        if (!test->is_object()) WrongType("ab_test", "an object");
        auto part = std::make_shared<AbTestDataModel>();
        // Without a percent the part keeps 0, and then no player joins the test.
        if (const json* percent = FindMember(*test, "percent"); percent && !percent->is_null()) {
            if (percent->is_number_integer()) part->SetPercent(ReadInt32(*percent));
            else WrongType("ab_test.percent", "an integer");
        }
        part->SetData(OptionalObject(*test, "data", "ab_test.data"));
        model->abTest_ = part;
    }
    if (const json* config = FindMember(root, "config"); config && !config->is_null()) {
        if (!config->is_object()) WrongType("config", "an object");
        auto part = std::make_shared<RemoteConfigModel>();
        part->SetOptionalVersion(OptionalText(*config, "Version", "config.Version"));
        part->SetData(OptionalObject(*config, "Data", "config.Data"));
        model->config_ = part;
    }
    return model;
}

json AbTestManifestModel::ToJson() const {
    json out = json::object();
    if (config_) {
        // Both branches are wrapped in json because the conditional operator needs one common
        // type. An absent version is written as null, not as an empty text.
        out["config"] = {{"Version", config_->OptionalVersion() ? json(*config_->OptionalVersion()) : json(nullptr)},
                         {"Data", config_->Data()}};
    } else {
        out["config"] = nullptr;
    }
    if (abTest_) out["ab_test"] = {{"percent", abTest_->Percent()}, {"data", abTest_->Data()}};
    else out["ab_test"] = nullptr;
    return out;
}

// Each call draws anew, so two calls on one model can give different groups. The ETag is not part
// of the model and stays unset for the caller to fill in.
AbTestManifest AbTestManifestModel::ToManifest() const {
    AbTestManifest manifest;
    if (abTest_) {
        auto [name, data] = abTest_->GetRandomTestData();
        // With no group drawn, the manifest keeps the name "hardcoded" and null group data.
        if (!name.empty()) {
            manifest.abTestGroupName = name;
            manifest.abTestData = data;
        }
    }
    if (config_) {
        manifest.remoteConfigData = config_->Data();
        manifest.remoteConfigVersion = config_->OptionalVersion();
    }
    return manifest;
}

std::string AbTestManifest::RemoteConfigAlias() const {
    if (remoteConfigData.is_null()) return DefaultGroupName;
    // Version "1.4" gives "1.4_default"; values held without a version give just "_default".
    return remoteConfigVersion.value_or("") + "_default";
}

// Unset optionals are written as null, which FromJson reads back as unset.
json AbTestManifest::ToJson() const {
    json out = json::object();
    out["ETag"] = eTag ? json(*eTag) : json(nullptr);
    out["RemoteConfigVersion"] = remoteConfigVersion ? json(*remoteConfigVersion) : json(nullptr);
    out["RemoteConfigData"] = remoteConfigData;
    out["AbTestGroupName"] = abTestGroupName;
    out["AbTestData"] = abTestData;
    return out;
}

AbTestManifest AbTestManifest::FromJson(const json& root) {
    if (!root.is_object()) throw std::runtime_error("Stored AB Test manifest is not a JSON object.");
    AbTestManifest manifest;
    manifest.eTag = OptionalText(root, "ETag", "ETag");
    manifest.remoteConfigVersion = OptionalText(root, "RemoteConfigVersion", "RemoteConfigVersion");
    manifest.remoteConfigData = OptionalObject(root, "RemoteConfigData", "RemoteConfigData");
    // A record without a group name keeps the default "hardcoded".
    if (auto group = OptionalText(root, "AbTestGroupName", "AbTestGroupName")) manifest.abTestGroupName = *group;
    manifest.abTestData = OptionalObject(root, "AbTestData", "AbTestData");
    return manifest;
}

void AbTestManifest::PopulateTestsData(TestsDataMap& testsData) const {
    using Modules::General::Abstraction::AbTestDataFieldsAttribute;
    for (const auto& entry : testsData.Entries()) {
        if (!entry.type || !entry.data) continue;
        const auto* fields = entry.type->GetAttribute<AbTestDataFieldsAttribute>();
        if (!fields) continue;
        // The order decides which value wins: both sources write into the same object, so a field
        // set to 1 by the configuration and 2 by the group ends as 2.
        for (const json* source : {&remoteConfigData, &abTestData}) {
            if (!source->is_object()) continue;
            for (const auto& field : fields->fields) {
                const json* value = FindMember(*source, field.name);
                // A field that neither source names keeps the value it had, so the object's own
                // defaults, or values from an earlier fill, remain.
                if (value) field.decode(*entry.data, *value, entry.type->FullName() + "." + field.name);
            }
        }
    }
}

}  // namespace AbTest::ApiClient::V2

namespace AbTest {

using nlohmann::json;

// Null means either that nothing is stored or that the stored value is unreadable; only the second
// is logged. Each call builds a new object, so changes to it reach the record only through
// SetManifestData.
std::shared_ptr<Modules::General::Abstraction::IAbTestManifestInfo> AbTestServiceData::GetManifestInfo() {
    if (manifestData_.is_null()) return nullptr;
    try {
        return std::make_shared<ApiClient::V2::AbTestManifest>(ApiClient::V2::AbTestManifest::FromJson(manifestData_));
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[ABTest] Stored manifest unreadable: ") + error.what());
        return nullptr;
    }
}

// The modified mark is not written, so a record read back starts unmodified.
json AbTestServiceData::ToJson() const {
    return {{"ManifestVersion", manifestVersion_ ? json(*manifestVersion_) : json(nullptr)}, {"ManifestData", manifestData_}};
}

// The result is never null. Empty text is the ordinary case of nothing stored yet and is not
// logged.
std::shared_ptr<AbTestServiceData> AbTestServiceData::FromText(const std::string& text) {
    auto data = std::make_shared<AbTestServiceData>();
    if (text.empty()) return data;
    std::string why;
    auto root = loom::ParseOutsideJson(text, {}, &why);
    if (!root || !root->is_object()) {
        loom::Log::Error("[ABTest] Stored A/B service record unreadable (" + (root ? std::string("not an object") : why) +
                         "); starting afresh.");
        return data;
    }
    if (const json* version = AbTestServiceUtils::FindMember(*root, "ManifestVersion"); version && version->is_string())
        data->manifestVersion_ = version->get<std::string>();
    // Taken over whatever its JSON type; the check comes later, when GetManifestInfo parses it.
    if (const json* manifest = AbTestServiceUtils::FindMember(*root, "ManifestData")) data->manifestData_ = *manifest;
    return data;
}

}  // namespace AbTest

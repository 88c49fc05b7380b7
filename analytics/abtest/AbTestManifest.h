#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "analytics/abtest/TestsDataMap.h"
#include "core/contracts/abtest/IAbTestManifestInfo.h"
#include "core/contracts/abtest/IAbTestManifestModel.h"
#include "core/contracts/abtest/IAbTestServiceData.h"

namespace AbTest {

enum class AbTestManifestErrorStatus { None = 0, NoInternet = 1, TimedOut = 2, Corrupted = 3 };

// The description an "ab_test_join" event carries for a status ("" for None).
std::string AbTestManifestErrorDescription(AbTestManifestErrorStatus status);

namespace AbTestServiceUtils {
// Every character outside A-Z, a-z, 0-9, '_' and '-' becomes '_' (byte by byte).
std::string FormatProjectName(const std::string& name);
bool IsValidProjectName(const std::string& name);
// The member named exactly `name`, else the first whose name matches without regard to ASCII case.
const nlohmann::json* FindMember(const nlohmann::json& object, const std::string& name);
}  // namespace AbTestServiceUtils

}  // namespace AbTest

namespace AbTest::ApiClient::V2 {

// A uniform integer in [0, 100); the engine's shared random source unless a test sets another.
using PercentDraw = std::function<int()>;
PercentDraw& TestGroupDraw();

// The server form's test part: the share of players who take part and the groups by name.
class AbTestDataModel final : public Modules::General::Abstraction::IAbTestDataModel {
public:
    static constexpr const char* TestGroupPercentPropertyName = "distributionPercent";

    std::int32_t Percent() const override { return percent_; }
    void SetPercent(std::int32_t value) override { percent_ = value; }
    nlohmann::json Data() const override { return data_; }
    void SetData(nlohmann::json value) override { data_ = std::move(value); }
    // Draws the player's group (two draws of 0-99); an empty name when the player takes part in none.
    std::pair<std::string, nlohmann::json> GetRandomTestData() override;
    // The group's "distributionPercent" (0, logged, when it has none). 64 bits: sums of odd values
    // cannot overflow.
    static std::int64_t GetTestGroupPercent(const std::string& name, const nlohmann::json& group);

private:
    std::int32_t percent_ = 0;
    nlohmann::json data_;  // null or an object
};

class RemoteConfigModel final : public Modules::General::Abstraction::IRemoteConfigModel {
public:
    std::string Version() const override { return version_.value_or(""); }
    void SetVersion(const std::string& value) override { version_ = value; }
    const std::optional<std::string>& OptionalVersion() const { return version_; }
    void SetOptionalVersion(std::optional<std::string> value) { version_ = std::move(value); }
    nlohmann::json Data() const override { return data_; }
    void SetData(nlohmann::json value) override { data_ = std::move(value); }

private:
    std::optional<std::string> version_;
    nlohmann::json data_;  // null or an object
};

class AbTestManifest;

// The server form of the manifest: {"ab_test": {...}, "config": {...}}, every member optional.
class AbTestManifestModel final : public Modules::General::Abstraction::IAbTestManifestModel {
public:
    std::shared_ptr<Modules::General::Abstraction::IAbTestDataModel> AbTest() const override { return abTest_; }
    void SetAbTest(std::shared_ptr<Modules::General::Abstraction::IAbTestDataModel> value) override {
        abTest_ = std::dynamic_pointer_cast<AbTestDataModel>(value);
    }
    std::shared_ptr<Modules::General::Abstraction::IRemoteConfigModel> RemoteConfig() const override { return config_; }
    void SetRemoteConfig(std::shared_ptr<Modules::General::Abstraction::IRemoteConfigModel> value) override {
        config_ = std::dynamic_pointer_cast<RemoteConfigModel>(value);
    }
    const std::shared_ptr<AbTestDataModel>& Test() const { return abTest_; }
    const std::shared_ptr<RemoteConfigModel>& Config() const { return config_; }

    // Reads a JSON object; a member of the wrong type throws std::runtime_error naming it.
    static std::shared_ptr<AbTestManifestModel> FromJson(const nlohmann::json& json);
    // {"config": ..., "ab_test": ...}, absent parts as null.
    nlohmann::json ToJson() const;
    // The stored form, with the group drawn.
    AbTestManifest ToManifest() const;

private:
    std::shared_ptr<AbTestDataModel> abTest_;
    std::shared_ptr<RemoteConfigModel> config_;
};

// The stored manifest (format "2.0"): the player's group and its values, and the configuration held.
class AbTestManifest final : public Modules::General::Abstraction::IAbTestManifestInfo {
public:
    static constexpr const char* FormatVersion = "2.0";
    static constexpr const char* DefaultGroupName = "hardcoded";

    std::optional<std::string> eTag;
    std::optional<std::string> remoteConfigVersion;
    nlohmann::json remoteConfigData;  // null or an object
    std::string abTestGroupName = DefaultGroupName;
    nlohmann::json abTestData;  // null or an object

    static AbTestManifest CreateDefault() { return {}; }

    std::string AbTestGroupName() const override { return abTestGroupName; }
    void SetAbTestGroupName(const std::string& value) override { abTestGroupName = value; }
    std::string ETag() const override { return eTag.value_or(""); }
    void SetETag(const std::string& value) override { eTag = value; }

    // The configuration version + "_default" when configuration values are held, else "hardcoded".
    std::string RemoteConfigAlias() const;

    nlohmann::json ToJson() const;
    // Throws std::runtime_error for a value that is not a stored manifest.
    static AbTestManifest FromJson(const nlohmann::json& json);

    // Fills every object: the configuration values first, then the group's. Members are matched by
    // name as written, else without regard to case; lists and nested objects are replaced whole.
    void PopulateTestsData(TestsDataMap& testsData) const;
};

}  // namespace AbTest::ApiClient::V2

namespace AbTest {

// The record kept under "ab_service_data_storage".
class AbTestServiceData final : public Modules::General::Abstraction::IAbTestServiceData {
public:
    std::string ManifestVersion() const override { return manifestVersion_.value_or(""); }
    void SetManifestVersion(const std::string& value) override { manifestVersion_ = value; }
    const std::optional<std::string>& OptionalManifestVersion() const { return manifestVersion_; }
    void ClearManifest() {
        manifestVersion_.reset();
        manifestData_ = nullptr;
    }
    nlohmann::json ManifestData() const override { return manifestData_; }
    void SetManifestData(nlohmann::json value) override { manifestData_ = std::move(value); }
    bool IsModified() const override { return modified_; }
    void SetModified() override { modified_ = true; }
    std::shared_ptr<Modules::General::Abstraction::IAbTestManifestInfo> GetManifestInfo() override;

    nlohmann::json ToJson() const;
    // A record that cannot be read gives an empty one (logged).
    static std::shared_ptr<AbTestServiceData> FromText(const std::string& text);

private:
    std::optional<std::string> manifestVersion_;
    nlohmann::json manifestData_;
    bool modified_ = false;
};

}  // namespace AbTest

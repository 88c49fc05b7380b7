#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Modules::General {

// The build's flags and the optional build information resource.
class BuildInfo {
public:
    static constexpr const char* BuildNumberKey = "BuildNumber";
    static constexpr const char* BranchKey = "GitBranch";
    static constexpr const char* GitCommitHashKey = "GitCommitHash";
    static constexpr const char* BuildInfoFileResourcePath = "jenkins_build_info";

    // True only in builds compiled with the DEBUG_TARGET symbol; the shipped build is not one.
    static constexpr bool IsDebugBuild() {
#ifdef DEBUG_TARGET
        return true;
#else
        return false;
#endif
    }
    static constexpr bool IsUaBuild() { return false; }
    static constexpr bool IsChinaBuild() { return false; }

    // Loaded once: the text resource "jenkins_build_info" as a JSON object of text values; empty when the
    // resource is absent or is not such an object.
    static const std::map<std::string, std::string>& BuildInfoDictionary();
    // The text values of a JSON object text; empty for no text or anything but an object (logged).
    static std::map<std::string, std::string> ParseBuildInfo(const std::optional<std::string>& text);
    // The value for key, or empty text.
    static std::string GetInfoByKey(std::string_view key);

    // Reads a packaged text resource by path without extension (the engine's resources by default;
    // tests plug in their own).
    using TextResourceLoader = std::function<std::optional<std::string>(std::string_view path)>;
    static void SetTextResourceLoader(TextResourceLoader loader);
    static std::optional<std::string> LoadTextResource(std::string_view path);
};

}  // namespace Modules::General

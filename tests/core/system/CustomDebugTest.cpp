/*
 * Checks the debug log, the text formatter with numbered placeholders, and the parser that turns
 * the packaged build information into a map.
 */
#include "core/helpers/CustomDebug.h"

#include "core/system/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace Modules::General;

// Debug builds (the sanitizer and debug configurations) write every line; the shipped build none.
TEST(CustomDebug, WritesOnlyInDebugBuilds) {
#ifdef DEBUG_TARGET
    // Checked by the compiler: if DEBUG_TARGET and IsDebugBuild disagree, the test does not build.
    static_assert(BuildInfo::IsDebugBuild());
#else
    static_assert(!BuildInfo::IsDebugBuild());
#endif
    int lines = 0;
    CustomDebug::SetWriter([&](LogLevel, std::string_view) { ++lines; });
    CustomDebug::Log("a");
    CustomDebug::LogWarning(1);
    CustomDebug::LogError("c", "context");
    CustomDebug::LogFormat("{0}", 1);
    CustomDebug::LogWarningFormat("{0}", 2);
    CustomDebug::LogErrorFormat("{0}", 3);
    // The writer refers to the local counter, so it is taken out before the counter goes away.
    CustomDebug::SetWriter(nullptr);
    EXPECT_EQ(lines, BuildInfo::IsDebugBuild() ? 6 : 0);
    EXPECT_STREQ(CustomDebug::DEFINE_DEBUG, "DEBUG_TARGET");
}

TEST(StringFormat, IndexedPlaceholders) {
    // {1} picks the second argument, doubled braces give single ones, and the N2 format is
    // accepted but leaves 1.5 as it is.
    EXPECT_EQ(StringFormat("{1}-{0} {{x}} {0:N2}", 1.5, true), "True-1.5 {x} 1.5");
    // An index past the last argument, a name in place of an index and a lone closing brace are
    // each refused.
    EXPECT_THROW(StringFormat("{2}", 1), FormatException);
    EXPECT_THROW(StringFormat("{x}", 1), FormatException);
    EXPECT_THROW(StringFormat("}", 1), FormatException);
}

TEST(BuildInfo, ResourceTextBecomesAMapOfTextValues) {
    EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BuildNumberKey), "");  // no such resource is packaged
    auto values = BuildInfo::ParseBuildInfo(std::string(R"({"BuildNumber": "42", "GitBranch": "main", "n": 1})"));
    // Only text values are kept, so the number under n is left out.
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values["BuildNumber"], "42");
    // Text that is not a JSON object gives an empty map and no exception, as does a missing
    // resource.
    for (const char* bad : {"[1]", "not json", ""}) EXPECT_TRUE(BuildInfo::ParseBuildInfo(std::string(bad)).empty());
    EXPECT_TRUE(BuildInfo::ParseBuildInfo(std::nullopt).empty());
}

}  // namespace

/*
 * Runs the full validator over the real assets and blocklists, so bad shipped content fails the
 * build's tests with the problems listed.
 */
#include <gtest/gtest.h>

#include "tools/content/lib/ContentValidator.h"

namespace content {
namespace {

TEST(ShippedContent, PassesEveryCheck) {
    auto report = ValidateAssets(std::string(TAVOLIN_SOURCE_DIR) + "/assets",
                                 std::string(TAVOLIN_SOURCE_DIR) + "/tools/content/data/blocklist");
    EXPECT_TRUE(report.Ok()) << report.Count() << " problems:\n" << report.Text();
}

}  // namespace
}  // namespace content

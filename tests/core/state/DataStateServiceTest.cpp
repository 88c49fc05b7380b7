#include "core/state/DataStateService.h"

#include "engine/prefs/Preferences.h"
#include "tests/core/state/StateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Modules::General;
using loom::Preferences;

struct Counter {
    int shows = 0;
    std::string last;
    MODULES_FIELDS(Counter, shows, last)
};

class DataStateServiceTest : public ::testing::Test {
protected:
    state_test::ScopedPreferences prefs_;
    DataStateService service_;
    std::vector<std::pair<std::any, std::any>> seen_;
    void Listen(const char* path) {
        service_.AddListener(path, [this](const std::any& o, const std::any& n) { seen_.emplace_back(o, n); });
    }
};

TEST_F(DataStateServiceTest, GetLoadsFromTheStoreOnceAndAnnouncesIt) {
    Preferences::SetInt("ads.shows", 4);
    Listen("ads.shows");
    int value = 0;
    EXPECT_FALSE(service_.TryGet("ads.shows", value));  // only the tree is asked
    EXPECT_EQ(service_.Get<int>("ads.shows", 9), 4);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(seen_[0].first), 0);
    EXPECT_EQ(std::any_cast<int>(seen_[0].second), 4);
    Preferences::SetInt("ads.shows", 100);  // the store is not read again
    EXPECT_EQ(service_.Get<int>("ads.shows"), 4);
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(DataStateServiceTest, AbsentValuesCacheTheDefaultWithoutWritingIt) {
    Listen("a.b");
    EXPECT_EQ(service_.Get<int>("a.b", 3), 3);
    EXPECT_EQ(service_.Get<int>("a.b", 8), 3);
    EXPECT_FALSE(Preferences::HasKey("a.b"));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(seen_[0].second), 3);
}

TEST_F(DataStateServiceTest, SetWritesTheStoredFormsUnderTheWholePath) {
    service_.Set("s.flag", true);
    service_.Set("s.int", -7);
    service_.Set("s.float", 0.5f);
    service_.Set("s.text", "hi");
    service_.Set("s.date", DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    service_.Set("s.obj", Counter{2, "x"});
    EXPECT_EQ(Preferences::GetInt("s.flag"), 1);
    EXPECT_EQ(Preferences::GetInt("s.int"), -7);
    EXPECT_EQ(Preferences::GetFloat("s.float"), 0.5f);
    EXPECT_EQ(Preferences::GetString("s.text"), "hi");
    EXPECT_EQ(Preferences::GetString("s.date"), "5248820354427387904");
    EXPECT_EQ(Preferences::GetString("s.obj"), R"({"last":"x","shows":2})");

    // A second service (a new run) reads every one of them back.
    DataStateService next;
    EXPECT_TRUE(next.Get<bool>("s.flag"));
    EXPECT_EQ(next.Get<int>("s.int"), -7);
    EXPECT_EQ(next.Get<float>("s.float"), 0.5f);
    EXPECT_EQ(next.Get("s.text", "unused"), "hi");
    EXPECT_EQ(next.Get<DateTime>("s.date"), DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(next.Get<Counter>("s.obj").shows, 2);
}

TEST_F(DataStateServiceTest, SetWithoutWriteThroughChangesOnlyTheTree) {
    Listen("p");
    service_.Set("p", 5, false);
    EXPECT_FALSE(Preferences::HasKey("p"));
    EXPECT_EQ(service_.Get<int>("p"), 5);
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(DataStateServiceTest, FlagStoredAsTwoReadsFalse) {
    Preferences::SetInt("f", 2);
    EXPECT_FALSE(service_.Get<bool>("f", true));
}

TEST_F(DataStateServiceTest, RemoveDeletesOnlyTheKeyOfThatPath) {
    service_.Set("a", 1);
    service_.Set("a.b", 2);
    service_.Remove("a");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("a.b"));
    int value = 0;
    EXPECT_FALSE(service_.TryGet("a.b", value));  // the node went with the value
    EXPECT_EQ(service_.Get<int>("a.b"), 2);       // and is read back from the store
}

TEST_F(DataStateServiceTest, BadStoredFormsRaiseAndWriteNothing) {
    Preferences::SetString("d", "soon");
    EXPECT_THROW(service_.Get<DateTime>("d"), FormatException);
    Preferences::SetString("o", "{not json");
    EXPECT_THROW(service_.Get<Counter>("o"), std::exception);
    int value = 0;
    EXPECT_FALSE(service_.TryGet("d", value));
    EXPECT_EQ(Preferences::GetString("d"), "soon");

    service_.Set("k", 1);
    EXPECT_THROW(service_.Set("k", std::string("x")), InvalidCastException);
    EXPECT_EQ(Preferences::GetInt("k"), 1);  // refused before the store was touched
}

}  // namespace

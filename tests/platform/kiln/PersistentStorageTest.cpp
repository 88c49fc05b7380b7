/*
 * Tests storing, reading and removing strings through PersistentStorage, with an in-memory backend
 * in place of the platform's preferences. The backend is installed through a static call, so the
 * fixture sets a new one before each test and takes it out afterwards. One test covers normal use,
 * and the other walks a table of injected faults to tell those that end in an empty string or
 * false from those that reach the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kiln/PersistentStorage.h"

namespace {

using namespace Modules::Kiln;
using Faults = InMemoryPersistentStorageBackend::Faults;

class PersistentStorageTest : public ::testing::Test {
protected:
    void SetUp() override { PersistentStorage::SetBackend(backend); }
    void TearDown() override { PersistentStorage::SetBackend(nullptr); }

    std::shared_ptr<InMemoryPersistentStorageBackend> backend = std::make_shared<InMemoryPersistentStorageBackend>();
};

TEST_F(PersistentStorageTest, SetGetAndRemoveCommitToTheirOwnFile) {
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "");
    EXPECT_TRUE(PersistentStorage::Set("kc_uid", "u-1"));
    EXPECT_TRUE(PersistentStorage::Set("kc_install_date", "2026-01-02"));
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "u-1");
    EXPECT_EQ(backend->Values(), (std::map<std::string, std::string>{{"kc_install_date", "2026-01-02"}, {"kc_uid", "u-1"}}));
    // Only the file PersistentStorage writes to has changed; a file of another name stays empty.
    EXPECT_TRUE(backend->Values("other").empty());

    EXPECT_TRUE(PersistentStorage::Remove("kc_uid"));
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "");
    // A key that is not there still commits.
    const int commits = backend->Commits();
    EXPECT_TRUE(PersistentStorage::Remove("never-set"));
    EXPECT_EQ(backend->Commits(), commits + 1);
}

TEST_F(PersistentStorageTest, PlatformFaultsGiveEmptyAndFalseOrReachTheCaller) {
    ASSERT_TRUE(PersistentStorage::Set("key", "kept"));
    struct Case {
        const char* name;
        Faults faults;
        const char* get;  // null: Get throws
        bool setThrows;
        bool set;         // when it does not throw
    };
    // A failed read is hidden as an empty string while writing still works. A failed commit only
    // returns false, but a failure to open or edit throws from both Set and Remove.
    const Case cases[] = {
        {"no preferences object", {.noPreferences = true}, "", false, false},
        {"reading the value throws", {.readThrows = true}, "", false, true},
        {"opening the file throws", {.openThrows = true}, nullptr, true, false},
        {"editing throws", {.editThrows = true}, "kept", true, false},
        {"the commit fails", {.commitFails = true}, "kept", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->SetFaults(c.faults);
        if (c.get) {
            EXPECT_EQ(PersistentStorage::Get("key"), c.get);
        } else {
            EXPECT_THROW(PersistentStorage::Get("key"), std::runtime_error);
        }
        if (c.setThrows) {
            EXPECT_THROW(PersistentStorage::Set("key", "changed"), std::runtime_error);
            EXPECT_THROW(PersistentStorage::Remove("key"), std::runtime_error);
        } else {
            EXPECT_EQ(PersistentStorage::Set("key", "changed"), c.set);
            EXPECT_EQ(PersistentStorage::Remove("key"), c.set);
        }
        backend->SetFaults({});
        // A write that did not go through must leave the old value. In the row where it did,
        // Remove has already deleted the key, so there is nothing to compare.
        if (!c.set) {
            EXPECT_EQ(backend->Values().at("key"), "kept");
        }
        // Puts the value back so that each row starts from the same state.
        ASSERT_TRUE(PersistentStorage::Set("key", "kept"));
    }
}

}  // namespace

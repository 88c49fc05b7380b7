/*
 * Exercises the in-memory tree of values named by dotted paths, with listeners that each belong to
 * one path. The first Set of a path settles its type, and using another type raises
 * InvalidCastException. Set passes the old and new value to the listeners, while Remove calls
 * none. No preference store takes part.
 */
#include "core/state/DataState.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Modules::General;

// Records (old, new) pairs of one int path.
struct Calls {
    std::vector<std::pair<int, int>> seen;
    // The callback points at this object, so it must stay in place while registered. any_cast
    // throws if the path holds something other than an int.
    StateUpdateCallback Callback() {
        return [this](const std::any& o, const std::any& n) { seen.emplace_back(std::any_cast<int>(o), std::any_cast<int>(n)); };
    }
};

TEST(DataState, SetCallsListenersOfExactlyThatPathEvenForEqualValues) {
    DataState state;
    Calls xy, x, xyz;
    state.AddListener("x.y", xy.Callback());
    state.AddListener("x", x.Callback());
    state.AddListener("x.y.z", xyz.Callback());
    state.Set("x.y", 5);
    state.Set("x.y", 5);
    // Before the first Set the old value is the int default, so the pairs run 0 to 5, then 5 to 5.
    EXPECT_EQ(xy.seen, (std::vector<std::pair<int, int>>{{0, 5}, {5, 5}}));
    EXPECT_TRUE(x.seen.empty());
    EXPECT_TRUE(xyz.seen.empty());
    EXPECT_EQ(state.Get<int>("x.y"), 5);
}

TEST(DataState, ReadsAndCasts) {
    DataState state;
    int value = -1;
    // A miss still writes the output: -1 becomes 0.
    EXPECT_FALSE(state.TryGet("a.b", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(state.Get<std::string>("a.b"), "");
    EXPECT_EQ(state.Get<DateTime>("a.b"), DateTime());

    state.Set("a.b", std::string());  // an empty text counts as found
    std::string text = "x";
    EXPECT_TRUE(state.TryGet("a.b", text));
    EXPECT_EQ(text, "");
    EXPECT_THROW(state.Get<int>("a.b"), InvalidCastException);
    EXPECT_THROW(state.Set("a.b", 3), InvalidCastException);
    EXPECT_EQ(state.Get<std::string>("a.b"), "");

    state.Set("..", 7);  // empty parts are names like any other
    EXPECT_EQ(state.Get<int>(".."), 7);
    // Two dots make three empty names and one dot makes two, so this is a different path, and it
    // has no value.
    EXPECT_FALSE(state.TryGet(".", value));
}

TEST(DataState, RemoveTakesTheValueAndTheNodeOfTheSameName) {
    DataState state;
    Calls a;
    state.AddListener("a", a.Callback());
    state.Set("a", 1);
    state.Set("a.b", 2);
    state.Remove("a");
    EXPECT_EQ(a.seen.size(), 1u);  // removal calls nobody
    int value = 0;
    EXPECT_FALSE(state.TryGet("a", value));
    EXPECT_FALSE(state.TryGet("a.b", value));

    state.Set("a.b", 2);  // only the node, no value a
    // The node goes only when a value of the same name exists, so a.b stays this time.
    state.Remove("a");
    EXPECT_TRUE(state.TryGet("a.b", value));
    state.Remove("q.r.s");  // missing nodes end quietly
}

TEST(DataState, ListenerRemovalAndGroups) {
    DataState state;
    Calls first, second, grouped;
    state.AddListener("p", first.Callback());
    state.AddListener("p", second.Callback());
    // Listeners added after this call join the group ui; the two before it are in default.
    state.Listen("ui");
    state.AddListener("p", grouped.Callback());
    EXPECT_EQ(state.GetListeners("p").size(), 3u);
    EXPECT_EQ(state.GetListeners("p")[2]->GroupName, "ui");
    EXPECT_EQ(state.GetListeners("p")[0]->GroupName, "default");

    // Of the three listeners on p, the one added first goes.
    state.RemoveListener("p");
    state.Set("p", 1);
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen.size(), 1u);
    state.Stop("ui");
    state.Set("p", 2);
    EXPECT_EQ(grouped.seen.size(), 1u);
    EXPECT_EQ(second.seen.size(), 2u);
}

TEST(DataState, ListenerMayChangeTheListenersWhileCalled) {
    DataState state;
    int calls = 0;
    state.AddListener("p", [&](const std::any&, const std::any&) {
        ++calls;
        // The running callback is removed here and still goes on using its captures, so Set has to
        // keep it alive until it returns. The listener added next is not called for the change
        // under way: calls is 1 after the first Set and 1 + 10 = 11 after the second.
        state.RemoveListener("p");
        state.AddListener("p", [&](const std::any&, const std::any&) { calls += 10; });
    });
    state.Set("p", 1);
    EXPECT_EQ(calls, 1);
    state.Set("p", 2);
    EXPECT_EQ(calls, 11);
}

}  // namespace

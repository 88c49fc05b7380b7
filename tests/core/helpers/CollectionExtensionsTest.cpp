/*
 * Covers the container extensions: lists used as queues, ranges appended to linked lists, and set
 * insertion with lookup by position. Two policies for missing data are kept apart. Dequeue and
 * Peek throw on an empty list, while First, Last and ItemAtIndexLinear fall back to the element
 * type's default.
 */
#include "core/helpers/HashSetExtensions.h"
#include "core/helpers/HashSet_Flash.h"
#include "core/helpers/LinkedListExtensions.h"
#include "core/helpers/ListExtensions.h"
#include "core/system/Exceptions.h"

#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

using Modules::General::HashSet_Flash;
using Modules::General::HashSetExtensions;
using Modules::General::LinkedListExtensions;
using Modules::General::ListExtensions;

// Peek leaves the front element in place, so the Dequeue after it returns the same "a". After two
// removals only the appended "c" remains.
TEST(ListExtensions, QueueOperationsTakeFromTheFrontAndAppendAtTheEnd) {
    std::vector<std::string> list{"a", "b"};
    ListExtensions::Enqueue(list, std::string("c"));
    EXPECT_EQ(ListExtensions::Peek(list), "a");
    EXPECT_EQ(ListExtensions::Dequeue(list), "a");
    EXPECT_EQ(ListExtensions::Dequeue(list), "b");
    EXPECT_EQ(list, std::vector<std::string>{"c"});

    // The helpers are templates, so a deque works as well as a vector.
    std::deque<int> queue{7};
    EXPECT_EQ(ListExtensions::Dequeue(queue), 7);
}

// The check comes before any change, so a caller that catches the exception still has an intact
// list.
TEST(ListExtensions, DequeueAndPeekOnEmptyListThrowAndLeaveItUnchanged) {
    std::vector<int> empty;
    EXPECT_THROW(ListExtensions::Dequeue(empty), Modules::General::ArgumentOutOfRangeException);
    EXPECT_THROW(ListExtensions::Peek(empty), Modules::General::ArgumentOutOfRangeException);
    EXPECT_TRUE(empty.empty());
}

TEST(ListExtensions, FirstAndLastGiveDefaultForNullOrEmpty) {
    // A typed null pointer: the element type, and with it the default to return, is deduced from
    // it, which a bare nullptr would not allow.
    const std::vector<float>* none = nullptr;
    const std::vector<float> empty;
    const std::vector<float> thresholds{0.5f, 2.0f};
    EXPECT_EQ(ListExtensions::First(none), 0.0f);
    EXPECT_EQ(ListExtensions::Last(none), 0.0f);
    EXPECT_EQ(ListExtensions::First(empty), 0.0f);
    EXPECT_EQ(ListExtensions::Last(empty), 0.0f);
    EXPECT_EQ(ListExtensions::First(thresholds), 0.5f);
    EXPECT_EQ(ListExtensions::Last(&thresholds), 2.0f);

    const std::vector<std::string> names;
    EXPECT_EQ(ListExtensions::First(names), "");
}

// Accepts a pointer or a reference; only the pointer form can be null.
TEST(ListExtensions, IsNullOrEmpty) {
    const std::vector<int>* none = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one{1};
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(none));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(one));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(&one));
}

TEST(LinkedListExtensions, AddRangeAsLastKeepsSequenceOrder) {
    std::list<int> running{1, 2};
    const std::vector<int> added{3, 4, 5};
    LinkedListExtensions::AddRangeAsLast(running, added);
    EXPECT_EQ(running, (std::list<int>{1, 2, 3, 4, 5}));
    // Appending an empty range changes nothing, and its container type need not match that of the
    // range used before.
    LinkedListExtensions::AddRangeAsLast(running, std::list<int>{});
    EXPECT_EQ(running.size(), 5u);

    const std::list<int>* none = nullptr;
    EXPECT_TRUE(LinkedListExtensions::IsNullOrEmpty(none));
    EXPECT_TRUE(LinkedListExtensions::IsNullOrEmpty(std::list<int>{}));
    EXPECT_FALSE(LinkedListExtensions::IsNullOrEmpty(running));
}

// Five items with two repeats leave three values in the set, whether or not the helper checks for
// presence before inserting.
TEST(HashSetExtensions, AddRangeVariantsGiveTheSameSet) {
    HashSet_Flash<int> a;
    HashSet_Flash<int> b;
    const std::vector<int> items{3, 1, 3, 2, 1};
    HashSetExtensions::AddRange(a, items);
    HashSetExtensions::AddRangeIfNotContains(b, items);
    EXPECT_EQ(a.size(), 3u);
    // Cast to the base class to use its equality, which compares contents and ignores the order of
    // iteration.
    EXPECT_EQ(static_cast<const std::unordered_set<int>&>(a), static_cast<const std::unordered_set<int>&>(b));
    HashSetExtensions::AddIfNotContains(a, 3);
    EXPECT_EQ(a.size(), 3u);
    HashSetExtensions::AddIfNotContains(a, 9);
    EXPECT_EQ(a.count(9), 1u);
}

TEST(HashSetExtensions, ItemAtIndexLinearFollowsEnumerationOrderAndDefaultsOutOfRange) {
    HashSet_Flash<int> set;
    HashSetExtensions::AddRange(set, std::vector<int>{10, 20, 30});
    // An unordered set promises no particular order, so the expected sequence is read from the set
    // itself. The set must not change between this copy and the lookups.
    std::vector<int> enumerated(set.begin(), set.end());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, i), enumerated[i]);
    // Index 3 is one past the end. It, the negative index and the null set all give 0, which is
    // not a member, so the default cannot be mistaken for an element.
    EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, 3), 0);
    EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, -1), 0);
    const HashSet_Flash<int>* none = nullptr;
    EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(none, 0), 0);
    EXPECT_TRUE(HashSetExtensions::IsNullOrEmpty(none));
    EXPECT_FALSE(HashSetExtensions::IsNullOrEmpty(set));
}

}  // namespace

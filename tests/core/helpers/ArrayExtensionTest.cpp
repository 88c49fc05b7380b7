/*
 * Checks the array helpers on short literal lists: random picks, shuffling, removal, difference,
 * filling, exclusive insertion, early-exit iteration and comparison. Where chance is involved, a
 * test either passes a range function with known results or seeds loom::Random and asserts only
 * what holds for any draw. Some helpers return a new list and others rewrite their argument, and
 * several later assertions depend on the state an earlier call left behind.
 */
#include "core/helpers/ArrayExtension.h"
#include "core/helpers/ArrayHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/os/Random.h"

namespace {

using Modules::General::ArrayExtension;

TEST(ArrayExtension, RandomObjectUsesTheRangeFunction) {
    const std::vector<std::string> list{"a", "b", "c"};
    // The range function receives 0 and the list size, with the upper bound exclusive: 3 - 1 + 0 =
    // 2, which picks "c".
    EXPECT_EQ(ArrayExtension::RandomObject(list, [](int min, int max) { return max - 1 + min; }), "c");
    // An empty list gives the default value of the element type.
    EXPECT_EQ(ArrayExtension::RandomObject(std::vector<int>{}), 0);
    loom::Random::Seed(11);
    const std::string drawn = ArrayExtension::RandomObject(list);
    EXPECT_NE(std::find(list.begin(), list.end(), drawn), list.end());
}

// A count of zero or less still yields one object from a list that has any, and a count above the
// size is cut to the size. An empty list yields nothing.
TEST(ArrayExtension, RandomObjectsCountRules) {
    loom::Random::Seed(3);
    const std::vector<int> items{1, 2, 3, 4};
    EXPECT_EQ(ArrayExtension::RandomObjects(items, 0).size(), 1u);
    EXPECT_EQ(ArrayExtension::RandomObjects(items, -2).size(), 1u);
    EXPECT_EQ(ArrayExtension::RandomObjects(items, 2).size(), 2u);
    auto all = ArrayExtension::RandomObjects(items, 10);
    // The draw order is random, so the result is sorted first. Equality with the source then shows
    // that each element was drawn exactly once.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, items);
    EXPECT_TRUE(ArrayExtension::RandomObjects(std::vector<int>{}, 0).empty());
}

// The source is const and a result is returned. The bad indexes -1 and 3, one past the last,
// return the same contents instead of failing.
TEST(ArrayExtension, RemoveAtKeepsOrderAndIgnoresBadIndex) {
    const std::vector<int> array{1, 2, 3};
    EXPECT_EQ(ArrayExtension::RemoveAt(array, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(ArrayExtension::RemoveAt(array, -1), array);
    EXPECT_EQ(ArrayExtension::RemoveAt(array, 3), array);
    EXPECT_EQ(ArrayExtension::FirstObject(array), 1);
    EXPECT_EQ(ArrayExtension::LastObject(array), 3);
    EXPECT_EQ(ArrayExtension::LastObject(std::vector<int>{}), 0);
}

// The difference runs both ways: first the elements of list one missing from list two, here 1 and
// 3, then those of list two missing from list one, here 4. Repeats within the first list survive.
TEST(ArrayExtension, DiffKeepsRepeatsOfTheFirstList) {
    EXPECT_EQ(ArrayExtension::Diff(std::vector<int>{1, 2, 2, 3}, std::vector<int>{2, 4}), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(ArrayExtension::Diff(std::vector<int>{5, 1, 5}, std::vector<int>{}), (std::vector<int>{5, 1, 5}));
}

TEST(ArrayExtension, EnsureLength) {
    std::vector<int> array{1, 2, 3, 4, 5};
    const int* data = array.data();
    // With true, a longer array is good enough and is returned as it is, with the same buffer.
    EXPECT_EQ(ArrayExtension::EnsureLength(array, 3, true).data(), data);
    EXPECT_EQ(array.size(), 5u);
    // With false, the length must match exactly. The array is replaced by one of 3 default values
    // and the old contents are lost.
    ArrayExtension::EnsureLength(array, 3, false);
    EXPECT_EQ(array, (std::vector<int>{0, 0, 0}));
}

// InitWith changes the length of the list it is given, from 4 to 2 and then to 3. FillWith keeps
// the current length, so it writes three values.
TEST(ArrayExtension, InitAndFill) {
    std::vector<int> list{9, 9, 9, 9};
    EXPECT_EQ(ArrayExtension::InitWith(list, 7, 2), (std::vector<int>{7, 7}));
    EXPECT_EQ(ArrayExtension::InitWith(list, [](int i) { return i * i; }, 3), (std::vector<int>{0, 1, 4}));
    int n = 0;
    EXPECT_EQ(ArrayExtension::InitWith(list, [&n]() { return ++n; }, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ArrayExtension::FillWith(list, [](int i) { return 10 - i; }), (std::vector<int>{10, 9, 8}));

    // Two dimensions: the producer runs column by column.
    std::vector<std::vector<int>> grid(2, std::vector<int>(3));
    int order = 0;
    ArrayExtension::FillWith(grid, [&order]() { return order++; });
    EXPECT_EQ(grid, (std::vector<std::vector<int>>{{0, 2, 4}, {1, 3, 5}}));
    // The two-argument producer gets row and column, so row 1, column 2 becomes 12.
    ArrayExtension::FillWith(grid, [](int r, int c) { return r * 10 + c; });
    EXPECT_EQ(grid, (std::vector<std::vector<int>>{{0, 1, 2}, {10, 11, 12}}));
}

// The upper bound is exclusive and shrinks by one each step. With 0 drawn each time the list goes
// {3,1,2,0}, {2,1,3,0}, {1,2,3,0}.
TEST(ArrayExtension, ShuffleSwapsFromTheEnd) {
    std::vector<int> list{0, 1, 2, 3};
    std::vector<std::pair<int, int>> calls;
    // Always k = 0: swaps (0,3), (0,2), (0,1).
    ArrayExtension::Shuffle(list, [&calls](int min, int max) {
        calls.emplace_back(min, max);
        return 0;
    });
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 0}));

    loom::Random::Seed(5);
    std::vector<int> big(50);
    for (int i = 0; i < 50; ++i) big[i] = i;
    ArrayExtension::Shuffle(big);
    // 50 distinct values mean that the swaps neither lost nor duplicated an element.
    EXPECT_EQ(std::set<int>(big.begin(), big.end()).size(), 50u);
}

// Values already present are refused, and an index outside the list is clamped: 99 puts 3 at the
// end, -4 puts 0 at the front. The repeated 4 in the range is added only once.
TEST(ArrayExtension, ExclusiveInsertion) {
    std::vector<int> list{1, 2};
    EXPECT_FALSE(ArrayExtension::AddExclusive(list, 2));
    EXPECT_TRUE(ArrayExtension::InsertExclusive(list, 99, 3));
    EXPECT_TRUE(ArrayExtension::InsertExclusive(list, -4, 0));
    EXPECT_FALSE(ArrayExtension::InsertExclusive(list, 0, 1));
    ArrayExtension::AddRangeExclusive(list, std::vector<int>{3, 4, 4});
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ArrayExtension, ForEachStopsAfterTheFirstTrue) {
    std::vector<int> seen;
    ArrayExtension::ForEach(std::vector<int>{1, 2, 3, 4}, [&seen](const int& v) {
        seen.push_back(v);
        return v == 2;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // An empty function is ignored; calling it would throw std::bad_function_call.
    ArrayExtension::ForEach(std::vector<int>{1}, std::function<bool(const int&)>());
}

TEST(ArrayExtension, EngineObjectComparisonSkipsDestroyedObjects) {
    auto alive = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    // Outlives the object it refers to, which dies at the end of the inner block.
    std::weak_ptr<int> gone;
    {
        auto temp = std::make_shared<int>(3);
        gone = temp;
    }
    // A handle that reads empty once its object is gone, compared by identity.
    struct Handle {
        std::weak_ptr<int> ref;
        explicit operator bool() const { return !ref.expired(); }
        // Compares owners, which still works after expiry. Comparing locked pointers would make
        // all expired handles look equal.
        bool operator==(const Handle& o) const { return !ref.owner_before(o.ref) && !o.ref.owner_before(ref); }
    };
    const std::vector<Handle> a{{alive}, {gone}};
    const std::vector<Handle> b{{alive}, {other}};
    // The comparison is one-sided: a position is skipped when the left handle is empty. In a, the
    // second handle is gone and is passed over; with the arguments swapped, a live handle meets a
    // different one and the result is false.
    EXPECT_TRUE(ArrayExtension::ArrayEqual(a, b));
    EXPECT_FALSE(ArrayExtension::ArrayEqual(b, a));
    EXPECT_FALSE(ArrayExtension::ArrayEqual(&a, static_cast<const std::vector<Handle>*>(nullptr)));
    EXPECT_TRUE(ArrayExtension::ArrayContains(a, Handle{alive}));
    // A destroyed object is not found even though the list holds the very same handle.
    EXPECT_FALSE(ArrayExtension::ArrayContains(a, Handle{gone}));
    EXPECT_FALSE(ArrayExtension::ArrayContains(a, Handle{other}));
}

}  // namespace

namespace {

using Modules::General::ArrayHelper;

TEST(ArrayHelper, AddAndDeleteReplaceTheArray) {
    std::vector<std::string> array;
    ArrayHelper::AddArrayElement(array, std::string("a"));
    // Appends a default element and returns a reference to it inside the array. The reference is
    // good only until the array is changed again.
    std::string& added = ArrayHelper::AddArrayElement(array);
    added = "b";
    EXPECT_EQ(array, (std::vector<std::string>{"a", "b"}));
    ArrayHelper::DeleteArrayElement(array, 0);
    EXPECT_EQ(array, (std::vector<std::string>{"b"}));
    ArrayHelper::DeleteArrayElement(array, 1);  // bad index: a warning, nothing else
    ArrayHelper::DeleteArrayElement(array, -1);
    EXPECT_EQ(array, (std::vector<std::string>{"b"}));
}

}  // namespace

/*
 * Runs a table of credits and spends against the persister's coin balance and checks both the
 * stored value and the change event. Each row sets a starting balance, attaches a recorder, makes
 * one call, detaches the recorder and compares. OnCoinsChanged is static, so the handler has to
 * come off before the vector it writes to goes out of scope.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "core/system/Delegate.h"
#include "game/state/StatePersister.h"
#include "tests/game/state/StateFixture.h"

namespace {

// Used to check that credits saturate: kMax - 3 plus 10 ends at kMax, and the event then reports a
// change of 3, not 10.
constexpr int kMax = std::numeric_limits<int>::max();

struct CoinsCase {
    const char* name;
    int balance;
    bool spend;
    int amount;
    int balanceAfter;
    int answered;  // what SpendCoins answers (spends only)
};

class CoinsOwner : public StateFixture, public ::testing::WithParamInterface<CoinsCase> {};

// The balance's one owner writes the value and raises the changed event once with the change, or
// neither when nothing changes.
TEST_P(CoinsOwner, WritesTheBalanceAndRaisesOneChangeWithTheAmount) {
    const CoinsCase c = GetParam();
    StatePersister& sp = Sp();
    // Set before the recorder is attached, so the setup itself can't add an entry to events.
    sp.SetAllCoins(c.balance);
    std::vector<std::pair<int, int>> events;
    auto record = [&events](int balance, int change) { events.emplace_back(balance, change); };
    Modules::General::Delegate<void(int, int)> handler(record);
    StatePersister::OnCoinsChanged += handler;
    if (c.spend) EXPECT_EQ(sp.SpendCoins(c.amount), c.answered);
    else sp.AddCoins(c.amount);
    StatePersister::OnCoinsChanged -= handler;

    EXPECT_EQ(sp.AllCoins(), c.balanceAfter);
    // The expected event follows from the row: 200 less 60 leaves 140, so one event (140, -60).
    if (c.balanceAfter == c.balance) {
        EXPECT_TRUE(events.empty());
    } else {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, c.balanceAfter);
        EXPECT_EQ(events[0].second, c.balanceAfter - c.balance);
    }
}

// A price above the balance takes what is there: 80 from 50 leaves 0 and answers 50. Negative
// amounts change nothing either way.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CoinsOwner,
    ::testing::Values(CoinsCase{"Credit", 200, false, 40, 240, 0}, CoinsCase{"ZeroCredit", 200, false, 0, 200, 0},
                      CoinsCase{"NegativeCredit", 200, false, -5, 200, 0},
                      CoinsCase{"CreditStopsAtTheLargestInt", kMax - 3, false, 10, kMax, 0},
                      CoinsCase{"CreditOnAFullBalance", kMax, false, 1, kMax, 0},
                      CoinsCase{"Price", 200, true, 60, 140, 60}, CoinsCase{"WholeBalance", 60, true, 60, 0, 60},
                      CoinsCase{"PriceAboveTheBalance", 50, true, 80, 0, 50},
                      CoinsCase{"PriceOnAnEmptyBalance", 0, true, 10, 0, 0},
                      CoinsCase{"PriceOnABalanceBelowZero", -7, true, 10, -7, 0},
                      CoinsCase{"NegativePrice", 200, true, -30, 200, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

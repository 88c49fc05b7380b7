#include "game/content/WordTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WordTable, AnswersTheMarksOfEveryWordAddedAndNothingElse) {
    WordTable table;
    table.Reset(0);  // grows as words come in
    // Words that differ only past the bytes kept in a slot, the empty word, and one word in two lists.
    const std::string longA = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-A";
    const std::string longB = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-B";
    table.Add(longA, 1);
    table.Add("", 2);
    table.Add("КОШКА", 1);
    table.Add("КОШКА", 2);
    for (int i = 0; i < 5000; ++i) table.Add(std::string(1, 'W').append(std::to_string(i)), 4);
    EXPECT_EQ(table.Size(), 5003u);

    const struct {
        std::string word;
        std::uint32_t marks;
    } cases[] = {
        {longA, 1}, {longB, 0}, {longA.substr(0, 16), 0}, {"", 2}, {"КОШКА", 3}, {"КОШК", 0},
        {"W0", 4},  {"W4999", 4}, {"W5000", 0}, {"w1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(table.Marks(c.word), c.marks) << c.word;

    table.Reset(10);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Marks(longA), 0u);
    EXPECT_EQ(WordTable().Marks("A"), 0u);  // never filled
}

}  // namespace

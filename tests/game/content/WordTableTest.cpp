#include "game/content/WordTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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

TEST(WordTable, KeepsWordsAroundTheBytesASlotHoldsThroughGrowth) {
    WordTable table;
    table.Reset(4);  // far too small: every word below is placed again as the table grows
    // 12 bytes sit whole in a slot, 13 do not; long words share their first bytes and lengths.
    const std::string twelve = "ÄÖÜÄÖÜ";            // 12 bytes
    const std::string thirteen = "ÄÖÜÄÖÜX";         // 13 bytes
    const std::string longOne = "ABCDEFGHIJKLMNOP";  // 16 bytes, same head as the next
    const std::string longTwo = "ABCDEFGHIJKLMNOQ";
    std::vector<std::string> words = {twelve, thirteen, longOne, longTwo, std::string(300, 'Z')};
    for (int i = 0; i < 3000; ++i) words.push_back("LONGWORD-" + std::to_string(i) + (i % 2 ? "-ODD" : ""));
    for (std::size_t i = 0; i < words.size(); ++i) table.Add(words[i], 1u << (i % 8));
    EXPECT_EQ(table.Size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(table.Marks(words[i]), 1u << (i % 8)) << words[i];
    for (const std::string& absent : {std::string("ÄÖÜÄÖ"), twelve + "Y", std::string("ABCDEFGHIJKLMNOR"),
                                      std::string(299, 'Z'), std::string(301, 'Z'), std::string("LONGWORD-1")}) {
        EXPECT_EQ(table.Marks(absent), 0u) << absent;
    }
    EXPECT_THROW(table.Add("A", 0x100), std::invalid_argument);  // marks are 8 bits
}

}  // namespace

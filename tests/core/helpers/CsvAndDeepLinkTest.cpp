/*
 * Pins down, through expected values, how deep links are cut into path and parameters and how CSV
 * text is split, escaped and saved. The helpers are called as static functions and share no
 * fixture, so many cases sit in tables whose loops print the failing input. Link tests compare
 * strings, lists and maps built from one link. The CSV tests go from a single line to rows, then
 * to a grid, and finally to a file in a scratch folder.
 */
#include "core/helpers/CSVReader.h"
#include "core/helpers/DeepLinkParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using Modules::General::CSVReader;
using Modules::General::DeepLinkParser;
using Strings = std::vector<std::string>;

TEST(DeepLinkParser, PathAndParametersOfAFullLink) {
    const std::string link = "myapp://open/level/5?x=1";
    EXPECT_EQ(DeepLinkParser::GetPathChunk(link), "level/5");
    EXPECT_EQ(DeepLinkParser::GetFullPath(link), "level/5");
    EXPECT_EQ(DeepLinkParser::GetSplittedPath(link), (Strings{"level", "5"}));
    EXPECT_EQ(DeepLinkParser::GetParametersChunk(link), "x=1");
    EXPECT_EQ(DeepLinkParser::GetAllParameters(link), (std::map<std::string, std::string>{{"x", "1"}}));
    EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "x"), "1");
    // A missing parameter reads as an empty string, just like one without a value. Code that must
    // tell them apart needs GetAllParameters, which lists a bare flag with an empty value.
    EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "y"), "");
}

struct PathCase {
    const char* link;
    const char* path;
    // Empty when the link has no path at all, which differs from a list holding empty components.
    std::optional<Strings> components;
};

TEST(DeepLinkParser, PathComponents) {
    // Repeated and final slashes keep their empty components: "a//b/" has three slashes and so
    // gives four parts. A newline ends the path, and so does the first question mark, whatever
    // follows it.
    const PathCase cases[] = {
        {"myapp://open/a//b/?q", "a//b/", Strings{"a", "", "b", ""}},
        {"myapp://open", "", std::nullopt},
        {"myapp://open/", "", std::nullopt},
        {"myapp://open/level", "level", Strings{"level"}},
        {"myapp://open/level\n", "level", Strings{"level"}},
        {"http://host.com/a/b?x=1?y=2", "a/b", Strings{"a", "b"}},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(DeepLinkParser::GetPathChunk(c.link), c.path) << c.link;
        EXPECT_EQ(DeepLinkParser::GetSplittedPath(c.link), c.components) << c.link;
    }
}

TEST(DeepLinkParser, ParametersChunkAndMap) {
    EXPECT_EQ(DeepLinkParser::GetAllParameters("myapp://open/level"), std::nullopt);
    EXPECT_EQ(DeepLinkParser::GetParametersChunk("myapp://open/level"), "");
    EXPECT_EQ(DeepLinkParser::GetParametersChunk("a/b?x=1&y=2\nrest"), "x=1&y=2");
    // Pieces are cut at "&" and then at "=". The value of b is 2, as the text after its second "="
    // is dropped; the first a wins over the later a=9, and the empty piece between "&&" adds no
    // entry.
    const auto all = DeepLinkParser::GetAllParameters("myapp://open?a=1&b=2=3&flag&a=9&&c=");
    EXPECT_EQ(all, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"flag", ""}, {"c", ""}}));
}

struct ValueCase {
    const char* link;
    const char* name;
    const char* value;
};

TEST(DeepLinkParser, ParameterNamesMatchWholeAndAsText) {
    // A single lookup keeps the whole value up to the next "&", so q=a=b gives "a=b", unlike the
    // map from GetAllParameters, which stops at the second "=". An empty name finds nothing.
    const ValueCase cases[] = {
        {"myapp://open?userid=7", "id", ""},                 // a longer name is not this name
        {"myapp://open?userid=7&id=3", "id", "3"},
        {"myapp://open?userid=7&id=3", "userid", "7"},
        {"myapp://open?a.b=1&axb=2", "a.b", "1"},            // no pattern characters
        {"myapp://open?axb=2", "a.b", ""},
        {"myapp://open?x=(1", "x", "(1"},
        {"myapp://open?q=a=b&r=1", "q", "a=b"},
        {"myapp://open/id=5?k=1", "id", ""},                 // only the query holds parameters
        {"myapp://open?.*=1", ".*", "1"},
        {"myapp://open?k=1", "", ""},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(DeepLinkParser::GetParameterValue(c.link, c.name), c.value) << c.link << " / " << c.name;
    }
}

struct LineCase {
    const char* line;
    Strings fields;
};

TEST(CSVReader, SplitCsvLine) {
    // An empty line has no fields, not one empty field. A carriage return is kept, so callers
    // reading files with Windows line ends get it in the last field.
    const LineCase cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,b,", {"a", "b,"}},  // the final comma stays in the last field
        {"", {}},
        {"a", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"say \"\"hi\"\" now,x", {"say \"hi\" now", "x"}},  // "" reads as one quote
        {"\"a\",b", {"\"a\",b"}},  // a comma after a quote does not separate
        {"a,b\r", {"a", "b\r"}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << c.line;
}

TEST(CSVReader, JsonSurvivesAsOneField) {
    // Every comma is wrapped in quotes, which stops SplitCsvLine from separating there; on
    // reading, the three characters "," shrink back to one comma.
    const std::string field = CSVReader::GetJsonStringWithCsvFormat("[1,2,3]");
    EXPECT_EQ(field, "[1\",\"2\",\"3]");
    EXPECT_EQ(CSVReader::SplitCsvLine(field), Strings{"[1,2,3]"});
    const std::string object = CSVReader::GetJsonStringWithCsvFormat("{\"a\":\"b,c\"}");
    EXPECT_EQ(CSVReader::SplitCsvLine("key," + object), (Strings{"key", "{\"a\":\"b,c\"}"}));
}

TEST(CSVReader, RowsDropCommentsAndGridHasASpareColumnAndRow) {
    // The marker drops its whole row wherever it stands in it. Blank rows survive as empty
    // strings, so row numbers still match the text apart from dropped rows.
    EXPECT_EQ(CSVReader::SplitCsvGridByRows("a,b\nx [@comment] y\nc,d"), (Strings{"a,b", "c,d"}));
    EXPECT_EQ(CSVReader::SplitCsvGridByRows("a\r\n\nb"), (Strings{"a\r", "", "b"}));

    // Indexed by column first, then row. The widest row has three fields and there are two rows,
    // so the grid is 4 by 3; cells a short row does not reach, such as [2][0], hold no value.
    const auto grid = CSVReader::SplitCsvGrid("a,b\nc,d,e");
    ASSERT_EQ(grid.size(), 4u);
    for (const auto& column : grid) ASSERT_EQ(column.size(), 3u);
    EXPECT_EQ(grid[0][0], "a");
    EXPECT_EQ(grid[1][0], "b");
    EXPECT_EQ(grid[2][0], std::nullopt);
    EXPECT_EQ(grid[2][1], "e");
    EXPECT_EQ(grid[3][1], std::nullopt);
    EXPECT_EQ(grid[0][2], std::nullopt);
}

TEST(CSVReader, SaveWritesKeyValueLinesAndReportsMissingFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("tavolin_csv_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "out.csv";
    {
        // The inner block closes the stream before SaveCSV opens the same path. The old text is
        // longer than the new, so any leftover would show in the comparison.
        std::ofstream old(path);
        old << "previous content that must go\n";
    }
    // A vector of pairs is written in its own order, b before a, where a map would sort by key.
    CSVReader::SaveCSV(std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "Ü"}}, path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "b,2\na,Ü\n");
    EXPECT_THROW(CSVReader::SaveCSV(std::map<std::string, std::string>{{"a", "1"}}, dir / "missing" / "x.csv"),
                 std::filesystem::filesystem_error);
    std::filesystem::remove_all(dir);
}

}  // namespace

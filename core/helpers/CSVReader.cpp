/*
 * Splits comma-separated text into rows, fields and a padded grid, and writes key-value lines to
 * files. The grid is built in two passes: the first splits the rows and finds the widest, the
 * second copies the fields into column-first cells. The writers put keys and values out unescaped,
 * so a value containing commas or quotes has to go through GetJsonStringWithCsvFormat first to be
 * read back as one field.
 */
#include "core/helpers/CSVReader.h"

#include "core/helpers/CustomDebug.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace Modules::General {

namespace {

// Replaces matches from left to right without searching the inserted text again. find must not be
// empty: an empty match would never advance start and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replace) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(find, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(replace);
        start = at + find.size();
    }
    out.append(text.substr(start));
    return out;
}

template <class Entries>
void WriteLines(const Entries& entries, const std::filesystem::path& path, std::ios::openmode mode) {
    // Binary mode keeps '\n' a single byte on platforms that would otherwise write a carriage
    // return too.
    std::ofstream file(path, std::ios::binary | mode);
    if (!file) {
        // An error code of 0 would read as success, so EIO stands in when errno was not set.
        throw std::filesystem::filesystem_error("cannot open file for writing", path,
                                                std::error_code(errno ? errno : EIO, std::generic_category()));
    }
    for (const auto& [key, value] : entries) file << key << ',' << value << '\n';
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // check below.
    file.close();
    if (!file) throw std::filesystem::filesystem_error("cannot write file", path, std::make_error_code(std::errc::io_error));
}

}  // namespace

// The piece after the last line feed counts as a row too: "a\nb\n" gives "a", "b" and "".
std::vector<std::string> CSVReader::SplitCsvGridByRows(std::string_view text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find('\n', start);
        const std::string_view row = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (row.find(COMMENT_KEY) == std::string_view::npos) rows.emplace_back(row);
        if (at == std::string_view::npos) return rows;
        start = at + 1;
    }
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view rawLine) {
    // Doubled quotes collapse before the scan, so the separator test and the final comma
    // replacement both work on single quotes. The row x,1","2 splits only at its first comma,
    // since the second follows a quote; the second field 1","2 then becomes 1,2.
    const std::string line = ReplaceAll(rawLine, "\"\"", "\"");
    std::vector<std::string> fields;
    std::size_t start = 0;
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        const bool last = pos + 1 == line.size();
        const bool separator = line[pos] == ',' && (pos == 0 || line[pos - 1] != '"');
        if (!separator && !last) {
            ++length;
            continue;
        }
        // length counts only the characters before pos, so the last character of the row has to be
        // added here.
        const std::string field = line.substr(start, length + (last ? 1 : 0));
        fields.push_back(ReplaceAll(field, "\",\"", ","));
        start = pos + 1;
        length = 0;
    }
    return fields;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view text) {
    const std::vector<std::string> rows = SplitCsvGridByRows(text);
    std::vector<std::vector<std::string>> split;
    std::size_t width = 0;
    for (const std::string& row : rows) {
        split.push_back(SplitCsvLine(row));
        width = std::max(width, split.back().size());
    }
    // The extra column and row stay empty, as do the cells missing from short rows: "a,b" over "c"
    // gives 3 columns of 3 cells, with grid[1][1] empty.
    Grid grid(width + 1, std::vector<std::optional<std::string>>(rows.size() + 1));
    for (std::size_t y = 0; y < split.size(); ++y) {
        for (std::size_t x = 0; x < split[y].size(); ++x) grid[x][y] = split[y][x];
    }
    return grid;
}

void CSVReader::DebugOutputGrid(const Grid& grid) {
    if (grid.empty()) return;
    const std::size_t columns = grid.size();
    const std::size_t rows = grid.front().size();
    for (std::size_t y = 0; y + 1 < rows; ++y) {
        if (!grid[0][y] || grid[0][y]->empty()) continue;
        std::string line;
        for (std::size_t x = 0; x + 1 < columns; ++x) {
            if (grid[x][y]) line += *grid[x][y];
            line += ", ";
        }
        CustomDebug::Log(line);
    }
}

std::string CSVReader::GetJsonStringWithCsvFormat(std::string_view json) {
    // Quotes are doubled first; in the other order the quotes placed around commas would be
    // doubled too. The text "a",1 becomes ""a""","1.
    return ReplaceAll(ReplaceAll(json, "\"", "\"\""), ",", "\",\"");
}

void CSVReader::SaveCSV(const std::vector<std::pair<std::string, std::string>>& entries, const std::filesystem::path& path) {
    WriteLines(entries, path, std::ios::trunc);
}

void CSVReader::SaveCSV(const std::map<std::string, std::string>& entries, const std::filesystem::path& path) {
    WriteLines(entries, path, std::ios::trunc);
}

void CSVReader::SaveLineToCSV(std::string_view key, std::string_view value, std::string_view fileName) {
    const std::filesystem::path path = "Assets/Resources/Texts/" + std::string(fileName) + ".csv";
    const std::pair<std::string_view, std::string_view> line{key, value};
    // Append mode keeps earlier lines and creates a missing file, but not a missing folder; that
    // ends in the filesystem_error above.
    WriteLines(std::vector{line}, path, std::ios::app);
}

}  // namespace Modules::General

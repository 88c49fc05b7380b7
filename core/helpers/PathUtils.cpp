/*
 * Builds and takes apart paths as plain text, and searches the assets folder for a file or
 * directory by pattern. The text helpers do not check that a path exists; only the search reads
 * the disk. FindPathByPattern normalises the pattern, lets Collect gather entries whose name fits
 * the last piece, and keeps those whose directories fit the rest. Failures are reported as empty
 * text rather than by exceptions of its own.
 */
#include "core/helpers/PathUtils.h"

#include "core/helpers/CustomDebug.h"
#include "engine/os/Paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Modules::General {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Cuts the text before the last mark, ignoring one in the final position: with '/', "a/b/"
// searches from index 2, finds index 1 and gives "a". The result is empty when there is no such
// mark or it is the first character, so "/a" gives empty text.
std::string BeforeLast(std::string_view text, char mark) {
    if (text.size() < 2) return {};
    const std::size_t at = text.rfind(mark, text.size() - 2);
    if (at == std::string_view::npos || at == 0) return {};
    return std::string(text.substr(0, at));
}

// Both slash kinds separate, and empty pieces are dropped, so "/a//b\c" gives a, b and c.
std::vector<std::string> SplitPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (IsSeparator(c)) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is cleared before the next piece
            // is collected.
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

// Matches the whole text, with ? for one character and * for any run, without recursion. star
// remembers the latest * and mark the text position up to which it has swallowed. For "*.png" and
// "a.b.png", the first dot matches but p against b fails, so matching resumes after the star with
// mark moved on, until the second dot fits.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string_view::npos) {
            // Let the latest star take one more character and retry what follows it. Earlier stars
            // need no retry, since a later one can absorb the same characters.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up here, so the pattern fits only if nothing but stars was left in it.
    return p == pattern.size();
}

// Every entry below root, directories or files, in name order at each level (depth first). A link to
// a directory is listed but not entered, so a link loop cannot recurse without end.
void Collect(const fs::path& root, bool directories, std::string_view namePattern, std::vector<fs::path>& out) {
    std::error_code error;
    std::vector<fs::path> entries;
    // A directory that can't be opened or read further ends the loop through error rather than
    // throwing, and the search goes on with what was listed.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) entries.push_back(it->path());
    // The iteration order of a directory is unspecified; sorting makes the first hit of
    // FindPathByPattern repeatable.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        const bool isDirectory = fs::is_directory(entry, error);
        // The name decides only whether an entry is listed. Directories that don't match are still
        // entered below, since matches may lie deeper.
        if (isDirectory == directories && WildcardMatch(namePattern, entry.filename().string())) out.push_back(entry);
        // is_directory follows links while symlink_status looks at the entry itself, which is how
        // a linked directory is told apart.
        if (isDirectory && !fs::is_symlink(fs::symlink_status(entry, error))) Collect(entry, directories, namePattern, out);
    }
}

}  // namespace

std::string PathUtils::RemoveLastPathComponent(std::string_view path) { return BeforeLast(path, DirectorySeparator); }

std::string PathUtils::RemovePathExtension(std::string_view path) { return BeforeLast(path, CHAR_DOT); }

std::string PathUtils::AppendPathComponent(std::string_view path, std::string_view component) {
    if (component.empty()) return std::string(path);
    // A component that starts with the separator replaces the path instead of being joined to it.
    if (path.empty() || component.front() == DirectorySeparator) return std::string(component);
    std::string joined(path);
    // back() needs a non-empty string, which the check above ensures. An existing trailing
    // separator is reused, not doubled.
    if (joined.back() != DirectorySeparator) joined.push_back(DirectorySeparator);
    joined.append(component);
    return joined;
}

std::string PathUtils::AppendPathExtension(std::string_view path, std::string_view extension) {
    std::string out(path);
    // The dot is added unconditionally, even when the extension is empty.
    out.push_back(CHAR_DOT);
    out.append(extension);
    return out;
}

std::string PathUtils::AppendWwwFilePrefix(std::string_view path) {
    // The prefix counts as present anywhere in the text, so applying this twice changes nothing.
    if (path.find(WWW_FILE_PREFIX) != std::string_view::npos) return std::string(path);
    std::string out(WWW_FILE_PREFIX);
    out.append(path);
    return out;
}

std::string PathUtils::AppendWwwJarPrefix(std::string_view path) {
    if (path.find(WWW_JAR_PREFIX) != std::string_view::npos) return std::string(path);
    std::string out(WWW_JAR_PREFIX);
    out.append(path);
    return out;
}

std::string PathUtils::GetDataRoot() { return loom::Paths::StreamingAssetsFolder().string(); }

std::string PathUtils::GetStreamingAssetsFile(std::string_view fileName, std::optional<std::string_view> extension) {
    std::string path = AppendPathComponent(GetDataRoot(), fileName);
    if (extension) path = AppendPathExtension(path, *extension);
    return path;
}

std::string PathUtils::GetStreamingAssetsCsv(std::string_view fileName) { return GetStreamingAssetsFile(fileName, CSV_EXTENSION); }
std::string PathUtils::GetStreamingAssetsPng(std::string_view fileName) { return GetStreamingAssetsFile(fileName, PNG_EXTENSION); }
std::string PathUtils::GetStreamingAssetsCaf(std::string_view fileName) { return GetStreamingAssetsFile(fileName, CAF_EXTENSION); }

std::string PathUtils::ShellString(std::string_view text) {
    std::string out(1, '"');
    out.append(text);
    out.push_back('"');
    return out;
}

// Rebuilds the path from its pieces with one separator between them. Leading and trailing
// separators are lost, so an absolute path comes out relative; FindPathByPattern relies on this to
// treat patterns as path tails.
std::string PathUtils::ValidatePathSeparators(std::string_view path) {
    std::string joined;
    for (const auto& piece : SplitPieces(path)) {
        if (!joined.empty()) joined.push_back(DirectorySeparator);
        joined += piece;
    }
    return joined;
}

// True when the directory ends with the pattern's pieces, compared from the last one upwards by
// exact text. "/x/Art/Icons" fits "Art/Icons": Icons matches, then Art, and x is never looked at.
// An empty pattern fits any directory.
bool PathUtils::IsDirectoryInDirectoriesPattern(std::string_view directory, std::string_view pattern) {
    if (pattern.empty()) return true;
    const auto pieces = SplitPieces(pattern);
    fs::path current = fs::path(std::string(directory)).lexically_normal();
    // A trailing separator survives normalisation and leaves an empty file name, which would fail
    // the first comparison; the parent path is the same directory without it.
    if (!current.has_filename()) current = current.parent_path();
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        // The directory has run out of levels while pattern pieces remain.
        if (current.empty() || !current.has_filename()) return false;
        if (current.filename().string() != *piece) return false;
        const fs::path parent = current.parent_path();
        if (parent == current) return false;
        current = parent;
    }
    return true;
}

std::string PathUtils::FindPathByPattern(std::string_view rawPattern, PathPatternType type) {
    const std::string pattern = ValidatePathSeparators(rawPattern);
    if (pattern.empty()) return {};
    if (type != PathPatternType::File && type != PathPatternType::Directory) {
        CustomDebug::LogWarning("Unknown path pattern type!");
        return {};
    }
    const std::size_t cut = pattern.rfind(DirectorySeparator);
    const std::string lastPiece = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    const std::string directoryPattern = cut == std::string::npos || cut == 0 ? std::string() : pattern.substr(0, cut);

    std::vector<fs::path> candidates;
    Collect(loom::Paths::AssetsFolder(), type == PathPatternType::Directory, lastPiece, candidates);
    std::vector<std::string> retained;
    for (const auto& candidate : candidates) {
        // A directory's own name is the last piece, so it is checked against the whole pattern; a
        // file is checked through its parent against the directory part.
        const bool passes = type == PathPatternType::Directory
                                ? IsDirectoryInDirectoriesPattern(candidate.string(), pattern)
                                : IsDirectoryInDirectoriesPattern(candidate.parent_path().string(), directoryPattern);
        if (passes) retained.push_back(candidate.string());
        // Two hits are enough to know that the pattern is ambiguous, and only the first is
        // returned, so the remaining candidates need no check.
        if (retained.size() > 1) break;
    }
    if (retained.empty()) return {};
    if (retained.size() > 1)
        CustomDebug::LogWarning("Found multiple paths with pattern: " + pattern + ". It may leads to inconsistent results!");
    return retained.front();
}

}  // namespace Modules::General

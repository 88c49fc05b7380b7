#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Modules::General {

enum class PathPatternType { File = 1, Directory = 2 };

// Path and file-name operations on texts; the directory separator is '/'.
class PathUtils {
public:
    PathUtils() = delete;

    static constexpr const char* CSV_EXTENSION = "csv";
    static constexpr const char* PNG_EXTENSION = "png";
    static constexpr const char* CAF_EXTENSION = "caf";
    static constexpr char CHAR_DOT = '.';
    static constexpr const char* WWW_FILE_PREFIX = "file://";
    static constexpr const char* WWW_JAR_PREFIX = "jar:";
    static constexpr const char* FORMAT_PATH_ADDITION = "{0}{1}";
    static constexpr const char* FORMAT_PATH_EXTENSION = "{0}.{1}";
    static constexpr const char* FORMAT_PATH_BASHSHELL = "\"{0}\"";
    static constexpr std::array<char, 2> PATH_SEPARATORS{'/', '\\'};
    static constexpr char DirectorySeparator = '/';

    // The text before the last separator at or before position length - 2 (a trailing separator is
    // skipped) when that separator is above position 0; otherwise empty text.
    static std::string RemoveLastPathComponent(std::string_view path);
    // The same rule with the dot: "Foo/bar.asset" gives "Foo/bar"; ".hidden" and "name" give "".
    static std::string RemovePathExtension(std::string_view path);
    // Joined with one separator (none added when the path ends with one); a rooted component replaces
    // the path; an empty side gives the other.
    static std::string AppendPathComponent(std::string_view path, std::string_view component);
    static std::string AppendPathExtension(std::string_view path, std::string_view extension);
    static std::string AppendWwwFilePrefix(std::string_view path);
    static std::string AppendWwwJarPrefix(std::string_view path);

    // The streaming-assets folder.
    static std::string GetDataRoot();
    // The file in the streaming-assets folder; the extension is added unless absent (an empty one
    // still adds the dot).
    static std::string GetStreamingAssetsFile(std::string_view fileName, std::optional<std::string_view> extension);
    static std::string GetStreamingAssetsCsv(std::string_view fileName);
    static std::string GetStreamingAssetsPng(std::string_view fileName);
    static std::string GetStreamingAssetsCaf(std::string_view fileName);

    static std::string ShellString(std::string_view text);
    // Split at every '/' and '\', empty pieces dropped, joined with '/'.
    static std::string ValidatePathSeparators(std::string_view path);

    // The first file or directory below the packaged data (assets) folder whose name matches the last
    // piece of the pattern (wildcards * and ?) and whose folders match the pattern's other pieces, from
    // the nearest up. Entries are visited in name order. Empty text when none.
    static std::string FindPathByPattern(std::string_view pattern, PathPatternType type);
    // True for an empty pattern; else the pattern's pieces, last to first, equal the directory's name,
    // its parent's name, and so on (exact comparison).
    static bool IsDirectoryInDirectoriesPattern(std::string_view directory, std::string_view pattern);
};

}  // namespace Modules::General

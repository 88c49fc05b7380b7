#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Modules::General {

// Asset identifiers to asset paths, read once from the streaming asset "guids" (a JSON object of
// texts). Call RuntimeInitialize at start-up, before the first scene loads. A missing file leaves the
// map empty; a file that is not such an object is reported once and also leaves it empty.
class GUIDMapper {
public:
    GUIDMapper() = delete;

    static void RuntimeInitialize();
    static void Parse();
    // The path stored for the identifier, or empty text.
    static std::string GUIDToAssetPath(std::string_view guid);

    static bool IsParsed() { return isParse; }
    static std::size_t Count() { return guidMap.size(); }
    // Test hook: forgets the map, so the next use reads the file again.
    static void ResetForTesting();

private:
    static inline std::map<std::string, std::string, std::less<>> guidMap;
    static inline bool isParse = false;
};

}  // namespace Modules::General

/*
 * Finds the localization terms that the game's sources name as string literals and checks that
 * each language table has a non-empty text for them. The groups before the slash in the English
 * table decide which literals count as terms. The sources are then searched for literals in those
 * groups, and the result is compared with the tables one by one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The terms the game's code names as literals ("UI/...", "CheerUp/...", ...), with a file that names
// each. A literal that only starts a family of numbered terms ("CheerUp/CheerUp" + 1..12) is a prefix.
std::map<std::string, std::string> TermsNamedByTheCode(const fs::path& root, const std::set<std::string>& groups) {
    std::string alternatives;
    for (const auto& group : groups) alternatives += (alternatives.empty() ? "" : "|") + group;
    // Group names go into the pattern unescaped, so they must not hold regex characters. Capture 1
    // is the term without its quotes.
    const std::regex literal("\"((?:" + alternatives + ")/[A-Za-z0-9_ ]+)\"");
    std::map<std::string, std::string> found;
    for (const char* folder : {"game", "screens", "core", "platform", "analytics", "ads", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = ReadText(entry.path());
            // The iterator refers to text and literal without copying them, so both must outlive
            // the loop. emplace keeps the first file found for a term.
            for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
                found.emplace((*it)[1].str(), fs::relative(entry.path(), root).string());
        }
    }
    return found;
}

bool StartsANumberedFamily(const std::string& prefix, const nlohmann::json& table) {
    for (const auto& [key, value] : table.items()) {
        // The length test comes first because it makes reading the character after the prefix
        // valid. CheerUp/CheerUp1 passes for the prefix CheerUp/CheerUp.
        if (key.size() > prefix.size() && key.rfind(prefix, 0) == 0 && std::isdigit(static_cast<unsigned char>(key[prefix.size()])))
            return true;
    }
    return false;
}

// Every term the code names exists, not empty, in every language's table.
TEST(ShippedTerms, EveryTermTheCodeNamesIsInEveryLanguage) {
    const fs::path root(TAVOLIN_SOURCE_DIR);
    const nlohmann::json english = nlohmann::json::parse(ReadText(root / "assets/Localization/en.json"));
    std::set<std::string> groups;
    for (const auto& [key, value] : english.items())
        if (auto slash = key.find('/'); slash != std::string::npos) groups.insert(key.substr(0, slash));
    ASSERT_TRUE(groups.count("UI"));

    const auto terms = TermsNamedByTheCode(root, groups);
    // A term known to be in the code guards against a search that finds nothing, which would let
    // the loop below pass without checking.
    ASSERT_TRUE(terms.count("UI/DailyLevelFailed"));
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(root / "assets/Localization")) {
        if (entry.path().extension() != ".json") continue;
        ++languages;
        const std::string name = entry.path().stem().string();
        const nlohmann::json table = nlohmann::json::parse(ReadText(entry.path()));
        for (const auto& [term, file] : terms) {
            // A family's bare prefix is no key itself, so it is skipped in all tables.
            if (StartsANumberedFamily(term, english)) continue;
            auto it = table.find(term);
            EXPECT_TRUE(it != table.end() && it->is_string() && !it->get<std::string>().empty())
                << name << " lacks \"" << term << "\" (named in " << file << ")";
        }
    }
    EXPECT_EQ(languages, 10);
}

}  // namespace

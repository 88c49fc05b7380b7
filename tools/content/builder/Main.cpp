// content_builder: makes every packaged word and level asset from the installed sources.
//   content_builder --node-modules DIR --data DIR --sources DIR --out ASSETS_DIR [--seed N] [--levels N]
// See tools/content/README.md for the rules it follows and rebuild.sh for a full run.
#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include <openssl/sha.h>

#include "tools/content/lib/Blocklist.h"
#include "tools/content/lib/CrosswordGenerator.h"
#include "tools/content/builder/WordSources.h"
#include "tools/content/lib/ContentValidator.h"
#include "tools/content/lib/LevelPlan.h"
#include "tools/content/lib/Letters.h"

using namespace content;

namespace {

// One kitchen of the data file with its components in file order. The per-language arrays are
// indexed by language number, the same order as kLanguageNames and the columns of the file.
struct KitchenSource {
    std::string id;
    std::array<std::string, kLanguageCount> names;
    struct Component {
        std::string id;
        std::array<std::u32string, kLanguageCount> words;  // content form (upper case)
        std::array<std::u32string, kLanguageCount> names;  // the player's spelling, lower case
        // Game level that introduces the component. The file does not hold it: LoadKitchens works
        // it out from the component's place once every line is read.
        int level = 0;
    };
    std::vector<Component> components;
};

// Cuts a line at each bar and trims spaces, but not tabs, from both ends of each field. Empty
// fields are kept, so "C | x |" gives three fields, the last one empty, and the caller can check
// the column count.
std::vector<std::string> SplitBar(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The last field has no bar after it, so it is added here; even an empty line gives one empty
    // field.
    out.push_back(cur);
    for (auto& f : out) {
        while (!f.empty() && f.front() == ' ') f.erase(f.begin());
        while (!f.empty() && f.back() == ' ') f.pop_back();
    }
    return out;
}

// Reads the kitchen file in order: a K line opens a kitchen, and the C lines after it add
// components to that kitchen. Both kinds hold a tag, an id and one text per language. A malformed
// line throws, which ends the build before any asset is written.
std::vector<KitchenSource> LoadKitchens(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<KitchenSource> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto f = SplitBar(line);
        if (f.size() != 2 + kLanguageCount) throw std::runtime_error("bad kitchen line: " + line);
        if (f[0] == "K") {
            KitchenSource k;
            k.id = f[1];
            for (int l = 0; l < kLanguageCount; ++l) k.names[static_cast<size_t>(l)] = f[static_cast<size_t>(l) + 2];
            out.push_back(k);
        } else if (f[0] == "C") {
            // Components go to out.back(), which does not exist until a K line has been read.
            if (out.empty()) throw std::runtime_error("component before any kitchen: " + line);
            KitchenSource::Component c;
            c.id = f[1];
            for (int l = 0; l < kLanguageCount; ++l) {
                auto w = NormaliseWord(l, DecodeUtf8(f[static_cast<size_t>(l) + 2]));
                // The length is that of the normalised word, not of the text in the file. The
                // upper limit matches BuildIndex, which makes no entry for words of more than 7
                // letters.
                if (w.size() < 3 || w.size() > 7)
                    throw std::runtime_error("kitchen word '" + f[static_cast<size_t>(l) + 2] + "' (" + kLanguageNames[l] +
                                             ") is not a word of 3 to 7 letters");
                c.words[static_cast<size_t>(l)] = w;
                c.names[static_cast<size_t>(l)] = ToLower(l, DecodeUtf8(f[static_cast<size_t>(l) + 2]));
            }
            out.back().components.push_back(c);
        }
    }
    // Levels: the first kitchen within the first 15 levels, then one component every few levels.
    int next = 20;
    // Levels depend on position alone, so inserting or moving a line shifts the level of every
    // later component outside the first kitchen.
    for (size_t k = 0; k < out.size(); ++k) {
        auto& comps = out[k].components;
        for (size_t c = 0; c < comps.size(); ++c) {
            if (k == 0) {
                static const int first[] = {4, 9, 14, 15};
                // The table has four entries; the clamp keeps the index inside it when the kitchen
                // has more components.
                comps[c].level = first[std::min<size_t>(c, 3)];
            } else {
                comps[c].level = next;
                // The counter runs on across kitchens and is not reset: 20, 31, 42 and so on.
                // These components therefore never share a level, which matters because main keeps
                // one keyword per level.
                next += 11;
            }
        }
    }
    return out;
}

// Hexadecimal SHA-256 of the bytes: the game checks that a suitable-words index belongs to the word
// list it numbers.
std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first, so 0x3A becomes "3a" and the digest becomes 64
    // characters.
    for (unsigned char c : digest) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Replaces the whole file. The folder must already exist, since opening a stream creates none.
// Binary mode keeps the bytes as given, so the hash taken of the word list in memory also holds
// for the file.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << text;
}

// Puts line breaks between the words only, with none after the last. A word at position i is thus
// on line i, counted from zero, and callers that want a closing line break add it themselves.
std::string JoinLines(const std::vector<std::u32string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) out.push_back('\n');
        out += EncodeUtf8(words[i]);
    }
    return out;
}

// The JSON array with one element per line, for readable diffs.
std::string ArrayPerLine(const nlohmann::json& array) {
    std::string out = "[\n";
    for (size_t i = 0; i < array.size(); ++i) {
        out += array[i].dump();
        out += i + 1 < array.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

struct LetterCounts {
    std::array<uint8_t, 8> letters{};  // up to 7 distinct letters
    std::u32string keys;
};

// Finds, for each main word of 2 to 7 letters, the main words that can be spelled from its
// letters. The result is grouped by word length, and partners are stored as positions in main, so
// any change to the order of main makes the index invalid. It also appends one row to counts per
// entry: slot 0 holds the word's length, slot n the number of partners with n letters.
nlohmann::json BuildIndex(const std::vector<std::u32string>& main, PartnerCounts& counts) {
    nlohmann::json index = nlohmann::json::array();
    for (int l = 0; l < 8; ++l) index.push_back(nlohmann::json::array());
    // Positions grouped by length, so that each word is compared only with words no longer than
    // itself. They are added in the order of main, which leaves every partner list ascending.
    std::vector<std::vector<size_t>> byLength(8);
    for (size_t i = 0; i < main.size(); ++i)
        if (main[i].size() < 8) byLength[main[i].size()].push_back(i);
    for (size_t i = 0; i < main.size(); ++i) {
        const auto& w = main[i];
        if (w.size() < 2 || w.size() > 7) continue;
        nlohmann::json sw = nlohmann::json::array();
        std::array<int, 8> c{};
        c[0] = static_cast<int>(w.size());
        // The list number is the partner length, so lists 0 and 1 are added too, empty. A 5-letter
        // word gets six lists, 0 to 5. The word itself is not excluded from its own longest list.
        for (size_t n = 0; n <= w.size(); ++n) {
            nlohmann::json list = nlohmann::json::array();
            if (n >= 2)
                for (size_t j : byLength[n])
                    if (Spellable(main[j], w)) list.push_back(j);
            // Slot 0 already holds the word's length and must survive the first pass, whose list
            // is empty. Slots above the word's length stay zero.
            c[n == 0 ? 0 : n] = n == 0 ? c[0] : static_cast<int>(list.size());
            sw.push_back(std::move(list));
        }
        counts.push_back(c);
        nlohmann::json entry;
        entry["word"] = EncodeUtf8(w);
        entry["sw"] = std::move(sw);
        index[w.size()].push_back(std::move(entry));
    }
    return index;
}

// Writes the same JSON array as a plain dump would, but with one word entry per line. A length
// without words becomes "[]".
std::string IndexText(const nlohmann::json& index) {
    std::string out = "[\n";
    for (size_t l = 0; l < index.size(); ++l) {
        out += "[";
        for (size_t e = 0; e < index[l].size(); ++e) {
            out += e ? ",\n" : "\n";
            out += index[l][e].dump();
        }
        out += "]";
        out += l + 1 < index.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

// Counts the main words of exactly the longest length that have enough partners of every length in
// need. For the lengths 3, 4, 4 a 4-letter word fits if it has at least one 3-letter and two
// 4-letter partners. Only the numbers are compared; whether the words can cross is not tested
// here.
int FittingMainWords(const PartnerCounts& counts, const std::array<int, 8>& need, int longest) {
    int fits = 0;
    for (const auto& c : counts) {
        if (c[0] != longest) continue;
        bool ok = true;
        for (int n = 2; n < 8 && ok; ++n)
            if (need[static_cast<size_t>(n)] > c[static_cast<size_t>(n)]) ok = false;
        if (ok) ++fits;
    }
    return fits;
}

// Draws the word lengths of each template at random and keeps a draw if every language has at
// least 5 main words that fit it. The templates are shared by all languages, so partners must be
// filled for each of them first. The same seed, counts and partner rows give the same templates.
nlohmann::json BuildTemplates(const std::vector<PartnerCounts>& partners, int count, uint64_t seed) {
    uint64_t rng = seed;
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Bands follow the daily index draw: the first days read 20..109, then 100..999, then 900 on.
        int lenMin, lenMax, slotsMin, slotsMax;
        if (i < 110) { lenMin = 4; lenMax = 4; slotsMin = 3; slotsMax = 4; }
        else if (i < 300) { lenMin = 4; lenMax = 5; slotsMin = 3; slotsMax = 5; }
        else if (i < 600) { lenMin = 5; lenMax = 6; slotsMin = 4; slotsMax = 6; }
        else if (i < 900) { lenMin = 5; lenMax = 6; slotsMin = 5; slotsMax = 7; }
        else { lenMin = 6; lenMax = 7; slotsMin = 5; slotsMax = 10; }
        nlohmann::json t;
        // Attempts 0 to 40 draw freely within the band, and attempts 41 to 60 use the easiest
        // shape. Attempt 61 is accepted whatever the check says, so the loop always ends.
        for (int attempt = 0;; ++attempt) {
            // The remainder is taken over max - min + 1 so that both ends can be drawn: 5 to 6
            // takes the remainder by 2 and adds 5.
            int longest = lenMin + static_cast<int>(NextRandom(rng) % static_cast<uint64_t>(lenMax - lenMin + 1));
            int slots = slotsMin + static_cast<int>(NextRandom(rng) % static_cast<uint64_t>(slotsMax - slotsMin + 1));
            if (attempt > 40) { longest = lenMin; slots = 3; }
            std::vector<int> lengths{longest};
            // The other slots get 3 up to longest letters: with longest 4 the remainder by 2 gives
            // 3 or 4. This needs longest to be at least 3, which every band meets.
            for (int s = 1; s < slots; ++s)
                lengths.push_back(3 + static_cast<int>(NextRandom(rng) % static_cast<uint64_t>(longest - 2)));
            std::sort(lengths.begin(), lengths.end());
            // Number of slots per length, in the same layout as a partner row but with slot 0
            // unused.
            std::array<int, 8> need{};
            for (int l : lengths) ++need[static_cast<size_t>(l)];
            bool playable = true;
            for (const auto& p : partners)
                if (FittingMainWords(p, need, longest) < 5) playable = false;
            if (!playable && attempt <= 60) continue;
            int letters = 0;
            for (int l : lengths) letters += l;
            t["words"] = lengths;
            // The lower bound is the sum of all lengths and the upper one adds the longest word
            // once more. The lengths 3, 4, 4 give 11 and 15.
            t["diffmin"] = letters;
            t["diffmax"] = letters + longest;
            t["bonuscoinsfactor"] = 0.1;
            break;
        }
        out.push_back(t);
    }
    return out;
}

// Builds the food list from the loaded kitchens. Picture numbers, times and costs come from the
// position of a kitchen or component, so a change of order in the data file changes them as well.
nlohmann::json KitchenJson(const std::vector<KitchenSource>& kitchens) {
    nlohmann::json out = nlohmann::json::array();
    // Runs on across all kitchens, so every component has a picture number of its own. A component
    // inserted early shifts the numbers of all later ones.
    int componentIndex = 0;
    for (size_t k = 0; k < kitchens.size(); ++k) {
        const auto& ks = kitchens[k];
        nlohmann::json j;
        j["id"] = ks.id;
        for (int l = 0; l < kLanguageCount; ++l) j["kitchenName"][kLanguageNames[l]] = ks.names[static_cast<size_t>(l)];
        j["subscription"] = false;
        j["picEmpty"] = static_cast<int>(k);
        j["picFull"] = static_cast<int>(k);
        // Grows by a fixed step per kitchen: times 300, 600, 900 and costs 20, 30, 40 for the
        // first three.
        j["timeToProduce"] = 300 + 300 * static_cast<int>(k);
        j["cost"] = 20 + 10 * static_cast<int>(k);
        j["components"] = nlohmann::json::array();
        for (const auto& c : ks.components) {
            nlohmann::json cj;
            cj["id"] = c.id;
            cj["level"] = c.level;
            cj["picEmpty"] = componentIndex;
            cj["picFull"] = componentIndex;
            ++componentIndex;
            for (int l = 0; l < kLanguageCount; ++l)
                cj["name"][kLanguageNames[l]] = EncodeUtf8(c.names[static_cast<size_t>(l)]);
            j["components"].push_back(cj);
        }
        out.push_back(j);
    }
    return out;
}

}  // namespace

// Builds the word lists, index and crosswords of each language in a thread of its own, then the
// files shared by all languages, then prints a report. Returns 0 on success, 2 when a required
// folder is not given and 1 when the build fails.
int main(int argc, char** argv) {
    std::string nodeModules, dataDir, outDir, sources;
    uint64_t seed = 20261226;
    int levels = 1010;
    int templates = 1200;
    // Options are read in pairs of name and value. A last argument without a value is not looked
    // at, and unknown names are skipped together with their value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--node-modules") nodeModules = v;
        else if (a == "--data") dataDir = v;
        else if (a == "--out") outDir = v;
        else if (a == "--sources") sources = v;
        else if (a == "--seed") seed = std::stoull(v);
        else if (a == "--levels") levels = std::stoi(v);
        else if (a == "--templates") templates = std::stoi(v);
    }
    if (nodeModules.empty() || dataDir.empty() || outDir.empty() || sources.empty()) {
        std::cerr << "usage: content_builder --node-modules DIR --data DIR --sources DIR --out ASSETS_DIR [--seed N] "
                     "[--levels N]\n";
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    try {
        auto kitchens = LoadKitchens(dataDir + "/kitchens.txt");
        SourcePaths paths{nodeModules, dataDir, sources};
        // These vectors get their full size before any thread starts and are not resized
        // afterwards. Each thread writes only the element of its own language, so they need no
        // lock.
        std::vector<LanguageWords> words(kLanguageCount);
        std::vector<PartnerCounts> partners(kLanguageCount);
        std::vector<nlohmann::json> crosswords(kLanguageCount);
        std::vector<CrosswordStats> stats(kLanguageCount);
        std::vector<std::string> errors(kLanguageCount);
        std::mutex logMutex;
        std::vector<std::thread> threads;
        for (int l = 0; l < kLanguageCount; ++l) {
            // The language number is captured by copy because the loop goes on changing it; the
            // rest is shared by reference and stays alive until the joins below.
            threads.emplace_back([&, l] {
                try {
                    std::vector<std::u32string> forced;
                    std::map<int, std::u32string> keywordForLevel;
                    for (const auto& k : kitchens)
                        for (const auto& c : k.components) {
                            // Component words must be in the main list even if the sources lack
                            // them, so BuildLanguageWords appends the missing ones at its end.
                            forced.push_back(c.words[static_cast<size_t>(l)]);
                            keywordForLevel[c.level] = c.words[static_cast<size_t>(l)];
                        }
                    auto& lw = words[static_cast<size_t>(l)];
                    lw = BuildLanguageWords(l, paths, forced);
                    const std::string ln = kLanguageNames[l];
                    const std::string mainText = JoinLines(lw.main);
                    WriteText(outDir + "/WordsDB/AllInOne/" + ln + "Words.txt", mainText);
                    std::string quotes;
                    // One rank per line, in the order of the word file: line i here belongs to the
                    // word on line i there.
                    for (size_t i = 0; i < lw.ranks.size(); ++i) quotes += (i ? "\n" : "") + std::to_string(lw.ranks[i]);
                    WriteText(outDir + "/WordsDB/AllInOne/" + ln + "Quote.txt", quotes);
                    WriteText(outDir + "/WordsDB/AllInOne/" + ln + "Bonus.txt", JoinLines(lw.bonus));
                    std::vector<std::u32string> block(lw.blocklist.begin(), lw.blocklist.end());
                    // The set has no fixed order; sorting makes the written file the same on every
                    // run with the same words.
                    std::sort(block.begin(), block.end());
                    WriteText(dataDir + "/blocklist/" + ln + ".txt", JoinLines(block) + "\n");
                    // Takes the very list that mainText was made from. The positions in the index
                    // and the hash written next to it are valid only for that order.
                    auto index = BuildIndex(lw.main, partners[static_cast<size_t>(l)]);
                    WriteText(outDir + "/WordsDB/AllInOneSortedWords/" + ln + "STRSuitableWordsCache.json", IndexText(index));
                    WriteText(outDir + "/WordsDB/AllInOneSortedWords/" + ln + "STRSuitableWordsCacheWords.txt",
                              Sha256Hex(mainText) + "\n");
                    CrosswordInput input;
                    input.main = lw.main;
                    input.keywordForLevel = keywordForLevel;
                    input.levels = levels;
                    // Gives each language its own random sequence that still follows from the one
                    // seed: seed 2 gives 62 for language 0 and 63 for language 1.
                    input.seed = seed * 31 + static_cast<uint64_t>(l);
                    std::string error;
                    crosswords[static_cast<size_t>(l)] = GenerateCrosswords(input, stats[static_cast<size_t>(l)], error);
                    if (!error.empty()) throw std::runtime_error(error);
                    WriteText(outDir + "/Levels/crosswords-" + ln + ".json", ArrayPerLine(crosswords[static_cast<size_t>(l)]));
                    // Protects only the shared log. It is taken last, so the threads do not hold
                    // each other up during the work.
                    std::lock_guard<std::mutex> lock(logMutex);
                    std::cerr << ln << ": " << lw.main.size() << " words, " << lw.bonus.size() << " bonus words, "
                              << levels << " levels\n";
                } catch (const std::exception& e) {
                    // An exception that left the thread would end the whole process, so its text
                    // is kept for the main thread to report.
                    errors[static_cast<size_t>(l)] = e.what();
                }
            });
        }
        // All threads must be done before errors, partners or crosswords are read.
        for (auto& t : threads) t.join();
        // Reports the first failed language in language order, whichever failed first in time. The
        // shared files below are then not written, but those that other languages have finished
        // stay in place.
        for (int l = 0; l < kLanguageCount; ++l)
            if (!errors[static_cast<size_t>(l)].empty())
                throw std::runtime_error(std::string(kLanguageNames[l]) + ": " + errors[static_cast<size_t>(l)]);
        auto templatesJson = BuildTemplates(partners, templates, seed);
        WriteText(outDir + "/Levels/levels.json", ArrayPerLine(templatesJson));
        auto food = KitchenJson(kitchens);
        WriteText(outDir + "/Levels/food.json", food.dump(2) + "\n");
        WriteText(outDir + "/Levels/fooddebug.json", food.dump(2) + "\n");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The report goes to standard output as Markdown tables, while progress and errors go to
        // standard error, so the tables can be redirected alone.
        std::cout << "| language | words | bonus words | valid forms | levels | sublevels | templates |\n";
        std::cout << "|---|---|---|---|---|---|---|\n";
        for (int l = 0; l < kLanguageCount; ++l)
            std::cout << "| " << kLanguageNames[l] << " | " << words[static_cast<size_t>(l)].main.size() << " | "
                      << words[static_cast<size_t>(l)].bonus.size() << " | " << words[static_cast<size_t>(l)].validForms
                      << " | " << levels << " | " << stats[static_cast<size_t>(l)].sublevels << " | " << templates
                      << " |\n";
        std::cout << "\n| language | level words in the dictionaries | distinct words, levels 1-100 | most repeated word (share of levels) | offensive hits |\n";
        std::cout << "|---|---|---|---|---|\n";
        for (int l = 0; l < kLanguageCount; ++l) {
            const auto& lw = words[static_cast<size_t>(l)];
            const auto& db = crosswords[static_cast<size_t>(l)];
            std::map<std::u32string, int> uses;
            std::set<std::u32string> early, all;
            // Levels and sublevels are both counted from 1 here; element 0 of each array is passed
            // over.
            for (size_t lv = 1; lv < db.size(); ++lv) {
                // A set, so that a word in several sublevels of one level counts once. The uses
                // can then be given as a share of the levels.
                std::set<std::u32string> inLevel;
                for (size_t sl = 1; sl < db[lv].size(); ++sl)
                    for (const auto& w : db[lv][sl]["words"]) inLevel.insert(DecodeUtf8(w.get<std::string>()));
                for (const auto& w : inLevel) {
                    ++uses[w];
                    all.insert(w);
                    if (lv <= static_cast<size_t>(kEarlyLevels)) early.insert(w);
                }
            }
            size_t known = 0;
            // Words that are in the main list only because a kitchen needs them are not in
            // inDictionaries, so they lower this percentage.
            for (const auto& w : all) known += lw.inDictionaries.count(w);
            std::pair<int, std::u32string> top{0, U""};
            // Pairs compare by count first and then by word, so of equally frequent words the one
            // that sorts last is shown.
            for (const auto& [w, n] : uses) top = std::max(top, {n, w});
            size_t hits = 0;
            for (const auto* list : {&lw.main, &lw.bonus})
                for (const auto& w : *list) hits += IsBlockedWord(l, w, lw.blocklist) ? 1 : 0;
            std::cout << "| " << kLanguageNames[l] << " | " << std::fixed << std::setprecision(1)
                      << (all.empty() ? 0.0 : 100.0 * static_cast<double>(known) / static_cast<double>(all.size()))
                      << " % | " << early.size() << " | " << EncodeUtf8(top.second) << " ("
                      << 100.0 * top.first / std::max<size_t>(1, db.size() - 1) << " %) | " << hits << " |\n";
        }
        // The time was taken before the tables were made. Adding one half rounds to the nearest
        // second, so 12.6 prints as 13.
        std::cout << "built in " << static_cast<int>(seconds + 0.5) << " s\n";
    } catch (const std::exception& e) {
        std::cerr << "content_builder: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

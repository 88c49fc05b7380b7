/*
 * Compares the affix expander with hunspell, which serves as the reference. The first test writes
 * a tiny dictionary to disk, expands the same text in memory and requires hunspell to accept each
 * form made. The second samples the dictionaries installed on the machine and allows a small share
 * of rejected forms. Text goes from ParseDic to stems, and Expand hands each form to a callback.
 */
#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "tools/content/lib/AffixExpander.h"
#include "tools/content/lib/Letters.h"

namespace content {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> ExpandAll(const AffixExpander& ex, const std::vector<AffixExpander::Stem>& stems) {
    std::set<std::string> out;
    for (const auto& s : stems) ex.Expand(s, 30, [&](const std::u32string& f) { out.insert(EncodeUtf8(f)); });
    return out;
}

TEST(AffixExpander, MatchesHunspellOnAFixture) {
    // Aa adds s or turns y into ies. Bb adds er, which itself carries Cc, so kind gives kinder and
    // then kinders. Dd combines with a suffix, as in unflies. The nn flag marks a stem or form
    // that needs another affix: base is no word, bases is.
    const std::string aff =
        "SET UTF-8\nFLAG long\nNEEDAFFIX nn\n"
        "SFX Aa Y 2\nSFX Aa 0 s [^sxy]\nSFX Aa y ies [^aeiou]y\n"
        "SFX Bb Y 1\nSFX Bb 0 er/Cc .\n"
        "SFX Cc Y 1\nSFX Cc 0 s .\n"
        "SFX Ee Y 1\nSFX Ee 0 ö/nn .\n"
        "SFX Ff Y 1\nSFX Ff ö öt ö\n"
        "PFX Dd Y 1\nPFX Dd 0 un .\n";
    const std::string dic = "5\ncat/Aa\nfly/AaDd\nkind/BbDd\nbase/nnAa\nsk/EeFf\n";
    // The process id keeps parallel runs out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("affix_fixture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // hunspell opens it.
    std::ofstream(dir / "t.aff") << aff;
    std::ofstream(dir / "t.dic") << dic;
    AffixExpander ex;
    ASSERT_TRUE(ex.LoadFromText(aff));
    auto forms = ExpandAll(ex, ex.ParseDic(dic));
    Hunspell h((dir / "t.aff").c_str(), (dir / "t.dic").c_str());
    for (const auto& f : forms) EXPECT_TRUE(h.spell(f)) << "expander made " << f << ", hunspell rejects it";
    for (const char* expected : {"cat", "cats", "fly", "flies", "unfly", "unflies", "kind", "kinder", "kinders",
                                 "unkind", "unkinder", "bases"})
        EXPECT_TRUE(forms.count(expected)) << "missing " << expected;
    EXPECT_FALSE(forms.count("base")) << "a stem that needs an affix is not a word";
    EXPECT_FALSE(forms.count("flys")) << "the condition [^sxy] excludes it";
    for (const char* rejected : {"base", "flys", "cati"}) EXPECT_FALSE(h.spell(std::string(rejected))) << rejected;
    std::filesystem::remove_all(dir);
}

// Every form the expander makes from a sample of stems is checked by hunspell; nearly all must be
// accepted (the builder keeps only those that are). One dictionary per flag kind: single
// characters (ru), UTF-8 (es), long (fr), numbers (tr).
TEST(AffixExpander, AgreesWithHunspellOnInstalledDictionaries) {
    int checked = 0;
    for (const char* name : {"ru_RU", "es_ES", "fr", "tr_TR"}) {
        std::string base = std::string("/usr/share/hunspell/") + name;
        if (!std::filesystem::exists(base + ".aff")) continue;
        AffixExpander ex;
        ASSERT_TRUE(ex.Load(base + ".aff")) << name;
        auto stems = ex.ParseDic(ReadAll(base + ".dic"));
        ASSERT_GT(stems.size(), 1000u) << name;
        Hunspell h((base + ".aff").c_str(), (base + ".dic").c_str());
        size_t forms = 0, accepted = 0;
        // Samples about 150 stems. The check for more than 1000 stems keeps the step at 6 or more;
        // a step of 0 would never end the loop.
        const size_t step = stems.size() / 150;
        for (size_t i = 0; i < stems.size(); i += step) {
            if (StartsUpper(stems[i].word)) continue;
            ex.Expand(stems[i], 9, [&](const std::u32string& f) {
                ++forms;
                if (h.spell(EncodeUtf8(f))) ++accepted;
            });
        }
        // Must stop the test here, since the ratio below divides by forms.
        ASSERT_GT(forms, 100u) << name;
        EXPECT_GE(static_cast<double>(accepted) / static_cast<double>(forms), 0.98)
            << name << ": " << accepted << " of " << forms << " forms accepted";
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no hunspell dictionaries installed";
}

}  // namespace
}  // namespace content

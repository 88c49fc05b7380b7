/*
 * Checks how ad availability is decided for a named placement: by parameters run in order, then by
 * a checker, and through a base placement when a spec is derived from one. The checks inject
 * lambdas that write into a log vector, so the order and number of calls can be compared and not
 * just the final answer. The controller tests go on to names that were never added, and the
 * builder test to specs put together from parameter names and the name of a base. The log vectors
 * are captured by reference and have to outlive the specs that write to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/placements/AdPlacements.h"
#include "core/system/Exceptions.h"
#include "engine/os/Log.h"

namespace {

using namespace Modules::Advertising;
using Modules::General::Abstraction::AdPlacementModel;

// A parameter that records its calls into a shared log and answers `answer`.
std::shared_ptr<AdAvailabilityParameter> Recording(AdModule module, const std::string& name, std::int32_t priority,
                                                   bool answer, std::vector<std::string>& log) {
    return std::make_shared<AdAvailabilityParameter>(
        module, name,
        [&log, name, answer](const std::string&) {
            // The log is reached by reference while name and answer are copies, so the caller's
            // vector must still exist whenever the parameter is evaluated.
            log.push_back(name);
            return answer;
        },
        priority);
}

// The extreme priorities guard the comparison itself: 2147483647 minus -2147483647 does not fit in
// 32 bits, so a sort that subtracts would misplace them. Sorted as signed numbers, p1
// (-2147483647) comes first, then p2 (0), then p0 (2147483647).
TEST(AdPlacementSpec, ParametersRunInSignedPriorityOrderAndTheFirstFalseEndsTheEvaluation) {
    struct Case {
        std::vector<std::pair<std::int32_t, bool>> parameters;  // priority, answer; named by index
        std::vector<std::string> calls;
        bool available;
    } cases[] = {
        {{{2147483647, true}, {-2147483647, true}, {0, true}}, {"p1", "p2", "p0", "checker"}, true},
        {{{0, false}, {2147483647, true}}, {"p0"}, false},
        {{{5, true}, {-5, false}}, {"p1"}, false},
        {{}, {"checker"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        std::vector<std::shared_ptr<AdAvailabilityParameter>> list;
        const char* names[] = {"p0", "p1", "p2"};
        for (std::size_t i = 0; i < c.parameters.size(); ++i)
            list.push_back(Recording(AdModule::Interstitial, names[i], c.parameters[i].first, c.parameters[i].second, log));
        // The checker runs after the parameters and only when none of them said false; it is
        // handed the name the spec was built with.
        AdPlacementSpec spec(AdModule::Interstitial, "X", list, [&log](const std::string& placement) {
            EXPECT_EQ(placement, "X");
            log.push_back("checker");
            return true;
        });
        EXPECT_EQ(spec.IsAvailable(), c.available);
        EXPECT_EQ(log, c.calls);
        log.clear();
        // The config check runs the parameters without the checker. Its answer can equal that of
        // IsAvailable here because this checker says true whenever it is asked.
        EXPECT_EQ(spec.IsAvailableByConfig(), c.available);
        EXPECT_EQ(std::count(log.begin(), log.end(), "checker"), 0);
    }
}

TEST(AdPlacementSpec, DerivedSpecCopiesParametersOnceAndAlwaysAsksBothCheckers) {
    std::vector<std::string> log;
    // Captured by reference, so flipping it later changes what the base checker answers without
    // building a new spec.
    bool baseAnswer = true;
    auto base = std::make_shared<AdPlacementSpec>(
        AdModule::Interstitial, "Base", std::vector{Recording(AdModule::Interstitial, "b", 0, true, log)},
        [&](const std::string& placement) {
            log.push_back("base checker " + placement);
            return baseAnswer;
        });
    AdPlacementSpec derived("Derived", base, {Recording(AdModule::Interstitial, "d", -1, true, log)},
                            [&](const std::string&) {
                                log.push_back("own checker");
                                return false;
                            });
    EXPECT_EQ(derived.PlacementModule(), AdModule::Interstitial);
    EXPECT_FALSE(derived.IsAvailable());
    // The own parameter d (-1) sorts ahead of the inherited b (0). The own checker has already
    // said false, yet the base checker is still asked, and it receives the derived name rather
    // than "Base".
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b", "own checker", "base checker Derived"}));

    // Without a checker of its own the base's current answer decides.
    AdPlacementSpec plain("Plain", base, {}, nullptr);
    baseAnswer = false;
    EXPECT_FALSE(plain.IsAvailable());
    baseAnswer = true;
    EXPECT_TRUE(plain.IsAvailable());
    // Two evaluations have run by now and plain brought no parameters of its own, so the one entry
    // is the inherited b. A larger number would mean that evaluating appends the base's list
    // again.
    EXPECT_EQ(plain.AdAvailabilityParameters().size(), 1u);
}

TEST(AdPlacementsController, UnknownPlacementIsDerivedFromDefaultAndKeptOnlyInterstitialWarns) {
    for (AdModule module : {AdModule::Interstitial, AdModule::RewardedVideo}) {
        SCOPED_TRACE(Modules::General::Abstraction::ToString(module));
        loom::LogCapture capture;
        AdPlacementsController placements;
        int defaultChecks = 0;
        placements.AddPlacement(std::make_shared<AdPlacementSpec>(module, "Default",
                                                                  std::vector<std::shared_ptr<AdAvailabilityParameter>>{},
                                                                  [&](const std::string&) {
                                                                      ++defaultChecks;
                                                                      return true;
                                                                  }));
        EXPECT_TRUE(placements.IsAdModuleByPlacementAvailable(module, "SettingsOpen"));
        EXPECT_TRUE(placements.IsAdModuleByPlacementAvailable(module, "SettingsOpen"));
        // Both queries end in the checker of Default, so the derived spec goes on asking its base
        // instead of remembering the first answer.
        EXPECT_EQ(defaultChecks, 2);
        ASSERT_NE(placements.GetPlacement(module, "SettingsOpen"), nullptr);
        // The count covers both queries: a single warning for interstitials shows that the second
        // query found the stored spec. Rewarded video takes the same path silently.
        const std::size_t warnings = capture.Count(loom::LogLevel::Warning, "Default placements configuration will be used");
        EXPECT_EQ(warnings, module == AdModule::Interstitial ? 1u : 0u);
    }
}

TEST(AdPlacementsController, KindWithoutPlacementsOrDefaultAnswersFalseWithAnError) {
    loom::LogCapture capture;
    AdPlacementsController placements;
    EXPECT_FALSE(placements.IsAdModuleByPlacementAvailable(AdModule::Banner, "Top"));
    EXPECT_TRUE(capture.Contains("Can't find Banner placement for Top"));
    placements.AddPlacement(std::make_shared<AdPlacementSpec>(
        AdModule::Banner, "Top", std::vector<std::shared_ptr<AdAvailabilityParameter>>{}, nullptr));
    // Once a banner placement exists, the lookup of an unknown name moves on to Default, so the
    // error now names Default and not Bottom.
    EXPECT_FALSE(placements.IsAdModuleByPlacementAvailable(AdModule::Banner, "Bottom"));
    EXPECT_TRUE(capture.Contains("Can't find Banner placement for Default"));
    EXPECT_FALSE(placements.IsAdModuleByPlacementConfigAvailable(AdModule::Banner, "Bottom"));
}

TEST(AdPlacementBuilder, BuildsStandAloneAndDerivedSpecsAndNamesWhatIsMissing) {
    loom::LogCapture capture;
    AdAvailabilityParametersLib parameters;
    AdPlacementsController placements;
    std::vector<std::string> log;
    parameters.Add(Recording(AdModule::Banner, "A", 0, true, log));
    parameters.Add(Recording(AdModule::Banner, "A", 0, false, log));  // replaces, with a warning
    EXPECT_TRUE(capture.Contains("Update Banner placement A availability"));
    placements.AddPlacement(std::make_shared<AdPlacementSpec>(
        AdModule::Banner, "Default", std::vector<std::shared_ptr<AdAvailabilityParameter>>{}, nullptr));
    AdPlacementBuilder builder(parameters, placements);

    auto standAlone = builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "S", {"A"}, nullptr));
    // The first A would have said true, so false proves that the name is resolved to the parameter
    // that replaced it.
    EXPECT_FALSE(standAlone->IsAvailable());
    auto derived = builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "D", "Default", {}, nullptr));
    // D adds no parameters, and Default has neither parameters nor a checker, so nothing is left
    // that could say no.
    EXPECT_TRUE(derived->IsAvailable());
    EXPECT_EQ(placements.GetPlacement(AdModule::Banner, "D"), nullptr);  // not stored

    EXPECT_THROW(builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "S", {"Missing"}, nullptr)),
                 Modules::General::KeyNotFoundException);
    // Written as try and catch because the message matters too: it names the placement being
    // built, New, and not the missing base Nowhere.
    try {
        builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "New", "Nowhere", {}, nullptr));
        ADD_FAILURE() << "no error";
    } catch (const Modules::General::ArgumentException& error) {
        EXPECT_EQ(error.Message(), "Banner placement with name New doesn't exist");
    }
}

}  // namespace

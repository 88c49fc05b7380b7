#include <gtest/gtest.h>

#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/contracts/testdata/DefaultTestDataTypes.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "core/startup/RequiredAbDataStorage.h"
#include "engine/os/Log.h"

using namespace Modules::General;
namespace Abs = Modules::General::Abstraction;

namespace {

TEST(RequiredAbDataStorage, ListsEachClassOnceAndResolvesOnlyKnownNames) {
    loom::LogCapture log;
    Abs::DefaultTestDataTypes::Register();
    RequiredAbDataStorage storage;
    storage.requiredAbDataClasses = {"Unknown.Data", "Modules.General.Abstraction.AbTestPopupData, Modules.General"};

    storage.AddTestData(TypeOf<Abs::AbTestPopupData>());  // listed already, with its module
    storage.AddTestData(TypeOf<Abs::SamplingAbTestData>());
    storage.AddTestData(TypeOf<Abs::SamplingAbTestData>());
    EXPECT_EQ(storage.requiredAbDataClasses,
              (std::vector<std::string>{"Unknown.Data", "Modules.General.Abstraction.AbTestPopupData, Modules.General",
                                        "Modules.General.Abstraction.SamplingAbTestData"}));
    EXPECT_EQ(storage.GetAllTestDataTypes(),
              (std::vector<const Type*>{&TypeOf<Abs::AbTestPopupData>(), &TypeOf<Abs::SamplingAbTestData>()}));
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "Unknown.Data"), 1u);

    storage.RemoveTestData(TypeOf<Abs::AbTestPopupData>());
    EXPECT_EQ(storage.GetAllTestDataTypes(), (std::vector<const Type*>{&TypeOf<Abs::SamplingAbTestData>()}));
}

}  // namespace

/*
 * Checks the stored list of test data classes: adding and removing by type, turning names back
 * into types, and collecting the classes from a service's marked fields. The list holds plain
 * strings, which may carry a module after a comma and may name classes nobody registered.
 * Duplicates are therefore judged by the class a string names, and unknown names are reported when
 * the types are asked for.
 */
#include <gtest/gtest.h>

#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/contracts/testdata/DefaultTestDataTypes.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "core/helpers/Reflection/MemberRegistry.h"
#include "core/startup/RequiredAbDataStorage.h"
#include "engine/os/Log.h"

using namespace Modules::General;
namespace Abs = Modules::General::Abstraction;

namespace {

TEST(RequiredAbDataStorage, ListsEachClassOnceAndResolvesOnlyKnownNames) {
    loom::LogCapture log;
    // Names can be turned into types only once these types are registered.
    Abs::DefaultTestDataTypes::Register();
    RequiredAbDataStorage storage;
    storage.requiredAbDataClasses = {"Unknown.Data", "Modules.General.Abstraction.AbTestPopupData, Modules.General"};

    // The stored text differs from the plain class name by its ", Modules.General" ending, yet no
    // second entry may appear and the existing text stays unchanged.
    storage.AddTestData(TypeOf<Abs::AbTestPopupData>());  // listed already, with its module
    storage.AddTestData(TypeOf<Abs::SamplingAbTestData>());
    storage.AddTestData(TypeOf<Abs::SamplingAbTestData>());
    EXPECT_EQ(storage.requiredAbDataClasses,
              (std::vector<std::string>{"Unknown.Data", "Modules.General.Abstraction.AbTestPopupData, Modules.General",
                                        "Modules.General.Abstraction.SamplingAbTestData"}));
    // Two types from three entries, in list order: the unknown name is left out of the result but
    // remains in the list.
    EXPECT_EQ(storage.GetAllTestDataTypes(),
              (std::vector<const Type*>{&TypeOf<Abs::AbTestPopupData>(), &TypeOf<Abs::SamplingAbTestData>()}));
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "Unknown.Data"), 1u);

    // Removal also finds the entry that was written with its module.
    storage.RemoveTestData(TypeOf<Abs::AbTestPopupData>());
    EXPECT_EQ(storage.GetAllTestDataTypes(), (std::vector<const Type*>{&TypeOf<Abs::SamplingAbTestData>()}));
}

// A service whose sampling data field is marked: the build's list is made from the mark.
struct MarkedService {
    Abs::SamplingAbTestData samplingData;
    // A test data class without the mark; it must not be collected, so the type of a field alone
    // isn't enough.
    Abs::AbTestPopupData unmarked;
    int count = 0;
};

TEST(RequiredAbDataStorage, MarkedFieldsNameTheirTestDataClasses) {
    // Fields are visible to the search only through this declaration. The mark is the
    // RequiredAbData type among the field's attributes.
    Reflection::MemberBuilder<MarkedService>()
        .Field("samplingData", &MarkedService::samplingData, {.attributes = {&TypeOf<RequiredAbData>()}})
        .Field("unmarked", &MarkedService::unmarked)
        .Field("count", &MarkedService::count)
        .Declare();
    EXPECT_EQ(RequiredAbDataStorage::MarkedTestDataTypes(TypeOf<MarkedService>()),
              std::vector<const Type*>{&TypeOf<Abs::SamplingAbTestData>()});
    RequiredAbDataStorage storage;
    storage.AddMarkedTestData(TypeOf<MarkedService>());
    // Collecting from the same service again adds nothing, so repeated runs leave one entry.
    storage.AddMarkedTestData(TypeOf<MarkedService>());
    EXPECT_EQ(storage.requiredAbDataClasses, std::vector<std::string>{"Modules.General.Abstraction.SamplingAbTestData"});
}

}  // namespace

/*
 * Covers version numbers, a keyed list of one-shot callbacks, and small helpers for enum values
 * and four-part versions. Exception types, message texts and parameter names are treated as part
 * of the behaviour and compared exactly. Versions are built from text or from numbers and compared
 * in both directions. Callbacks are collected under a key, run together by one call and then
 * forgotten, unless that call fails.
 */
#include "core/helpers/BaseExtension.h"
#include "core/helpers/CallbackCache.h"
#include "core/helpers/ExtendedVersion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/system/Exceptions.h"

namespace {

using Modules::General::ArgumentException;
using Modules::General::ArgumentNullException;
using Modules::General::ArgumentOutOfRangeException;
using Modules::General::BaseExtension;
using Modules::General::ExtendedVersion;
using Modules::General::FormatException;
using Modules::General::InvalidOperationException;
using Modules::General::ObjectOf;
using Modules::General::HelperClasses::CallbackCache;

// A pair in which the first version must sort strictly below the second.
struct OrderCase {
    const char* lower;
    const char* higher;
};

TEST(ExtendedVersion, TotalOrder) {
    // Pieces compare as numbers, so 9 is below 10. When the numbers are equal, the piece with more
    // leading zeros is lower (1.01 before 1.1), and a version that merely begins another is lower
    // (1.2 before 1.2.0).
    const OrderCase cases[] = {
        {"1.2", "1.2.0"}, {"1.9", "1.10"}, {"1.01", "1.1"}, {"1.2.3", "1.3"}, {"0", "0.0"}, {"2.001", "2.01"},
    };
    for (const OrderCase& c : cases) {
        const ExtendedVersion lower(c.lower);
        const ExtendedVersion higher(c.higher);
        // The result is exactly -1 or 1, not just any negative or positive number.
        EXPECT_EQ(lower.CompareTo(higher), -1) << c.lower << " < " << c.higher;
        EXPECT_EQ(higher.CompareTo(lower), 1) << c.higher << " > " << c.lower;
        EXPECT_TRUE(lower < higher);
        EXPECT_TRUE(lower <= higher);
        EXPECT_TRUE(higher > lower);
        EXPECT_FALSE(lower >= higher);
        EXPECT_FALSE(lower == higher);
    }
    EXPECT_EQ(ExtendedVersion("1.2").CompareTo(ExtendedVersion("1.2")), 0);
    // Built from numbers, the version gets the text "1.2" and so equals the parsed one.
    EXPECT_TRUE(ExtendedVersion("1.2") == ExtendedVersion(std::vector<int>{1, 2}));
    EXPECT_TRUE(ExtendedVersion("1.2") <= ExtendedVersion("1.2"));
}

TEST(ExtendedVersion, PiecesAsWritten) {
    // A leading space, a plus sign and leading zeros are all accepted: the numbers are 1, 2 and 3,
    // while the text is kept as given.
    const ExtendedVersion v(" 1.+02.3");
    EXPECT_EQ(v.intRepresentation(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(v.StringRepresentation(), " 1.+02.3");
    // Equality follows the order above: same numbers but different writing means not equal.
    EXPECT_FALSE(ExtendedVersion("1.01").Equals(ExtendedVersion("1.1")));
    // A clone is rebuilt from the numbers.
    EXPECT_EQ(ExtendedVersion("1.01").Clone().ToString(), "1.1");
    EXPECT_EQ(ExtendedVersion("1.2").GetHashCode(), ExtendedVersion("1.2").GetHashCode());
}

TEST(ExtendedVersion, ParseErrorsCarryTheirMessages) {
    auto message = [](auto make) -> std::string {
        // Handlers are tried in order, so the more specific range error comes first; the general
        // handler would drop the parameter name. The "range" prefix makes the exception type
        // visible in the compared text.
        try {
            make();
        } catch (const ArgumentOutOfRangeException& e) {
            return "range " + e.ParamName() + ": " + e.what();
        } catch (const ArgumentException& e) {
            return e.what();
        }
        return "no error";
    };
    // The piece between the two dots is empty, so nothing stands between "version " and the
    // exclamation mark.
    EXPECT_EQ(message([] { ExtendedVersion("1..2"); }), "Can't parse version !");
    EXPECT_EQ(message([] { ExtendedVersion("1.x"); }), "Can't parse version x!");
    EXPECT_EQ(message([] { ExtendedVersion("  "); }), "Empty version string is not allowed!");
    EXPECT_EQ(message([] { ExtendedVersion(""); }), "Empty version string is not allowed!");
    // The parameter name tells the two ways of construction apart: "subversion" for parsed text,
    // "versionNumbers" for a list.
    EXPECT_EQ(message([] { ExtendedVersion("1.-2"); }), "range subversion: Negative version numbers like -2 are not allowed!");
    EXPECT_EQ(message([] { ExtendedVersion(std::vector<int>{}); }), "At least one version number must be specified!");
    EXPECT_EQ(message([] { ExtendedVersion(std::vector<int>{1, -3}); }),
              "range versionNumbers: Negative version numbers like -3 are not allowed!");
}

TEST(ExtendedVersion, NullOperandsAndForeignObjects) {
    const ExtendedVersion v("1.0");
    // Equality accepts null operands, whereas the ordering functions below throw.
    EXPECT_TRUE(ExtendedVersion::Equal(nullptr, nullptr));
    EXPECT_FALSE(ExtendedVersion::Equal(&v, nullptr));
    try {
        ExtendedVersion::Less(nullptr, &v);
        // Reached only if the call did not throw. FAIL() returns from the test and throws nothing
        // by default, so the handler below does not swallow it.
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "v1");
    }
    try {
        // The null is passed second but reported as "v1", because a >= b is evaluated as b <= a.
        ExtendedVersion::GreaterOrEqual(&v, nullptr);  // the operands are exchanged
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "v1");
    }
    EXPECT_THROW(ExtendedVersion::Less(&v, nullptr), ArgumentNullException);

    // An empty object sorts below a version, so the result is 1 and not an error.
    EXPECT_EQ(v.CompareTo(Modules::General::Object()), 1);
    EXPECT_EQ(v.CompareTo(ObjectOf(std::make_shared<ExtendedVersion>("0.9"))), 1);
    EXPECT_TRUE(v.Equals(ObjectOf(std::make_shared<ExtendedVersion>("1.0"))));
    // A foreign class is simply unequal for Equals, while CompareTo has no order to give and
    // throws.
    EXPECT_FALSE(v.Equals(ObjectOf(std::make_shared<std::string>("1.0"))));
    try {
        v.CompareTo(ObjectOf(std::make_shared<std::string>("1.0")));
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Argument must be Modules.General.ExtendedVersion instance!");
    }
}

TEST(CallbackCache, CallRunsOnceInOrderAndForgetsTheKey) {
    CallbackCache<int> cache;
    std::vector<std::string> calls;
    struct Receiver {
        std::vector<std::string>* calls;
        void OnValue(int v) { calls->push_back("method " + std::to_string(v)); }
    } receiver{&calls};
    cache.AddCallback("k", CallbackCache<int>::Callback(&receiver, &Receiver::OnValue));
    // Callbacks bound to the same receiver and method compare equal, so the second add changes
    // nothing.
    cache.AddCallback("k", CallbackCache<int>::Callback(&receiver, &Receiver::OnValue));  // equal: listed once
    cache.AddCallback("k", [&calls](int v) { calls.push_back("lambda " + std::to_string(v)); });
    EXPECT_TRUE(cache.DoesCallersExist("k"));
    EXPECT_TRUE(cache.Call("k", 5));
    // The order is that of adding, and a kept duplicate would show up as a second "method 5".
    EXPECT_EQ(calls, (std::vector<std::string>{"method 5", "lambda 5"}));
    EXPECT_FALSE(cache.DoesCallersExist("k"));
    // The first call removed the key, so this one returns false and runs nothing; the list stays
    // at two entries.
    EXPECT_FALSE(cache.Call("k", 6));
    EXPECT_EQ(calls.size(), 2u);

    cache.AddCallback("r", [](int) {});
    cache.RemoveAll("r");
    EXPECT_FALSE(cache.Call("r", 0));
}

TEST(CallbackCache, FailuresKeepTheKey) {
    CallbackCache<int> cache;
    int later = 0;
    cache.AddCallback("k", [](int) { throw std::runtime_error("boom"); });
    cache.AddCallback("k", [&later](int) { ++later; });
    // The exception leaves Call at once: the second callback is not run, and the key with its
    // callbacks stays.
    EXPECT_THROW(cache.Call("k", 1), std::runtime_error);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(cache.DoesCallersExist("k"));

    CallbackCache<int> adding;
    // The callback adds to the very list being run, which Call reports as an invalid operation.
    adding.AddCallback("k", [&adding](int) { adding.AddCallback("k", [](int) {}); });
    EXPECT_THROW(adding.Call("k", 1), InvalidOperationException);
    EXPECT_TRUE(adding.DoesCallersExist("k"));
}

enum class Sample { C = 7, A = -1, B = 3 };
// Found by argument-dependent lookup through Sample inside TypeTag, so it must stay in the enum's
// namespace. It returns 7, -1, 3, which lets the test see the sorting.
constexpr auto ModulesEnumValues(Modules::General::TypeTag<Sample>) { return std::array{Sample::C, Sample::A, Sample::B}; }

TEST(BaseExtension, EnumValuesAscendingAndVersionParsing) {
    EXPECT_EQ(BaseExtension::GetEnumValues<Sample>(), (std::vector<Sample>{Sample::A, Sample::B, Sample::C}));
    // A part that was not given is held as -1 and left out when written as text.
    EXPECT_EQ(BaseExtension::ToVersion("1.2.3"), (Modules::General::Version{1, 2, 3, -1}));
    EXPECT_EQ(BaseExtension::ToVersion("1.2.3.4").ToString(), "1.2.3.4");
    EXPECT_EQ(BaseExtension::ToVersion("10.0").ToString(), "10.0");
    // Two to four non-negative numbers are needed, so one part, five parts, letters, empty text, a
    // minus sign and an empty part all fail.
    for (const char* bad : {"1", "1.2.3.4.5", "1.x", "", "1.-2", "1..2"}) {
        EXPECT_THROW(BaseExtension::ToVersion(bad), FormatException) << bad;
    }
}

}  // namespace

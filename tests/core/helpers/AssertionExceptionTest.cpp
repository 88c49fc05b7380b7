/*
 * Checks that an assertion exception keeps its message and frames and builds its trace once, and
 * that functions marked as hidden are left out of formatted traces.
 */
#include "core/helpers/AssertionException.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Modules::General::AssertionException;
using Modules::General::ExceptionExtensions;

TEST(AssertionException, CarriesItsMessageAndKeepsItsTrace) {
    const AssertionException error("Expected 3 but was 4");
    EXPECT_STREQ(error.what(), "Expected 3 but was 4");
    EXPECT_FALSE(error.Frames().empty());
    const std::string& first = error.StackTrace();
    EXPECT_EQ(&error.StackTrace(), &first);  // computed once
    EXPECT_NE(first.find("   at "), std::string::npos);
    EXPECT_EQ(first.back(), '\n');
    // Handlers that catch the general Exception also catch failed assertions.
    EXPECT_THROW(throw AssertionException("x"), Modules::General::Exception);
}

// Only the addresses of these functions are used. Their differing return values keep the bodies
// distinct, since a linker that folds identical functions could give them one shared address.
int HelperA() { return 1; }
int HelperB() { return 2; }
int Caller() { return 3; }

TEST(ExceptionExtensions, HiddenFunctionsAreLeftOut) {
    // Three frames inside three functions; the resolver names them.
    int marker[3];
    // Addresses of local ints serve as frame addresses; only the resolver's map gives them a
    // meaning.
    void* frames[] = {&marker[0], &marker[1], &marker[2]};
    const std::map<void*, ExceptionExtensions::FrameSymbol> symbols{
        {&marker[0], {reinterpret_cast<const void*>(&HelperA), "HelperA()"}},
        {&marker[1], {reinterpret_cast<const void*>(&HelperB), "HelperB()"}},
        {&marker[2], {reinterpret_cast<const void*>(&Caller), "Caller()"}},
    };
    const auto resolver = [&symbols](void* address) { return symbols.at(address); };
    // Has to come before the hiding calls, which this test does not undo.
    EXPECT_EQ(ExceptionExtensions::GetStackTraceWithoutHiddenMethods(frames, resolver),
              "   at HelperA()\n   at HelperB()\n   at Caller()\n");
    ExceptionExtensions::HideFromStackTrace(&HelperA);
    ExceptionExtensions::HideFromStackTrace(&HelperB);
    EXPECT_TRUE(ExceptionExtensions::IsHidden(reinterpret_cast<const void*>(&HelperA)));
    EXPECT_FALSE(ExceptionExtensions::IsHidden(nullptr));
    // Hiding goes by the function address, and the remaining frame keeps its usual form.
    EXPECT_EQ(ExceptionExtensions::GetStackTraceWithoutHiddenMethods(frames, resolver), "   at Caller()\n");
}

}  // namespace

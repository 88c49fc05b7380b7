/*
 * Exercises runtime type descriptions: display names, casts across several bases, and creating
 * instances through described constructors. A small hierarchy is described by macros at namespace
 * scope, and the tests reach those descriptions through TypeOf. Creation by name needs a further
 * step, an explicit registration in the shared registry.
 */
#include "core/system/Object.h"
#include "core/system/TypeBuilder.h"

#include <gtest/gtest.h>

namespace Ns {
struct IA {
    virtual ~IA() = default;
    virtual int A() const = 0;
};
struct IB {
    virtual ~IB() = default;
    virtual int B() const = 0;
};
// With two polymorphic bases, the IB part normally has another address than the whole object, so
// casts between them must adjust the pointer.
struct AB : IA, IB {
    int A() const override { return 1; }
    int B() const override { return 2; }
};
struct Derived : AB {};
struct Outer {
    struct Inner {};
};
template <class X, class Y>
struct Pair {};
struct NeedsA {
    explicit NeedsA(std::shared_ptr<IA> a) : a(std::move(a)) {}
    std::shared_ptr<IA> a;
};
// These strings are what lookups and full names use: a plus sign joins a nested type to its outer
// one, and the number after the backtick counts the template parameters.
MODULES_INTERFACE(IA, "Ns.IA")
MODULES_INTERFACE(IB, "Ns.IB")
MODULES_TYPE(AB, "Ns.AB", .Bases<IA, IB>())
MODULES_TYPE(Derived, "Ns.Derived", .Bases<AB>())
MODULES_TYPE(Outer, "Ns.Outer")
MODULES_TYPE(Outer::Inner, "Ns.Outer+Inner", .DeclaringType<Outer>())
MODULES_TEMPLATE_TYPE((class X, class Y), (Pair<X, Y>), "Ns.Pair`2", (X, Y))
MODULES_TYPE(NeedsA, "Ns.NeedsA", .Constructor<std::shared_ptr<IA>>())
}  // namespace Ns

namespace {

using namespace Modules::General;

TEST(Type, DisplayNamesFollowTheNamingRules) {
    struct Case {
        const Type& type;
        bool full;
        std::string expected;
    };
    const Type& openParameterX = Type::GenericParameter("X");
    const Type& openParameterY = Type::GenericParameter("Y");
    TypeDescription open;
    open.nameSpace = "Ns";
    open.name = "Pair`2";
    open.genericArguments = {&openParameterX, &openParameterY};
    open.isGenericDefinition = true;
    static const Type openPair(std::move(open));
    // For nested arrays the outer rank is written first: a one-dimensional array of
    // two-dimensional int arrays reads int[][,].
    const Case cases[] = {
        {TypeOf<Ns::Pair<Ns::IA, Ns::IB>>(), true, "Ns.Pair<Ns.IA, Ns.IB>"},
        {TypeOf<Ns::Pair<Ns::IA, Ns::IB>>(), false, "Pair<IA, IB>"},
        {TypeOf<Ns::Outer::Inner>(), true, "Ns.Outer+Inner"},
        {TypeOf<Ns::Outer::Inner>(), false, "Inner"},
        {TypeOf<Array<Array<int, 2>>>(), true, "int[][,]"},
        {TypeOf<std::string>(), true, "string"},
        {TypeOf<AnyObject>(), true, "object"},
        {TypeOf<IReadOnlyList<Ns::IA>>(), true, "System.Collections.Generic.IReadOnlyList<Ns.IA>"},
        {openPair, true, "Ns.Pair<,>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type.DisplayName(c.full), c.expected);
    // The same open definition prints as <,> by default; the second flag makes it show its
    // parameter names.
    EXPECT_EQ(openPair.DisplayName(true, true), "Ns.Pair<X, Y>");
    EXPECT_EQ(TypeOf<Ns::Outer::Inner>().FullName(), "Ns.Outer+Inner");
}

TEST(Type, CastsThroughEveryBaseOfMultipleInheritance) {
    auto d = std::make_shared<Ns::Derived>();
    std::shared_ptr<Ns::IB> asB = d;
    // Wrapped through a secondary base, the object is still known by its own class.
    Object o = ObjectOf(asB);
    EXPECT_EQ(o.type, &TypeOf<Ns::Derived>());
    // Get() yields the address of the whole object even though wrapping began from the IB pointer,
    // while As<IB>() below must lead back to exactly that IB address.
    EXPECT_EQ(o.Get(), static_cast<void*>(d.get()));
    EXPECT_EQ(o.As<Ns::IB>()->B(), 2);
    EXPECT_EQ(o.As<Ns::IA>()->A(), 1);
    EXPECT_EQ(o.As<Ns::IB>().get(), asB.get());
    EXPECT_TRUE(TypeOf<Ns::IA>().IsAssignableFrom(TypeOf<Ns::Derived>()));
    EXPECT_FALSE(TypeOf<Ns::Derived>().IsAssignableFrom(TypeOf<Ns::AB>()));
    // A cast to an unrelated class gives an empty pointer and does not throw.
    EXPECT_FALSE(o.As<Ns::NeedsA>());
    EXPECT_TRUE(TypeOf<AnyObject>().IsAssignableFrom(TypeOf<Ns::AB>()));
    EXPECT_TRUE(TypeOf<IEnumerable<Ns::IA>>().IsAssignableFrom(Type::ArrayOf(TypeOf<Ns::IA>())));
}

TEST(Type, ConstructorsAndRegistryCreateByNameOnlyWhatWasRegistered) {
    const auto& ctors = TypeOf<Ns::NeedsA>().Constructors();
    ASSERT_EQ(ctors.size(), 1u);
    EXPECT_EQ(ctors[0].Signature(), "Void .ctor(Ns.IA)");
    Object a = ObjectOf(std::make_shared<Ns::AB>());
    // Arguments travel as a span of objects. The AB inside is converted to the IA pointer that the
    // constructor takes.
    Object made = ctors[0].invoke(std::span<Object>(&a, 1));
    EXPECT_EQ(made.As<Ns::NeedsA>()->a->A(), 1);
    EXPECT_TRUE(TypeOf<Ns::IA>().Constructors().empty());
    EXPECT_TRUE(TypeOf<Ns::IA>().IsInterface());

    // A description alone does not allow creation by name. The registry is shared, so this check
    // relies on Ns.AB not having been registered earlier in the process.
    EXPECT_FALSE(TypeRegistry::Shared().Create("Ns.AB"));
    TypeRegistry::Shared().Register<Ns::AB>();
    // The text from the comma on is ignored when looking up the name.
    EXPECT_EQ(TypeRegistry::Shared().Find("Ns.AB, Anything"), &TypeOf<Ns::AB>());
    Object created = TypeRegistry::Shared().Create("Ns.AB");
    ASSERT_TRUE(created);
    EXPECT_EQ(created.As<Ns::IB>()->B(), 2);
}

}  // namespace

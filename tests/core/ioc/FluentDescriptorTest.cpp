/*
 * Checks services registered through chained descriptors, both for plain classes and for objects
 * loaded from resources or scene templates. A chain starts with CreateService or
 * CreateEngineService, gathers bindings and options, and takes effect with a lifetime call such as
 * AsSingleton or with Apply; the test then resolves from the container. For loaded objects two
 * options decide whether the original is kept and whether callers get copies. The loader functions
 * and templates live outside the containers, so the tests that set them clear them at the end.
 */
#include "core/ioc/EngineObjectFluentDescriptor.h"
#include "core/ioc/ServiceContainer.h"

#include "core/ioc/ServiceEntity.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Templates.h"
#include "engine/runtime/SceneObject.h"
#include "core/system/Exceptions.h"
#include "tests/core/ioc/TestServices.h"

#include <gtest/gtest.h>

namespace {

using namespace Modules::General;
using namespace Modules::General::Ioc;
using namespace Ns;

// Gives the text of the exception a chain or lookup throws, or a fixed text that matches no
// expected message.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FluentDescriptor, ImplementationTypeComesFromTheInstanceOrTheTypeParameter) {
    ServiceContainer c;
    // The pointer is typed as II, but ObjectOf goes by the object's own class, so the
    // implementation type becomes A.
    std::shared_ptr<II> first = std::make_shared<A>();
    CreateService(c, ObjectOf(first)).BindTo<II>().AsSingleton();
    EXPECT_EQ(c.GetService<A>(), nullptr);  // registered under A but bound only to II
    EXPECT_EQ(c.GetService<II>(), first);
    // Typed by the interface: both register under II and collide.
    ServiceContainer typed;
    // The type parameter takes precedence over the class of the instance. A and B therefore both
    // count as II, and the second registration is refused.
    CreateService<II>(typed, std::make_shared<A>()).BindTo<II>().AsSingleton();
    EXPECT_EQ(MessageOf([&] { CreateService<II>(typed, std::make_shared<B>()).BindTo<II>().AsSingleton(); }),
              "Unable to add a new service of type 'Ns.II'. The service container already contains a service with "
              "the same type.");
    // Neither type nor instance: rejected as an argument error.
    EXPECT_THROW(CreateService(c).BindTo<II>().AsSingleton(), ArgumentException);
}

TEST(FluentDescriptor, BindingsAreFreshCopiesSoTheSameDescriptorRemovesItsRegistration) {
    ServiceContainer c;
    auto d = CreateService<A>(c);
    // Nothing is registered yet: SetLifetime only stores the value, and Apply below does the work.
    // Binding twice to the same service keeps both entries.
    d.BindTo<II>().BindTo<II>().SetLifetime(ServiceLifetime::Transient);
    EXPECT_EQ(d.Bindings()->size(), 2u);
    // Each call builds a new list, so two descriptions can be matched only by their contents, not
    // by the list's address.
    EXPECT_NE(d.Bindings(), d.Bindings());
    d.Apply();
    EXPECT_TRUE(c.GetService<II>());
    EXPECT_NO_THROW(d.Apply());  // the equal registration again is already in place: nothing added
    // Works although the bindings are a new list again, and one removal is enough after applying
    // twice.
    EXPECT_TRUE(c.RemoveService(d));
    EXPECT_FALSE(c.GetService<II>());
}

TEST(FluentDescriptor, ScopedInstanceIsAConstantForEveryScope) {
    ServiceContainer c;
    auto instance = std::make_shared<A>();
    // A scoped service is normally made once per scope, but with a given instance there is nothing
    // to make, so both scopes return that object.
    CreateService<A>(c, instance).BindTo<II>().AsScoped();
    EXPECT_EQ(c.CreateScope()->GetService<II>(), instance);
    EXPECT_EQ(c.CreateScope()->GetService<II>(), instance);
}

TEST(FluentDescriptor, TypedLookupsOfTheWrongClass) {
    ServiceContainer c;
    // Registering accepts the mismatch without an error; it surfaces only at lookup, where the
    // typed request comes back empty.
    CreateService(c, ObjectOf(std::make_shared<A>())).BindTo<IJ>().AsSingleton();  // A is not an IJ
    EXPECT_FALSE(c.GetService<IJ>());
    EXPECT_EQ(MessageOf([&] { c.GetRequiredService<IJ>(); }), "There is no service of type 'Ns.IJ'.");
    // No registration gives no value at all, which differs from an empty list.
    EXPECT_FALSE(c.GetServices<IK>().has_value());
    EXPECT_EQ(MessageOf([&] { c.GetRequiredServices<IK>(); }), "There is no service of type 'Ns.IK'.");
    // Validation names the mismatch when asked.
    auto wrong = CreateService(c, ObjectOf(std::make_shared<B>()));
    // Declares A while the instance is a B. The check runs only because Validate is called
    // explicitly.
    wrong.SetImplementationType(&TypeOf<A>()).BindTo<II>();
    EXPECT_EQ(MessageOf([&] { ServiceEntity(wrong).Validate(); }),
              "A service type 'Ns.A' is not assignable from service implementation type 'Ns.B'.");
}

// A component made from an object template.
struct Gadget : loom::Component {};
// Marked as having no constructor to choose; instances come from AddComponent inside a template.
MODULES_TYPE(Gadget, "Tests.Gadget", .NoPublicConstructor())

// An engine object stand-in: copies count.
struct Prefab {
    // On an original this counts the copies taken from it; on a copy it is that copy's own number,
    // starting at 1.
    int copyNumber = 0;
    // Shared by all prefabs and counted only for a path that was found, so each case below sets it
    // back to 0.
    static inline int loads = 0;
};
MODULES_TYPE(Prefab, "Tests.Prefab")

TEST(FluentDescriptor, EngineObjectsLoadFromResourcesAndCopyOnDemand) {
    // Two functions are set for this class: one loads by path and gives null for an unknown path,
    // the other copies a loaded original.
    EngineObjectLoader<Prefab>::Set(
        [](std::string_view path) -> std::shared_ptr<Prefab> {
            if (path != "Prefabs/Thing") return nullptr;
            ++Prefab::loads;
            return std::make_shared<Prefab>();
        },
        [](const std::shared_ptr<Prefab>& original) {
            auto copy = std::make_shared<Prefab>(*original);
            copy->copyNumber = ++original->copyNumber;
            return copy;
        });
    struct Case {
        bool keep, instantiate;
        int loads;
        bool sameObject;
    };
    // Three lookups per case. Keeping the original and copying it loads once and gives different
    // objects; not keeping it loads 3 times; keeping it without copying loads once and returns the
    // same object each time.
    for (const Case& k : {Case{true, true, 1, false}, Case{false, true, 3, false}, Case{true, false, 1, true}}) {
        Prefab::loads = 0;
        ServiceContainer c;
        CreateEngineService<Prefab>(c)
            .BindTo<Prefab>()
            .SetPathToResource("Prefabs/Thing")
            .SetKeepReferenceToResource(k.keep)
            .SetInstantiateOnDemand(k.instantiate)
            .AsTransient();
        auto a = c.GetService<Prefab>();
        auto b = c.GetService<Prefab>();
        auto third = c.GetService<Prefab>();
        ASSERT_TRUE(a && b && third);
        EXPECT_EQ(Prefab::loads, k.loads);
        EXPECT_EQ(a == b, k.sameObject);
    }
    // A missing resource without copying gives no object.
    ServiceContainer c;
    CreateEngineService<Prefab>(c).BindTo<Prefab>().SetPathToResource("Prefabs/None").SetInstantiateOnDemand(false).AsSingleton();
    EXPECT_FALSE(c.GetService<Prefab>());
    // A given object registered unchanged.
    ServiceContainer given;
    auto object = std::make_shared<Prefab>();
    CreateEngineService<Prefab>(given).BindTo<Prefab>().SetInstantiateOnDemand(false).SetImplementationInstance(object).SetUseInstance().AsSingleton();
    EXPECT_EQ(given.GetService<Prefab>(), object);
    // The functions are stored per class and not per container, so they would otherwise stay set
    // after this test.
    EngineObjectLoader<Prefab>::Set(nullptr);
}

TEST(FluentDescriptor, EngineComponentsLoadFromTheEnginesTemplates) {
    // Declared first and so destroyed last, after the containers and pointers that refer to its
    // components.
    loom::TestDriver driver;
    // Builds the object under the parent it is given and returns the root, on which the container
    // then finds the Gadget.
    loom::Templates::Register("Prefabs/Gadget", [](loom::SceneObject* parent) {
        auto* root = loom::SceneObject::Create("Gadget", parent);
        root->AddComponent<Gadget>();
        return root;
    });
    // Copies: each resolution is a new instance of the template.
    ServiceContainer copies;
    CreateEngineService<Gadget>(copies).BindTo<Gadget>().SetPathToResource("Prefabs/Gadget").SetKeepReferenceToResource(true).AsTransient();
    auto a = copies.GetService<Gadget>();
    auto b = copies.GetService<Gadget>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Owner().Name(), "Gadget");

    // The kept object itself, loaded again once it has been destroyed.
    ServiceContainer same;
    CreateEngineService<Gadget>(same).BindTo<Gadget>().SetPathToResource("Prefabs/Gadget")
        .SetKeepReferenceToResource(true).SetInstantiateOnDemand(false).AsTransient();
    auto first = same.GetService<Gadget>();
    ASSERT_TRUE(first);
    EXPECT_EQ(same.GetService<Gadget>(), first);
    // The shared pointer stays non-null after the engine destroys the component, so a handle is
    // taken beforehand to see when it is gone.
    loom::Handle<Gadget> firstHandle(first.get());
    loom::Destroy(&first->Owner());
    // The destroyed object is checked only after a frame has run.
    driver.RunFrames(1);
    EXPECT_FALSE(firstHandle);
    // The container still keeps its old reference here; it has to notice that the component is
    // gone and load the template again.
    auto again = same.GetService<Gadget>();
    ASSERT_TRUE(again);
    // A non-null pointer alone would not prove this, since a stale one is non-null too; the handle
    // shows that the component is alive.
    EXPECT_TRUE(loom::Handle<Gadget>(again.get()));

    // A template that is not registered gives no object.
    ServiceContainer none;
    CreateEngineService<Gadget>(none).BindTo<Gadget>().SetPathToResource("Prefabs/None").SetInstantiateOnDemand(false).AsTransient();
    EXPECT_FALSE(none.GetService<Gadget>());
    // Templates are registered by name for the whole process, so the entry is taken out again.
    loom::Templates::Unregister("Prefabs/Gadget");
}

}  // namespace

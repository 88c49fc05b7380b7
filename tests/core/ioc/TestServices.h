/*
 * Supplies small interfaces, implementations and dependants for the container tests, and describes
 * each to the type system so it can be registered and resolved. Name() tells which implementation
 * answered, constructor parameters shape the dependency cases, and a shared log shows the order of
 * disposal. Expected error texts in the tests quote the names given at the end.
 */
#pragma once

#include "core/ioc/ServiceContainer.h"

#include <atomic>
#include <string>
#include <vector>

// Small services for the container tests.
namespace Ns {

struct II {
    virtual ~II() = default;
    virtual std::string Name() const = 0;
};
struct IJ {
    virtual ~IJ() = default;
};
struct IK {
    virtual ~IK() = default;
};

struct A : II {
    std::string Name() const override { return "A"; }
};
struct B : II {
    std::string Name() const override { return "B"; }
};
struct J : IJ {};
struct K : IK {};

// Constructors (I) and (I, J).
struct TakesIOrIJ {
    explicit TakesIOrIJ(std::shared_ptr<II> i) : i(std::move(i)) {}
    // Inside the initializers the moved-from i and j are the parameters, which hide the members of
    // the same name.
    TakesIOrIJ(std::shared_ptr<II> i, std::shared_ptr<IJ> j) : i(std::move(i)), j(std::move(j)) {}
    std::shared_ptr<II> i;
    std::shared_ptr<IJ> j;
};
// Constructors (I, J) and (K).
struct Ambiguous {
    Ambiguous(std::shared_ptr<II>, std::shared_ptr<IJ>) {}
    explicit Ambiguous(std::shared_ptr<IK>) {}
};
// The C++ constructor is public, but the description below declares none, so the type counts as
// having no public constructor.
struct NoConstructor {
    explicit NoConstructor(int) {}
};
struct AllOfI {
    explicit AllOfI(std::vector<std::shared_ptr<II>> all) : all(std::move(all)) {}
    std::vector<std::shared_ptr<II>> all;
};

// Needed because CycleA's constructor names CycleB before its definition; the two then require
// each other.
struct CycleB;
struct CycleA {
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
    explicit CycleB(std::shared_ptr<CycleA>) {}
};

// Records its disposal in a shared log.
struct Disposable : Modules::General::IDisposable {
    // A function-local static in an inline member gives one log for the whole program, filled
    // across tests until someone clears it.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // A plain Disposable logs "?", which keeps it apart from the fixed names of the derived types.
    explicit Disposable(std::string name = "?") : name(std::move(name)) {}
    void Dispose() override { Log().push_back(name); }
    std::string name;
};
struct DisposableA : Disposable {
    DisposableA() : Disposable("A") {}
};
struct DisposableB : Disposable {
    DisposableB() : Disposable("B") {}
};

// Two dependencies, for the concurrency test and the bench.
struct Pair {
    Pair(std::shared_ptr<II> i, std::shared_ptr<IJ> j) : i(std::move(i)), j(std::move(j)) {}
    std::shared_ptr<II> i;
    std::shared_ptr<IJ> j;
};

MODULES_INTERFACE(II, "Ns.II")
MODULES_INTERFACE(IJ, "Ns.IJ")
MODULES_INTERFACE(IK, "Ns.IK")
MODULES_TYPE(A, "Ns.A", .Bases<II>())
MODULES_TYPE(B, "Ns.B", .Bases<II>())
MODULES_TYPE(J, "Ns.J", .Bases<IJ>())
MODULES_TYPE(K, "Ns.K", .Bases<IK>())
MODULES_TYPE(TakesIOrIJ, "Ns.TakesIOrIJ",
             .Constructor<std::shared_ptr<II>>().Constructor<std::shared_ptr<II>, std::shared_ptr<IJ>>())
MODULES_TYPE(Ambiguous, "Ns.Ambiguous",
             .Constructor<std::shared_ptr<II>, std::shared_ptr<IJ>>().Constructor<std::shared_ptr<IK>>())
MODULES_TYPE(NoConstructor, "Ns.NoConstructor", .NoPublicConstructor())
MODULES_TYPE(AllOfI, "Ns.AllOfI", .Constructor<std::vector<std::shared_ptr<II>>>())
MODULES_TYPE(CycleA, "Ns.CycleA", .Constructor<std::shared_ptr<CycleB>>())
MODULES_TYPE(CycleB, "Ns.CycleB", .Constructor<std::shared_ptr<CycleA>>())
MODULES_TYPE(Disposable, "Ns.Disposable", .Bases<Modules::General::IDisposable>())
MODULES_TYPE(DisposableA, "Ns.DisposableA", .Bases<Disposable>())
MODULES_TYPE(DisposableB, "Ns.DisposableB", .Bases<Disposable>())
MODULES_TYPE(Pair, "Ns.Pair", .Constructor<std::shared_ptr<II>, std::shared_ptr<IJ>>())

}  // namespace Ns

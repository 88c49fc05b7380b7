#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Modules::General {

class Type;
struct Object;

// Names a C++ type at compile time; the argument of the ModulesTypeOf functions found by lookup.
template <class T>
struct TypeTag {
    using type = T;
};

// The three request forms that ask the container for every registration of an element type, and the
// array a sequence request answers with (held as a std::vector<Object> in an Object).
template <class T>
struct IReadOnlyList {};
template <class T>
struct IReadOnlyCollection {};
template <class T>
struct IEnumerable {};
template <class T, int Rank = 1>
struct Array {};
using ObjectArray = std::vector<Object>;

// The root of every class ("object").
struct AnyObject {};

// A 128-bit decimal stands for itself only in type names.
struct Decimal {};

enum class SequenceKind { None, ReadOnlyList, ReadOnlyCollection, Enumerable };

// Turns a pointer to an object of one type into a pointer to one of its bases.
using UpcastFunction = void* (*)(void*);

// One public constructor: its parameter types (what the container resolves) and its invocation with the
// resolved arguments, in order (an argument may be empty when defaults are injected).
struct ConstructorInfo {
    // Read lazily (ParameterTypes), so that classes may name each other in their constructors.
    std::vector<const Type& (*)()> parameters;
    std::function<Object(std::span<Object>)> invoke;  // may move from the arguments

    std::vector<const Type*> ParameterTypes() const;
    std::size_t ParameterCount() const { return parameters.size(); }

    // The text form used by error messages: "Void .ctor(Ns.IFoo, Ns.IBar)".
    std::string Signature() const;
};

// Everything a type record holds; filled by TypeBuilder or by the factories of Type.
struct TypeDescription {
    struct BaseEntry {
        const Type* type;
        UpcastFunction upcast;
    };
    std::string nameSpace;
    std::string name;                  // own name; a generic type's ends in `N
    const Type* declaringType = nullptr;
    std::string module;                // the module (library) that holds the class, may be empty
    std::vector<const Type*> genericArguments;
    std::vector<BaseEntry> bases;      // direct bases with their upcasts
    std::vector<ConstructorInfo> constructors;
    std::vector<std::pair<std::type_index, std::shared_ptr<const void>>> attributes;
    const std::type_info* cppType = nullptr;
    std::string shortName;             // built-in types: "int", "string", ...
    const Type* elementType = nullptr; // arrays
    int arrayRank = 0;
    SequenceKind sequence = SequenceKind::None;
    bool isInterface = false;
    bool isAbstract = false;
    bool isClass = true;
    bool isGenericParameter = false;
    bool isGenericDefinition = false;
};

// The run-time identity of one type: names as messages print them, bases for assignability and casts,
// generic arguments and public constructors. Compared by identity (one record per type).
class Type {
public:
    using BaseEntry = TypeDescription::BaseEntry;

    explicit Type(TypeDescription description);
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const std::string& Name() const { return d_.name; }
    const std::string& Namespace() const { return d_.nameSpace; }
    const Type* DeclaringType() const { return d_.declaringType; }
    const std::string& Module() const { return d_.module; }
    // Namespace, a point, enclosing types joined by "+", own name; closed generics add [A,B].
    const std::string& FullName() const { return fullName_; }
    // FullName, then ", " and the module when the type names one.
    std::string AssemblyQualifiedName() const;

    const std::vector<const Type*>& GenericArguments() const { return d_.genericArguments; }
    bool IsGenericType() const { return !d_.genericArguments.empty(); }
    bool IsGenericParameter() const { return d_.isGenericParameter; }
    bool IsGenericTypeDefinition() const { return d_.isGenericDefinition; }
    bool IsArray() const { return d_.elementType != nullptr; }
    int ArrayRank() const { return d_.arrayRank; }
    const Type* ElementType() const { return d_.elementType; }
    bool IsInterface() const { return d_.isInterface; }
    bool IsAbstract() const { return d_.isAbstract || d_.isInterface; }
    bool IsClass() const { return d_.isClass && !d_.isInterface; }
    const std::string& ShortName() const { return d_.shortName; }
    // The element type of a sequence request (read-only list, read-only collection, enumerable), else null.
    const Type* SequenceElementType() const {
        return d_.sequence == SequenceKind::None ? nullptr : d_.genericArguments.front();
    }
    SequenceKind Sequence() const { return d_.sequence; }

    const std::vector<BaseEntry>& Bases() const { return d_.bases; }
    const std::vector<ConstructorInfo>& Constructors() const { return d_.constructors; }
    const std::type_info* CppType() const { return d_.cppType; }

    // True when an object of `other` can be used as this type (same type, a base of it, or the root object).
    bool IsAssignableFrom(const Type& other) const;
    bool IsAssignableTo(const Type& target) const { return target.IsAssignableFrom(*this); }

    // `object` points to an object of exactly this type; returns it as a pointer to `target`, or null when
    // `target` is not this type nor one of its bases.
    void* Upcast(void* object, const Type& target) const;

    // A new instance from the parameterless public constructor; empty when there is none.
    Object CreateInstance() const;

    // The display name of the type (full names with namespaces and "+" for nesting, generic arguments in
    // angle brackets, arrays as [] and [,], built-in types by short name).
    std::string DisplayName(bool fullName = true, bool includeGenericParameterNames = false) const;

    template <class A>
    const A* GetAttribute() const {
        for (const auto& [index, value] : d_.attributes)
            if (index == std::type_index(typeid(A))) return static_cast<const A*>(value.get());
        return nullptr;
    }

    // Records made at run time and kept for the process.
    static const Type& ArrayOf(const Type& element, int rank = 1);
    static const Type& SequenceOf(SequenceKind kind, const Type& element);
    static const Type& GenericParameter(std::string name);
    // The record of a C++ type whose record was already built (by TypeOf); null otherwise.
    static const Type* FindByCppType(const std::type_info& type);

private:
    void AppendDisplayName(std::string& out, bool fullName, bool parameterNames) const;
    void AppendGeneric(std::string& out, std::span<const Type* const> arguments, bool fullName,
                       bool parameterNames) const;

    TypeDescription d_;
    std::string fullName_;
};

inline bool operator==(const Type& a, const Type& b) { return &a == &b; }

// A type record by the C++ type: the record declared with MODULES_TYPE next to the class, or a plain one
// built from the C++ name when the class declares none.
template <class T>
const Type& TypeOf();

// Full class name (or "Full.Name, Module") to type; the only way anything is created by name.
// Filled by explicit Register calls.
class TypeRegistry {
public:
    static TypeRegistry& Shared();

    void Register(const Type& type);
    template <class T>
    void Register() {
        Register(TypeOf<T>());
    }
    // By full name, or by "Full.Name, Module" (the module must match when the type names one).
    const Type* Find(std::string_view name) const;
    // A new instance of the registered type by its parameterless constructor; empty when unknown.
    Object Create(std::string_view name) const;
    std::vector<const Type*> All() const;

private:
    mutable std::mutex mutex_;
    std::vector<const Type*> types_;
};

}  // namespace Modules::General

namespace Modules::General {

// Records of the built-in types ("int", "string", "object", ...) and the run-time forms.
const Type& ModulesTypeOf(TypeTag<void>);
const Type& ModulesTypeOf(TypeTag<bool>);
const Type& ModulesTypeOf(TypeTag<unsigned char>);
const Type& ModulesTypeOf(TypeTag<char16_t>);
const Type& ModulesTypeOf(TypeTag<Decimal>);
const Type& ModulesTypeOf(TypeTag<double>);
const Type& ModulesTypeOf(TypeTag<float>);
const Type& ModulesTypeOf(TypeTag<int>);
const Type& ModulesTypeOf(TypeTag<long long>);
const Type& ModulesTypeOf(TypeTag<long>);
const Type& ModulesTypeOf(TypeTag<AnyObject>);
const Type& ModulesTypeOf(TypeTag<signed char>);
const Type& ModulesTypeOf(TypeTag<char>);
const Type& ModulesTypeOf(TypeTag<short>);
const Type& ModulesTypeOf(TypeTag<std::string>);
const Type& ModulesTypeOf(TypeTag<unsigned int>);
const Type& ModulesTypeOf(TypeTag<unsigned long long>);
const Type& ModulesTypeOf(TypeTag<unsigned long>);
const Type& ModulesTypeOf(TypeTag<unsigned short>);

template <class T>
const Type& ModulesTypeOf(TypeTag<IReadOnlyList<T>>) {
    return Type::SequenceOf(SequenceKind::ReadOnlyList, TypeOf<T>());
}
template <class T>
const Type& ModulesTypeOf(TypeTag<IReadOnlyCollection<T>>) {
    return Type::SequenceOf(SequenceKind::ReadOnlyCollection, TypeOf<T>());
}
template <class T>
const Type& ModulesTypeOf(TypeTag<IEnumerable<T>>) {
    return Type::SequenceOf(SequenceKind::Enumerable, TypeOf<T>());
}
template <class T, int Rank>
const Type& ModulesTypeOf(TypeTag<Array<T, Rank>>) {
    return Type::ArrayOf(TypeOf<T>(), Rank);
}

// The record of a class that declares none (defined in TypeBuilder.h).
template <class T>
const Type& ModulesTypeOf(TypeTag<T>);

template <class T>
const Type& TypeOf() {
    return ModulesTypeOf(TypeTag<std::remove_cv_t<T>>{});
}

}  // namespace Modules::General

// Object and the record builders complete this header.
#include "core/system/Object.h"

/*
 * Builds and keeps the run-time type records behind printed names, base casts and creation by
 * name. Records made here go through KeepRecord into a list that lasts for the process; since
 * types compare by address, the factories for sequences, arrays and built-ins cache what they
 * make. The Type constructor derives the full name from its description and enters the record
 * under its C++ type, and assignability and upcasts then walk the base entries. TypeRegistry
 * stores pointers to registered records and searches them by full name. The record list and the
 * C++ type map have separate mutexes, taken in that order when both are needed.
 */
#include "core/system/Type.h"

#include "core/system/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

namespace Modules::General {

namespace {

// Recursive because the factories nest while holding it: SequenceOf calls itself for its base,
// ArrayOf calls SequenceOf, and ParseFullName calls itself for enclosing types. A plain mutex
// would deadlock there.
std::recursive_mutex& RuntimeRecordsMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// Holds unique_ptr so that a record keeps its address when the vector grows; other records and the
// caches point straight at it.
std::vector<std::unique_ptr<Type>>& RuntimeRecords() {
    static std::vector<std::unique_ptr<Type>> records;
    return records;
}

// The caller must hold RuntimeRecordsMutex, as nothing is locked here.
const Type& KeepRecord(TypeDescription description) {
    auto& records = RuntimeRecords();
    records.push_back(std::make_unique<Type>(std::move(description)));
    return *records.back();
}

std::mutex& CppTypesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<std::type_index, const Type*>& CppTypes() {
    static std::unordered_map<std::type_index, const Type*> types;
    return types;
}

// The upcast for sequence and array records, whose bases are other views of the same object, so
// the pointer needs no adjustment.
void* Identity(void* p) { return p; }

const Type& Builtin(const char* fullName, const char* shortName, const std::type_info* cpp, bool isClass) {
    TypeDescription d;
    detail::ParseFullName(fullName, d);
    d.shortName = shortName;
    d.cppType = cpp;
    d.isClass = isClass;
    return KeepRecord(std::move(d));
}

}  // namespace

namespace detail {

// Splits at the last '+', so "A.B+C+D" gives name "D" and encloser "A.B+C", which the recursion
// splits again down to namespace "A" and name "B".
void ParseFullName(std::string_view fullName, TypeDescription& d) {
    // "Ns.Outer+Inner": the enclosing part becomes a record of its own so that names read the same.
    auto plus = fullName.rfind('+');
    if (plus != std::string_view::npos) {
        std::string outer(fullName.substr(0, plus));
        std::lock_guard lock(RuntimeRecordsMutex());
        // One placeholder per enclosing name, so siblings such as "Ns.Outer+X" and "Ns.Outer+Y"
        // share the same declaring record. A placeholder carries names only, with no C++ type,
        // bases or constructors.
        static std::map<std::string, const Type*> placeholders;
        auto it = placeholders.find(outer);
        if (it == placeholders.end()) {
            TypeDescription o;
            ParseFullName(outer, o);
            it = placeholders.emplace(outer, &KeepRecord(std::move(o))).first;
        }
        d.declaringType = it->second;
        // A nested type reports an empty namespace; its full name takes the namespace from the
        // declaring record.
        d.nameSpace.clear();
        d.name = std::string(fullName.substr(plus + 1));
        return;
    }
    // The namespace ends at the last point outside generic brackets.
    std::size_t dot = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        // Points inside brackets belong to an argument: "Ns.Box<Other.Item>" splits into "Ns" and
        // "Box<Other.Item>".
        if (c == '<' || c == '[') ++depth;
        else if (c == '>' || c == ']') --depth;
        else if (c == '.' && depth == 0) dot = i;
    }
    if (dot == std::string_view::npos) {
        d.nameSpace.clear();
        d.name = std::string(fullName);
    } else {
        d.nameSpace = std::string(fullName.substr(0, dot));
        d.name = std::string(fullName.substr(dot + 1));
    }
}

// Turns "a::b::C" into "a.b.C"; a single colon is kept. When demangling fails, the raw name from
// type_info is used instead.
std::string CppTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the buffer is released with free once its text has
    // been copied; free accepts the null of a failed call.
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace detail

std::vector<const Type*> ConstructorInfo::ParameterTypes() const {
    std::vector<const Type*> types;
    types.reserve(parameters.size());
    for (auto get : parameters) types.push_back(&get());
    return types;
}

// Parameters print by DisplayName with its defaults, so built-ins appear by short name: "Void
// .ctor(int, Ns.IFoo)".
std::string ConstructorInfo::Signature() const {
    auto parameterTypes = ParameterTypes();
    std::string text = "Void .ctor(";
    for (std::size_t i = 0; i < parameterTypes.size(); ++i) {
        if (i) text += ", ";
        text += parameterTypes[i]->DisplayName();
    }
    text += ")";
    return text;
}

// The declaring type and generic arguments must already be complete, because their full names are
// copied in here. For example, name "Map`2" in "Ns" with int and string becomes
// "Ns.Map`2[System.Int32,System.String]"; a generic definition gets no bracket part.
Type::Type(TypeDescription description) : d_(std::move(description)) {
    if (d_.declaringType) {
        fullName_ = d_.declaringType->FullName() + "+" + d_.name;
    } else if (!d_.nameSpace.empty()) {
        fullName_ = d_.nameSpace + "." + d_.name;
    } else {
        fullName_ = d_.name;
    }
    if (!d_.genericArguments.empty() && !d_.isGenericDefinition) {
        fullName_ += "[";
        for (std::size_t i = 0; i < d_.genericArguments.size(); ++i) {
            if (i) fullName_ += ",";
            fullName_ += d_.genericArguments[i]->FullName();
        }
        fullName_ += "]";
    }
    if (d_.isInterface) d_.isAbstract = true;
    if (d_.cppType) {
        std::lock_guard lock(CppTypesMutex());
        // emplace keeps the first record entered for a C++ type; a later one does not replace it.
        // Nothing removes entries, so a record with a cppType must live as long as lookups are
        // made.
        CppTypes().emplace(std::type_index(*d_.cppType), this);
    }
}

std::string Type::AssemblyQualifiedName() const {
    return d_.module.empty() ? fullName_ : fullName_ + ", " + d_.module;
}

// Climbs from `other` through its bases, depth first, until it meets this record. Generic
// arguments are not compared for variance: a list of a derived class is not assignable to a list
// of its base.
bool Type::IsAssignableFrom(const Type& other) const {
    if (this == &other) return true;
    if (this == &TypeOf<AnyObject>()) return true;
    for (const auto& base : other.d_.bases)
        if (IsAssignableFrom(*base.type)) return true;
    return false;
}

void* Type::Upcast(void* object, const Type& target) const {
    if (this == &target || &target == &TypeOf<AnyObject>()) return object;
    for (const auto& base : d_.bases)  // a direct base first: the common case needs no descent
        if (base.type == &target) return base.upcast(object);
    // The pointer is converted at each step, since a base subobject may lie at another address
    // than the whole object. A null from one branch means the target is not above it, and the next
    // base is tried.
    for (const auto& base : d_.bases)
        if (void* p = base.type->Upcast(base.upcast(object), target)) return p;
    return nullptr;
}

Object Type::CreateInstance() const {
    // The search passes over constructors with parameters, wherever the parameterless one stands
    // in the list; it is invoked with an empty span.
    for (const auto& c : d_.constructors)
        if (c.parameters.empty()) return c.invoke({});
    return {};
}

std::string Type::DisplayName(bool fullName, bool includeGenericParameterNames) const {
    std::string out;
    AppendDisplayName(out, fullName, includeGenericParameterNames);
    return out;
}

void Type::AppendDisplayName(std::string& out, bool fullName, bool parameterNames) const {
    if (!d_.genericArguments.empty()) {
        AppendGeneric(out, d_.genericArguments, fullName, parameterNames);
    } else if (IsArray()) {
        // The innermost element is printed first, then the brackets from the outermost array
        // inwards. A rank 2 array of int[] therefore displays as "int[,][]", while its FullName,
        // built by appending, ends in "Int32[][,]".
        const Type* inner = this;
        while (inner->IsArray()) inner = inner->ElementType();
        inner->AppendDisplayName(out, fullName, parameterNames);
        for (const Type* level = this; level->IsArray(); level = level->ElementType()) {
            out += '[';
            out.append(static_cast<std::size_t>(level->ArrayRank() - 1), ',');
            out += ']';
        }
    } else if (!d_.shortName.empty()) {
        out += d_.shortName;
    } else if (d_.isGenericParameter) {
        // With names hidden, a parameter prints nothing, which leaves open generics in the form
        // "Map<,>".
        if (parameterNames) out += d_.name;
    } else {
        out += fullName ? fullName_ : d_.name;
    }
}

// The argument list is flat and starts with those of the enclosing types. For "Outer`1+Inner`1" in
// Ns with int and string, offset is 1: the encloser prints "Ns.Outer<int>" from the first
// argument, and this level adds "+Inner<string>".
void Type::AppendGeneric(std::string& out, std::span<const Type* const> arguments, bool fullName,
                         bool parameterNames) const {
    std::size_t offset = d_.declaringType ? d_.declaringType->GenericArguments().size() : 0;
    // span::first requires a count within the span, so the offset is capped.
    if (offset > arguments.size()) offset = arguments.size();
    if (fullName) {
        if (d_.declaringType) {
            d_.declaringType->AppendGeneric(out, arguments.first(offset), fullName, parameterNames);
            out += '+';
        } else if (!d_.nameSpace.empty()) {
            out += d_.nameSpace;
            out += '.';
        }
    }
    // Without a backtick the type adds no parameters of its own; any arguments belong to its
    // enclosers.
    auto tick = d_.name.find('`');
    if (tick == std::string::npos) {
        out += d_.name;
        return;
    }
    out.append(d_.name, 0, tick);
    out += '<';
    for (std::size_t i = offset; i < arguments.size(); ++i) {
        if (i > offset) {
            out += ',';
            // The space is left out only before a hidden parameter name: "<int, string>" but
            // "<,>".
            if (parameterNames || !arguments[i]->IsGenericParameter()) out += ' ';
        }
        arguments[i]->AppendDisplayName(out, fullName, parameterNames);
    }
    out += '>';
}

// Each kind links to the next wider one, list to collection to enumerable, so asking for a list
// also creates and caches the other two records for that element.
const Type& Type::SequenceOf(SequenceKind kind, const Type& element) {
    std::lock_guard lock(RuntimeRecordsMutex());
    static std::map<std::pair<int, const Type*>, const Type*> cache;
    auto key = std::make_pair(static_cast<int>(kind), &element);
    if (auto it = cache.find(key); it != cache.end()) return *it->second;
    TypeDescription d;
    d.nameSpace = "System.Collections.Generic";
    d.genericArguments = {&element};
    d.isInterface = true;
    d.sequence = kind;
    switch (kind) {
        case SequenceKind::ReadOnlyList:
            d.name = "IReadOnlyList`1";
            d.bases.push_back({&SequenceOf(SequenceKind::ReadOnlyCollection, element), &Identity});
            break;
        case SequenceKind::ReadOnlyCollection:
            d.name = "IReadOnlyCollection`1";
            d.bases.push_back({&SequenceOf(SequenceKind::Enumerable, element), &Identity});
            break;
        default:
            d.name = "IEnumerable`1";
            break;
    }
    const Type& type = KeepRecord(std::move(d));
    cache.emplace(key, &type);
    return type;
}

// The rank must be at least 1, because rank - 1 is converted to an unsigned count of commas. Rank
// 2 over System.Int32 gives "System.Int32[,]".
const Type& Type::ArrayOf(const Type& element, int rank) {
    std::lock_guard lock(RuntimeRecordsMutex());
    static std::map<std::pair<const Type*, int>, const Type*> cache;
    auto key = std::make_pair(&element, rank);
    if (auto it = cache.find(key); it != cache.end()) return *it->second;
    TypeDescription d;
    d.nameSpace = element.Namespace();
    d.name = element.Name() + "[" + std::string(static_cast<std::size_t>(rank - 1), ',') + "]";
    d.elementType = &element;
    d.arrayRank = rank;
    if (rank == 1) {
        // Only one-dimensional arrays get this base, and through it they are assignable to all
        // three sequence forms of the same element.
        d.bases.push_back({&SequenceOf(SequenceKind::ReadOnlyList, element), &Identity});
        d.cppType = nullptr;
    }
    const Type& type = KeepRecord(std::move(d));
    cache.emplace(key, &type);
    return type;
}

// Not cached: two calls with the same name yield two unequal types, so a caller must reuse the
// reference it received.
const Type& Type::GenericParameter(std::string name) {
    std::lock_guard lock(RuntimeRecordsMutex());
    TypeDescription d;
    d.name = std::move(name);
    d.isGenericParameter = true;
    d.isClass = false;
    return KeepRecord(std::move(d));
}

const Type* Type::FindByCppType(const std::type_info& type) {
    std::lock_guard lock(CppTypesMutex());
    auto it = CppTypes().find(std::type_index(type));
    return it == CppTypes().end() ? nullptr : it->second;
}

// Built-in records.
#define MODULES_BUILTIN(Cpp, FullName, Short, IsClass)                                        \
    const Type& ModulesTypeOf(TypeTag<Cpp>) {                                                \
        static const Type& type = [] {                                                       \
            std::lock_guard lock(RuntimeRecordsMutex());                                     \
            return std::ref(Builtin(FullName, Short, &typeid(Cpp), IsClass));                \
        }();                                                                                 \
        return type;                                                                         \
    }

// Each record is built on the first call, under the records mutex that KeepRecord relies on.
// std::ref carries the reference out of the lambda, whose deduced return type would otherwise be a
// Type by value, which cannot be copied.
MODULES_BUILTIN(void, "System.Void", "void", false)
MODULES_BUILTIN(bool, "System.Boolean", "bool", false)
MODULES_BUILTIN(unsigned char, "System.Byte", "byte", false)
MODULES_BUILTIN(char16_t, "System.Char", "char", false)
MODULES_BUILTIN(Decimal, "System.Decimal", "decimal", false)
MODULES_BUILTIN(double, "System.Double", "double", false)
MODULES_BUILTIN(float, "System.Single", "float", false)
MODULES_BUILTIN(int, "System.Int32", "int", false)
MODULES_BUILTIN(long long, "System.Int64", "long", false)
MODULES_BUILTIN(AnyObject, "System.Object", "object", true)
MODULES_BUILTIN(signed char, "System.SByte", "sbyte", false)
MODULES_BUILTIN(short, "System.Int16", "short", false)
MODULES_BUILTIN(std::string, "System.String", "string", true)
MODULES_BUILTIN(unsigned int, "System.UInt32", "uint", false)
MODULES_BUILTIN(unsigned long long, "System.UInt64", "ulong", false)
MODULES_BUILTIN(unsigned short, "System.UInt16", "ushort", false)
#undef MODULES_BUILTIN

// long and unsigned long are 64-bit here; char is the 8-bit text unit.
const Type& ModulesTypeOf(TypeTag<long>) { return ModulesTypeOf(TypeTag<long long>{}); }
// Forwarding shares one record, so both spellings compare equal as types; its CppType stays that
// of unsigned long long.
const Type& ModulesTypeOf(TypeTag<unsigned long>) { return ModulesTypeOf(TypeTag<unsigned long long>{}); }
const Type& ModulesTypeOf(TypeTag<char>) { return ModulesTypeOf(TypeTag<signed char>{}); }

// Registry by name.

TypeRegistry& TypeRegistry::Shared() {
    static TypeRegistry registry;
    return registry;
}

// Duplicates are detected by address, not by name. Only the pointer is stored, so the record must
// outlive the registry's use of it.
void TypeRegistry::Register(const Type& type) {
    std::lock_guard lock(mutex_);
    for (const Type* t : types_)
        if (t == &type) return;
    types_.push_back(&type);
}

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

// "Ns.Foo, Lib, Extra" searches for "Ns.Foo" in module "Lib" and ignores the rest; in
// "Ns.Map`2[A,B], Lib" the comma at depth 1 does not split. Among several matches the earliest
// registered wins.
const Type* TypeRegistry::Find(std::string_view name) const {
    std::string_view fullName = name;
    std::string_view module;
    // Commas inside generic brackets belong to the name.
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '[' || c == '<') ++depth;
        else if (c == ']' || c == '>') --depth;
        else if (c == ',' && depth == 0) {
            fullName = name.substr(0, i);
            module = name.substr(i + 1);
            auto comma = module.find(',');
            if (comma != std::string_view::npos) module = module.substr(0, comma);
            break;
        }
    }
    fullName = Trim(fullName);
    module = Trim(module);
    std::lock_guard lock(mutex_);
    for (const Type* t : types_) {
        if (t->FullName() != fullName) continue;
        // The module rules a type out only when both sides name one; the scan then goes on to a
        // namesake from another module.
        if (!module.empty() && !t->Module().empty() && t->Module() != module) continue;
        return t;
    }
    return nullptr;
}

Object TypeRegistry::Create(std::string_view name) const {
    // Find has released the registry's non-recursive mutex by the time the constructor runs, so
    // that constructor may use the registry itself.
    const Type* type = Find(name);
    return type ? type->CreateInstance() : Object{};
}

// Returns a copy taken under the lock; later registrations do not show up in it.
std::vector<const Type*> TypeRegistry::All() const {
    std::lock_guard lock(mutex_);
    return types_;
}

}  // namespace Modules::General

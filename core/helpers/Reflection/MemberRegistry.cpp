/*
 * Holds one process-wide table from a type's address to its declared members, guarded by a mutex.
 * Declare fills or replaces an entry, Find looks it up, and BaseClass walks the type's own base
 * list without touching the table.
 */
#include "core/helpers/Reflection/MemberRegistry.h"

#include <map>
#include <mutex>
#include <vector>

namespace Modules::General::Reflection {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<const Type*, std::shared_ptr<const TypeMembers>> members;
    std::vector<std::shared_ptr<const TypeMembers>> replaced;  // kept: callers may still hold their members
};

Registry& Shared() {
    // Built on first call, so declarations made during static initialization find it ready.
    static Registry registry;
    return registry;
}

}  // namespace

void MemberRegistry::Declare(const Type& type, TypeMembers members) {
    Registry& registry = Shared();
    std::lock_guard lock(registry.mutex);
    auto& slot = registry.members[&type];
    if (slot) registry.replaced.push_back(slot);
    slot = std::make_shared<const TypeMembers>(std::move(members));
}

const TypeMembers* MemberRegistry::Find(const Type& type) {
    Registry& registry = Shared();
    // The lock covers just the lookup; callers read the result unlocked, which works because
    // records are const and stay alive after replacement.
    std::lock_guard lock(registry.mutex);
    const auto it = registry.members.find(&type);
    // Declarations are made once at start-up and kept for the process.
    return it == registry.members.end() ? nullptr : it->second.get();
}

const Type* MemberRegistry::BaseClass(const Type& type) {
    for (const auto& base : type.Bases()) {
        // Bases listed as an interface and then a class give the class; interfaces alone give
        // null.
        if (!base.type->IsInterface()) return base.type;
    }
    return nullptr;
}

}  // namespace Modules::General::Reflection

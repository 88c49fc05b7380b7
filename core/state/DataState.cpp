/*
 * Keeps values in a tree of nodes, where all parts of a dotted path but the last choose child
 * nodes and the last names a value in the node reached. Lookup and removal stop at the first
 * missing node, whereas SetValue creates the nodes it needs. Listeners live in one flat list
 * outside the tree, matched by the full path text, so they can be added before a value exists and
 * survive its removal.
 */
#include "core/state/DataState.h"

#include <algorithm>

namespace Modules::General {

namespace {

// The parts of a dotted path; an empty part is a name like any other.
std::vector<std::string_view> SplitPath(std::string_view path) {
    // "a.b.c" gives a, b and c, and "a." gives a and an empty part. Even an empty path yields one
    // part, so callers can use back() unchecked. The parts are views into the path and must not
    // outlive it.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace

DataState::DataState() = default;

// The pointer leads into the tree itself: a later SetValue on the path changes what it shows, and
// removing the value leaves it dangling.
const std::any* DataState::Find(std::string_view path) const {
    const auto parts = SplitPath(path);
    const StateLeaf* node = &leaf;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto it = node->leaves.find(parts[i]);
        if (it == node->leaves.end()) return nullptr;
        node = it->second.get();
    }
    auto it = node->values.find(parts.back());
    return it == node->values.end() ? nullptr : &it->second;
}

void DataState::SetValue(std::string_view path, std::any value, const StateValueKind& kind) {
    // The old value as a read of this kind sees it: a value of another kind is an invalid cast, and
    // nothing changes.
    std::any oldValue;
    if (const std::any* held = Find(path)) {
        if (held->type() != kind.type) throw InvalidCastException("Specified cast is not valid.");
        // Copied, because the slot it points to is overwritten below and the listeners still need
        // the old value.
        oldValue = *held;
    } else {
        oldValue = kind.empty();
    }

    // The walk starts again now that the kind has been checked, so a refused write leaves no new
    // empty nodes behind.
    const auto parts = SplitPath(path);
    StateLeaf* node = &leaf;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto it = node->leaves.find(parts[i]);
        if (it == node->leaves.end()) {
            auto child = std::make_unique<StateLeaf>();
            child->parent = node;
            it = node->leaves.emplace(std::string(parts[i]), std::move(child)).first;
        }
        node = it->second.get();
    }
    auto slot = node->values.find(parts.back());
    if (slot == node->values.end()) slot = node->values.emplace(std::string(parts.back()), std::any()).first;
    // Stored as a copy, so the callbacks get the value of this change even if one of them sets the
    // same path again.
    slot->second = value;

    // Listeners added or removed by a callback take effect from the next change.
    std::vector<StateUpdateCallback> callbacks;
    for (const auto& listener : listeners)
        if (listener.ListenValue == path && listener.UpdateCallback) callbacks.push_back(listener.UpdateCallback);
    // Runs after the store, so a callback that reads the path already sees the new value. An
    // exception from one callback skips the rest, and the value stays stored.
    for (const auto& callback : callbacks) callback(oldValue, value);
}

void DataState::Remove(std::string_view path) {
    const auto parts = SplitPath(path);
    StateLeaf* node = &leaf;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto it = node->leaves.find(parts[i]);
        if (it == node->leaves.end()) return;
        node = it->second.get();
    }
    auto value = node->values.find(parts.back());
    // A path that is only a parent ends here: with just "a.b.c" held, removing "a.b" changes
    // nothing. With "a.b" held too, both go.
    if (value == node->values.end()) return;
    node->values.erase(value);
    if (auto child = node->leaves.find(parts.back()); child != node->leaves.end()) node->leaves.erase(child);
}

void DataState::AddListener(std::string_view valueName, StateUpdateCallback callback) {
    // The group name is copied at this moment, so a later Listen does not move existing listeners.
    // Duplicates are kept, and each one is called.
    listeners.push_back(StateListener{std::move(callback), currentGroup, std::string(valueName)});
}

void DataState::RemoveListener(std::string_view valueName) {
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [&](const StateListener& l) { return l.ListenValue == valueName; });
    if (it != listeners.end()) listeners.erase(it);
}

// The pointers refer to elements of the listener vector, so adding or removing a listener can
// invalidate them.
std::vector<const StateListener*> DataState::GetListeners(std::string_view path) const {
    std::vector<const StateListener*> out;
    for (const auto& listener : listeners)
        if (listener.ListenValue == path) out.push_back(&listener);
    return out;
}

void DataState::Listen(std::string_view groupName) { currentGroup = std::string(groupName); }

// The current group is left as it is, so listeners added afterwards can still join the group just
// stopped.
void DataState::Stop(std::string_view groupName) {
    std::erase_if(listeners, [&](const StateListener& l) { return l.GroupName == groupName; });
}

}  // namespace Modules::General

/*
 * Keeps lifecycle handlers in order and runs an action on them, front to back or back to front. A
 * walk starts with Begin, which sorts the list if it changed, and then works on a copy. While
 * isInProgress is set, Add and Remove only queue their change; End applies the queues, and a guard
 * calls End on return and on exception alike. Lookups and the count see the main list only, so a
 * queued change does not show in them until the walk is over.
 */
#include "platform/kiln/lifecycle/AppLifecycleDispatcher.h"

#include <algorithm>

namespace Modules::Kiln::Hosting {

int AppLifecycleHandlerDescriptorComparer::Compare(const IAppLifecycleHandlerDescriptor& x,
                                                   const IAppLifecycleHandlerDescriptor& y) {
    // The layer decides first and the order only breaks ties. Within one layer, orders 5 and 10
    // give -1, so 5 runs first in a forward walk.
    if (x.Layer() != y.Layer()) return x.Layer() > y.Layer() ? -1 : 1;
    if (x.Order() != y.Order()) return x.Order() < y.Order() ? -1 : 1;
    return 0;
}

void AppLifecycleDispatcher::Add(DescriptorPtr descriptor) {
    if (!descriptor) return;
    if (isInProgress) descriptorsToAdd.push_back(std::move(descriptor));
    else AddNow(std::move(descriptor));
}

void AppLifecycleDispatcher::AddNow(DescriptorPtr descriptor) {
    // One handler has at most one descriptor in the list. A second one is dropped without an
    // error, even with another layer or order, and the first keeps its place.
    if (Contains(descriptor->Handler())) return;
    descriptors.push_back(std::move(descriptor));
    isSorted = false;
}

void AppLifecycleDispatcher::Remove(const DescriptorPtr& descriptor) {
    if (!descriptor) return;
    if (isInProgress) descriptorsToRemove.push_back(descriptor);
    else RemoveNow(descriptor);
}

void AppLifecycleDispatcher::RemoveNow(const DescriptorPtr& descriptor) {
    // Compares pointers, so only the very descriptor that was added matches, not another one for
    // the same handler.
    auto it = std::find(descriptors.begin(), descriptors.end(), descriptor);
    if (it == descriptors.end()) return;
    descriptors.erase(it);
    isSorted = false;
}

void AppLifecycleDispatcher::Remove(const std::shared_ptr<IAppLifecycleHandler>& handler) {
    if (auto descriptor = TryGetDescriptor(handler)) Remove(descriptor);
}

bool AppLifecycleDispatcher::Contains(const DescriptorPtr& descriptor) const {
    return std::find(descriptors.begin(), descriptors.end(), descriptor) != descriptors.end();
}

bool AppLifecycleDispatcher::Contains(const std::shared_ptr<IAppLifecycleHandler>& handler) const {
    return TryGetDescriptor(handler) != nullptr;
}

DescriptorPtr AppLifecycleDispatcher::TryGetDescriptor(const std::shared_ptr<IAppLifecycleHandler>& handler) const {
    for (const auto& descriptor : descriptors)
        if (descriptor->Handler() == handler) return descriptor;
    return nullptr;
}

void AppLifecycleDispatcher::Begin() {
    isInProgress = true;
    if (!isSorted) {
        // Stable, so handlers with equal layer and order keep the sequence in which they were
        // added.
        std::stable_sort(descriptors.begin(), descriptors.end(), [](const DescriptorPtr& a, const DescriptorPtr& b) {
            return AppLifecycleHandlerDescriptorComparer::Compare(*a, *b) < 0;
        });
        isSorted = true;
    }
}

void AppLifecycleDispatcher::End() {
    // The queues are moved out and cleared first, so the next walk starts with empty ones.
    auto removals = std::move(descriptorsToRemove);
    auto additions = std::move(descriptorsToAdd);
    descriptorsToRemove.clear();
    descriptorsToAdd.clear();
    // Removals go before additions: a handler that was removed and added again during the walk
    // would otherwise fail the duplicate check in AddNow and be lost.
    for (const auto& descriptor : removals) RemoveNow(descriptor);
    for (auto& descriptor : additions) AddNow(std::move(descriptor));
    isInProgress = false;
}

namespace {
// Ends the walk however the walk ends.
struct WalkGuard {
    std::function<void()> end;
    ~WalkGuard() { end(); }
};
}  // namespace

void AppLifecycleDispatcher::EnumerateForward(const Action& action) {
    if (!action) return;
    Begin();
    WalkGuard guard{[this] { End(); }};
    const auto walk = descriptors;  // the list itself changes only at the end
    for (const auto& descriptor : walk) action(*descriptor->Handler());
}

void AppLifecycleDispatcher::EnumerateBackward(const Action& action) {
    if (!action) return;
    Begin();
    WalkGuard guard{[this] { End(); }};
    // The copy also keeps the descriptors alive. A handler removed during this walk is still
    // called if its turn has not come.
    const auto walk = descriptors;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) action(*(*it)->Handler());
}

void AppLifecycleDispatcher::EnumerateBackwardSafely(const Action& action, std::vector<std::exception_ptr>& failures) {
    if (!action) return;
    Begin();
    WalkGuard guard{[this] { End(); }};
    const auto walk = descriptors;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        try {
            action(*(*it)->Handler());
        } catch (...) {
            // Catching inside the loop lets the remaining handlers run; failures are appended in
            // the order of the calls, last handler first.
            failures.push_back(std::current_exception());
        }
    }
}

DescriptorPtr AppLifecycleDispatcherExtensions::Add(IAppLifecycleDispatcher& dispatcher,
                                                    std::shared_ptr<IAppLifecycleHandler> handler, AppHostLayer layer,
                                                    std::int32_t order) {
    // The caller can pass the returned descriptor to Remove later. If an AppLifecycleDispatcher
    // already holds the handler, it drops this descriptor, and removing by it then has no effect.
    auto descriptor = std::make_shared<AppLifecycleHandlerDescriptor>(std::move(handler), layer, order);
    dispatcher.Add(descriptor);
    return descriptor;
}

DescriptorPtr AppLifecycleDispatcherExtensions::Add(IAppLifecycleDispatcher& dispatcher,
                                                    std::shared_ptr<IAppLifecycleHandler> handler, std::int32_t order) {
    return Add(dispatcher, std::move(handler), AppHostLayer::Application, order);
}

}  // namespace Modules::Kiln::Hosting

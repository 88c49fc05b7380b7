/*
 * Serves typed values by path from an in-memory tree and reads the preference store only when the
 * tree lacks the path. Two static pointers settle which object serves the process, and
 * InitializeService lets the object started by the queue take that place. GetValue fills the tree
 * on a miss, while TryGetValue leaves it as it is.
 */
#include "core/state/DataStateService.h"

#include "core/ioc/ServiceDescriptorExtensions.h"
#include "core/startup/Services.h"
#include "engine/prefs/Preferences.h"

namespace Modules::General {

namespace {
void CheckKind(const std::any* held, const StateValueKind& kind) {
    // A null held means the path is absent, so it passes with any kind. Otherwise the types must
    // match exactly: a held int asked for as a float throws, with no conversion.
    if (held && held->type() != kind.type) throw InvalidCastException("Specified cast is not valid.");
}
// Known by its full name from the start, for the start-up queue's lookup.
const bool registered = [] {
    TypeRegistry::Shared().Register<DataStateService>();
    return true;
}();
}  // namespace

std::shared_ptr<IDataStateService> DataStateService::Instance() {
    (void)registered;
    if (instance) return instance;
    if (auto known = Services::GetService<IDataStateService>()) {
        instance = std::move(known);
        return instance;
    }
    std::shared_ptr<DataStateService> made = SharedObject();
    // Set before the registration, so a nested call to Instance would return this same object at
    // the first check.
    instance = made;
    Services::CreateServiceSingleton<IDataStateService, DataStateService>(made);
    return instance;
}

std::shared_ptr<DataStateService> DataStateService::SharedObject() {
    if (auto known = std::dynamic_pointer_cast<DataStateService>(instance)) return known;
    if (!processObject) processObject = std::make_shared<DataStateService>();
    return processObject;
}

void DataStateService::ResetForTesting() {
    instance.reset();
    processObject.reset();
}

void DataStateService::InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                                         ErrorCallback) {
    if (!container.GetService<IDataStateService>()) {
        // lock gives null when no shared_ptr owns this object, and the instance then stays as it
        // was.
        if (auto self = weak_from_this().lock()) instance = std::move(self);
    }
    if (onCompleteCallback) onCompleteCallback();
}

std::any DataStateService::GetValue(std::string_view path, std::any defaultValue, const StateValueKind& kind) {
    if (const std::any* held = state.Find(path)) {
        CheckKind(held, kind);
        return *held;
    }
    std::optional<std::any> stored = kind.read(path);
    // The default enters the tree but not the store. With the path in neither, a first call with
    // default 5 makes a later call with default 7 return 5.
    state.SetValue(path, stored ? std::move(*stored) : std::move(defaultValue), kind);
    return *state.Find(path);
}

bool DataStateService::TryGetValue(std::string_view path, std::any& value) {
    const std::any* held = state.Find(path);
    if (!held) return false;
    value = *held;
    return true;
}

void DataStateService::SetValue(std::string_view path, std::any value, const StateValueKind& kind, bool writeToPrefs) {
    // A value of another kind is refused before anything is written.
    CheckKind(state.Find(path), kind);
    // The store is written first because the next call moves the value away.
    if (writeToPrefs) kind.write(path, value);
    state.SetValue(path, std::move(value), kind);
}

void DataStateService::Remove(std::string_view path) {
    loom::Preferences::DeleteKey(path);  // not saved here: the service never flushes the store
    state.Remove(path);
}

void DataStateService::AddListener(std::string_view valueName, StateUpdateCallback callback) {
    state.AddListener(valueName, std::move(callback));
}

void DataStateService::RemoveListener(std::string_view valueName) { state.RemoveListener(valueName); }

}  // namespace Modules::General

#pragma once

#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/state/IDataStateService.h"

#include <memory>

namespace Modules::General {

// The process's data state: a DataState in front of the preference store. A value is read from the
// store once, kept in the tree and written through on change under its whole dotted path. The store is
// never saved here (CustomPlayerPrefs' immediate saves or the game's pause save flush it).
//
// There is one per process: Instance, the global container's IDataStateService and the object the
// start-up queue starts (order -667, bound to IDataStateService) are the same object, whichever is used
// first. The class's registry entry hands out that one object instead of making another.
class DataStateService final : public IDataStateService,
                               public IInitializableService,
                               public std::enable_shared_from_this<DataStateService> {
public:
    DataStateService() = default;

    // The process's data state service: the one already known, else the global container's, else the
    // process's one object, which is then registered there as the singleton of IDataStateService.
    static std::shared_ptr<IDataStateService> Instance();
    // The process's one DataStateService object (what the start-up queue creates), made on first use.
    static std::shared_ptr<DataStateService> SharedObject();
    // Test hook: forgets the instance and the process object.
    static void ResetForTesting();

    // Becomes the instance when the container has no IDataStateService yet; then reports completion.
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    using IDataStateService::Get;
    using IDataStateService::Set;
    using IDataStateService::TryGet;

    // Deletes the store key of the whole path, then removes the path from the tree.
    void Remove(std::string_view path) override;
    void AddListener(std::string_view valueName, StateUpdateCallback callback) override;
    void RemoveListener(std::string_view valueName) override;

    std::any GetValue(std::string_view path, std::any defaultValue, const StateValueKind& kind) override;
    bool TryGetValue(std::string_view path, std::any& value) override;
    void SetValue(std::string_view path, std::any value, const StateValueKind& kind, bool writeToPrefs) override;

    DataState& State() { return state; }

private:
    static inline std::shared_ptr<IDataStateService> instance;
    static inline std::shared_ptr<DataStateService> processObject;
    DataState state;
};

// The record's only constructor hands out the process's one object (SharedObject), so that the
// start-up queue and the container never make a second one.
inline const Type& ModulesTypeOf(TypeTag<DataStateService>) {
    static const Type type([] {
        TypeDescription d = TypeBuilder<DataStateService>("Modules.General.DataStateService")
                                .Bases<IDataStateService, IInitializableService>()
                                .Attribute(InitQueueServiceAttribute::Of<IDataStateService>(-667))
                                .NoPublicConstructor()
                                .Build();
        ConstructorInfo shared;
        shared.invoke = [](std::span<const Object>) { return ObjectOf(DataStateService::SharedObject()); };
        d.constructors.push_back(std::move(shared));
        return d;
    }());
    (void)&detail::TypeRecordAtStart<DataStateService>::record;
    return type;
}

}  // namespace Modules::General

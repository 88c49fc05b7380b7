#pragma once

#include "core/state/IDataStateService.h"

#include <memory>

namespace Modules::General {

// The process's data state: a DataState in front of the preference store. A value is read from the
// store once, kept in the tree and written through on change under its whole dotted path. The store is
// never saved here (CustomPlayerPrefs' immediate saves or the game's pause save flush it).
class DataStateService final : public IDataStateService {
public:
    DataStateService() = default;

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
    DataState state;
};

MODULES_TYPE(DataStateService, "Modules.General.DataStateService", .Bases<IDataStateService>())

}  // namespace Modules::General

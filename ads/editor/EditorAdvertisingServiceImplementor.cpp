#include "ads/editor/EditorAdvertisingServiceImplementor.h"

#include "core/helpers/CustomDebug.h"

namespace Modules::Advertising {

EditorAdvertisingServiceImplementor::EditorAdvertisingServiceImplementor(AdvertisingEditorSettings settings)
    : settings_(std::move(settings)) {}

void EditorAdvertisingServiceImplementor::Initialize() {
    General::CustomDebug::Log("[EditorAdvertisingServiceImplementor] the test ad network fakes no ads in this build; skipped");
    onServiceInitialized_.Invoke(this, General::InitializationStatus::Skipped);
}

}  // namespace Modules::Advertising

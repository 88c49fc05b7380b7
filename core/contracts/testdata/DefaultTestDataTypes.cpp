/*
 * Enters four test-data classes in the shared type registry. Run Register before looking one of
 * them up by its class name; a new test-data class that lists should name needs its own line here.
 */
#include "core/contracts/testdata/DefaultTestDataTypes.h"

#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/contracts/testdata/ModulesSamplingAbTestData.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "core/system/Type.h"

namespace Modules::General::Abstraction {

void DefaultTestDataTypes::Register() {
    auto& registry = TypeRegistry::Shared();
    registry.Register<SamplingAbTestData>();
    registry.Register<ModulesSamplingAbTestData>();
    registry.Register<RemoteAvailabilityAbTestData>();
    registry.Register<AbTestPopupData>();
}

}  // namespace Modules::General::Abstraction

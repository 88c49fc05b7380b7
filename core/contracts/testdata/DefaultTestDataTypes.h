#pragma once

namespace Modules::General::Abstraction {

// The test-data classes of the service core, made known by full class name to the type registry so
// that lists of required test data can name them.
class DefaultTestDataTypes {
public:
    DefaultTestDataTypes() = delete;

    // Registers SamplingAbTestData, ModulesSamplingAbTestData, RemoteAvailabilityAbTestData and
    // AbTestPopupData; repeated calls change nothing.
    static void Register();
};

}  // namespace Modules::General::Abstraction

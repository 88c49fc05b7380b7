/*
 * Fills the default sampling map with a separate record for each back-end.
 */
#include "core/contracts/testdata/ModulesSamplingAbTestData.h"

#include <vector>

namespace Modules::General::Abstraction {

ModulesSamplingAbTestData::ModulesSamplingAbTestData() {
    samplingTestDataPerModule_.emplace(AdjustModuleName, SamplingAbTestData());
    samplingTestDataPerModule_.emplace(AppsFlyerModuleName, SamplingAbTestData());
    // Zero percent and an empty event list keep Firebase out of sampling.
    samplingTestDataPerModule_.emplace(FirebaseModuleName, SamplingAbTestData(0, std::vector<std::string>()));
}

}  // namespace Modules::General::Abstraction

#include "core/contracts/testdata/ModulesSamplingAbTestData.h"

#include <vector>

namespace Modules::General::Abstraction {

ModulesSamplingAbTestData::ModulesSamplingAbTestData() {
    // Every entry gets a record and a list of its own.
    samplingTestDataPerModule_.emplace(AdjustModuleName, std::make_shared<SamplingAbTestData>());
    samplingTestDataPerModule_.emplace(AppsFlyerModuleName, std::make_shared<SamplingAbTestData>());
    samplingTestDataPerModule_.emplace(FirebaseModuleName,
                                       std::make_shared<SamplingAbTestData>(0, std::vector<std::string>()));
}

}  // namespace Modules::General::Abstraction

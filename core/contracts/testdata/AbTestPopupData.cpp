#include "core/contracts/testdata/AbTestPopupData.h"

namespace Modules::General::Abstraction {

AbTestPopupData::AbTestPopupData() : targetIosVersion(Version::Parse(DefaultTargetIosVersion)) {}

std::string AbTestPopupData::AttPopupTargetIosVersion() const { return targetIosVersion.ToString(); }

void AbTestPopupData::SetAttPopupTargetIosVersion(const std::string& value) {
    targetIosVersion = Version::Parse(value);
}

const Version& AbTestPopupData::CurrentIosVersion() const {
    if (!currentIosVersion) currentIosVersion = Version::Parse(DefaultCurrentIosVersion);
    return *currentIosVersion;
}

}  // namespace Modules::General::Abstraction

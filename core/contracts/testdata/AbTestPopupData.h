#pragma once

#include <optional>
#include <string>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/testdata/Version.h"

namespace Modules::General::Abstraction {

// Chooses between the tracking-authorisation popup and the consent popup by operating-system version.
class AbTestPopupData : public virtual IAbTestData {
public:
    static constexpr const char* DefaultTargetIosVersion = "14.5";
    static constexpr const char* DefaultCurrentIosVersion = "1.0";

    AbTestPopupData();

    // The text form of the target version.
    std::string AttPopupTargetIosVersion() const;
    // Parses the text into a new target; a text that is not a version raises (see Version::Parse) and the
    // previous target stays.
    void SetAttPopupTargetIosVersion(const std::string& value);

    // The current version; parsed from DefaultCurrentIosVersion on first read.
    const Version& CurrentIosVersion() const;

    bool IsShowAttPopup() const { return CurrentIosVersion() >= targetIosVersion; }
    bool IsShowGdprPopup() const { return CurrentIosVersion() < targetIosVersion; }

private:
    Version targetIosVersion;
    mutable std::optional<Version> currentIosVersion;
};

}  // namespace Modules::General::Abstraction

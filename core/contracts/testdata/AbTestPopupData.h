#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/helpers/BaseExtension.h"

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

    bool IsShowAttPopup() const { return CompareVersions(CurrentIosVersion(), targetIosVersion) >= 0; }
    bool IsShowGdprPopup() const { return CompareVersions(CurrentIosVersion(), targetIosVersion) < 0; }

    // A version of two to four non-negative whole numbers joined by dots. Empty text or a wrong number
    // of components: ArgumentException; a component that is not a whole number: FormatException; a
    // negative component or one beyond 32 bits: ArgumentOutOfRangeException.
    static Version ParseVersion(std::string_view text);
    // Negative, zero or positive as `a` is below, equal to or above `b`: component by component from the
    // left, a missing component lower than any present one.
    static int CompareVersions(const Version& a, const Version& b);

    MODULES_PROPERTY_FIELDS(AbTestPopupData,
                            MakePropertyField<AbTestPopupData, std::string>(
                                "AttPopupTargetIosVersion",
                                [](const AbTestPopupData& data) { return data.AttPopupTargetIosVersion(); },
                                [](AbTestPopupData& data, std::string value) { data.SetAttPopupTargetIosVersion(value); }))

private:
    Version targetIosVersion;
    mutable std::optional<Version> currentIosVersion;
};

MODULES_TYPE(AbTestPopupData, "Modules.General.Abstraction.AbTestPopupData",
             .Bases<IAbTestData>().Attribute(AbTestDataFieldsOf<AbTestPopupData>()))

}  // namespace Modules::General::Abstraction

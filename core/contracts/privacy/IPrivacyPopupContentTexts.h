/*
 * Contract that supplies the texts of two consent popups, either by position or by popup type, and
 * tells listeners when they change.
 */
#pragma once

#include <memory>

#include "core/contracts/privacy/PopupContentTexts.h"
#include "core/contracts/privacy/SystemPopupType.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction::Privacy {

// The texts of the two consent popups.
class IPrivacyPopupContentTexts {
public:
    using ContentTextsChangedEvent = Event<void()>;

    virtual ~IPrivacyPopupContentTexts() = default;
    // Carries no arguments, so a listener reads the texts again.
    virtual ContentTextsChangedEvent& OnSystemPopupsContentTextsChanged() = 0;
    // The pointer is to a non-const record: edits made through it are seen by everyone sharing
    // that record.
    virtual std::shared_ptr<PopupContentTexts> FirstSystemPopupContentTexts() const = 0;
    virtual std::shared_ptr<PopupContentTexts> SecondSystemPopupContentTexts() const = 0;
    virtual std::shared_ptr<PopupContentTexts> OfType(SystemPopupType systemPopupType) = 0;
};

MODULES_INTERFACE(IPrivacyPopupContentTexts, "Modules.General.Abstraction.Privacy.IPrivacyPopupContentTexts")

}  // namespace Modules::General::Abstraction::Privacy

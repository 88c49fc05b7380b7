/*
 * Stores the four popup texts, replacing them together or one at a time. Strings arrive by value
 * and are moved into the fields, so a temporary is not copied and a caller's named string stays
 * intact.
 */
#include "core/contracts/privacy/PopupContentTexts.h"

#include <utility>

namespace Modules::General::Abstraction::Privacy {

PopupContentTexts::PopupContentTexts(std::string header, std::string message, std::string firstButtonText,
                                     std::string secondButtonText)
    : header_(std::move(header)),
      message_(std::move(message)),
      firstButtonText_(std::move(firstButtonText)),
      secondButtonText_(std::move(secondButtonText)) {}

// Replaces all four texts; an empty argument clears its text instead of keeping the old one.
void PopupContentTexts::UpdateAll(std::string header, std::string message, std::string firstButtonText,
                                  std::string secondButtonText) {
    header_ = std::move(header);
    message_ = std::move(message);
    firstButtonText_ = std::move(firstButtonText);
    secondButtonText_ = std::move(secondButtonText);
}

PopupContentTexts& PopupContentTexts::WithHeader(std::string value) {
    header_ = std::move(value);
    // Returns this same object, not a copy. Chained on a temporary, the reference is valid just
    // until the end of the full expression.
    return *this;
}

PopupContentTexts& PopupContentTexts::WithMessage(std::string value) {
    message_ = std::move(value);
    return *this;
}

PopupContentTexts& PopupContentTexts::WithFirstButtonText(std::string value) {
    firstButtonText_ = std::move(value);
    return *this;
}

PopupContentTexts& PopupContentTexts::WithSecondButtonText(std::string value) {
    secondButtonText_ = std::move(value);
    return *this;
}

}  // namespace Modules::General::Abstraction::Privacy

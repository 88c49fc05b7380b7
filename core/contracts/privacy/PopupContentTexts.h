/*
 * Mutable holder for the texts of a popup, filled by the constructor, by UpdateAll or by single
 * setters. Getters hand out references to the stored strings, so readers see later changes.
 * Changing a text here raises no event; the change event belongs to IPrivacyPopupContentTexts.
 */
#pragma once

#include <string>

namespace Modules::General::Abstraction::Privacy {

// The four texts of one consent popup. The With... setters return the record itself so they chain.
class PopupContentTexts {
public:
    // Leaves all four texts empty.
    PopupContentTexts() = default;
    PopupContentTexts(std::string header, std::string message, std::string firstButtonText,
                      std::string secondButtonText);

    // The reference is valid while this object lives; copy the string to keep the present text.
    const std::string& Header() const { return header_; }
    void SetHeader(std::string value) { header_ = std::move(value); }
    const std::string& Message() const { return message_; }
    void SetMessage(std::string value) { message_ = std::move(value); }
    const std::string& FirstButtonText() const { return firstButtonText_; }
    void SetFirstButtonText(std::string value) { firstButtonText_ = std::move(value); }
    const std::string& SecondButtonText() const { return secondButtonText_; }
    void SetSecondButtonText(std::string value) { secondButtonText_ = std::move(value); }

    void UpdateAll(std::string header, std::string message, std::string firstButtonText, std::string secondButtonText);

    // Does the same as SetHeader but can be chained, as in texts.WithHeader(a).WithMessage(b),
    // which edits texts itself.
    PopupContentTexts& WithHeader(std::string value);
    PopupContentTexts& WithMessage(std::string value);
    PopupContentTexts& WithFirstButtonText(std::string value);
    PopupContentTexts& WithSecondButtonText(std::string value);

private:
    std::string header_;
    std::string message_;
    std::string firstButtonText_;
    std::string secondButtonText_;
};

}  // namespace Modules::General::Abstraction::Privacy

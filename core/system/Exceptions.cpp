/*
 * Builds the fixed message texts of the exceptions and turns a stored exception back into text. An
 * AggregateException joins the texts of its inner failures this way, so a nested one shows its
 * whole message.
 */
#include "core/system/Exceptions.h"

namespace Modules::General {

ArgumentNullException::ArgumentNullException(std::string paramName)
    : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName)
    : ArgumentException("Specified argument was out of the range of valid values. (Parameter '" + paramName + "')",
                        paramName) {}

ObjectDisposedException::ObjectDisposedException(std::string objectName)
    : InvalidOperationException("Cannot access a disposed object. Object name: '" + objectName + "'."),
      objectName_(std::move(objectName)) {}

namespace {
// Inner messages a and b give "One or more errors occurred. (a) (b)"; an empty list gives the
// first sentence alone.
std::string AggregateMessage(const std::vector<std::exception_ptr>& inner) {
    std::string text = "One or more errors occurred.";
    for (const auto& e : inner) text += " (" + ExceptionMessage(e) + ")";
    return text;
}
}  // namespace

// The base is initialised before inner_, so the message reads the list before it is moved away.
AggregateException::AggregateException(std::vector<std::exception_ptr> inner)
    : Exception(AggregateMessage(inner)), inner_(std::move(inner)) {}

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace Modules::General

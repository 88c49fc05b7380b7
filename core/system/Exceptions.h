#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::General {

// Root of the service layer's errors: carries the exact message text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

#define MODULES_DECLARE_EXCEPTION(Name, Base)                    \
    class Name : public Base {                                   \
    public:                                                      \
        explicit Name(std::string message) : Base(std::move(message)) {} \
    };

MODULES_DECLARE_EXCEPTION(SystemException, Exception)
MODULES_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
MODULES_DECLARE_EXCEPTION(InvalidCastException, SystemException)
MODULES_DECLARE_EXCEPTION(NotSupportedException, SystemException)
MODULES_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
MODULES_DECLARE_EXCEPTION(FormatException, SystemException)
MODULES_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
MODULES_DECLARE_EXCEPTION(TimeoutException, SystemException)

// An argument error; `ParamName` is the argument it names (may be empty).
class ArgumentException : public SystemException {
public:
    explicit ArgumentException(std::string message, std::string paramName = {})
        : SystemException(std::move(message)), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

// "Value cannot be null. (Parameter 'name')".
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName);
    ArgumentNullException(std::string paramName, std::string message)
        : ArgumentException(std::move(message), std::move(paramName)) {}
};

// "Specified argument was out of the range of valid values. (Parameter 'name')".
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName);
    ArgumentOutOfRangeException(std::string paramName, std::string message)
        : ArgumentException(std::move(message), std::move(paramName)) {}
};

// "Cannot access a disposed object. Object name: 'name'."; `ObjectName` is the named object.
class ObjectDisposedException : public InvalidOperationException {
public:
    explicit ObjectDisposedException(std::string objectName);
    const std::string& ObjectName() const noexcept { return objectName_; }

private:
    std::string objectName_;
};

// A cancelled operation or task ("The operation was canceled.").
class OperationCanceledException : public SystemException {
public:
    OperationCanceledException() : SystemException("The operation was canceled.") {}
    explicit OperationCanceledException(std::string message) : SystemException(std::move(message)) {}
};

// Several failures of tasks that were combined into one.
class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner);
    // With a message of the caller's own (the inner failures are still listed by InnerExceptions).
    AggregateException(std::string message, std::vector<std::exception_ptr> inner)
        : Exception(std::move(message)), inner_(std::move(inner)) {}
    const std::vector<std::exception_ptr>& InnerExceptions() const noexcept { return inner_; }

private:
    std::vector<std::exception_ptr> inner_;
};

// The message of an exception_ptr (what() of a std::exception, else "Unknown error").
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace Modules::General

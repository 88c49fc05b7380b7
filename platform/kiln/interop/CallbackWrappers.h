#pragma once

#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Modules::Kiln::InteropServices::PInvoke {

enum class CallbackWrapperOptions : std::int32_t { None = 0, Transient = 1, Default = 1 };

// A callback handed to native code as a plain function and an opaque value. The value stands for an
// entry of a process-wide handle table (guarded by a mutex; ids are never reused), which keeps the
// wrapper alive until it is freed: by the first call for a transient wrapper, by Dispose otherwise.
// A stale or foreign value finds nothing. Wrappers are made with std::make_shared.
class CallbackWrapper : public std::enable_shared_from_this<CallbackWrapper> {
public:
    explicit CallbackWrapper(CallbackWrapperOptions options) : options_(options) {}
    virtual ~CallbackWrapper() = default;
    CallbackWrapper(const CallbackWrapper&) = delete;
    CallbackWrapper& operator=(const CallbackWrapper&) = delete;

    CallbackWrapperOptions Options() const { return options_; }
    bool IsTransient() const { return (static_cast<std::int32_t>(options_) & 1) != 0; }

    // Allocates the handle on first call; later calls give the same value.
    std::intptr_t ToIntPtr();
    // Frees the handle when allocated.
    virtual void Dispose();

    // The wrapper behind `value` when it is a T (a transient one is freed by this), else none (and a
    // wrapper of another kind is freed).
    template <class T>
    static std::shared_ptr<T> FromIntPtr(std::intptr_t value) {
        auto wrapper = Lookup(value);
        if (!wrapper) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(wrapper);
        if (!typed || wrapper->IsTransient()) Free(value);
        return typed;
    }

    // Live handles (tests).
    static std::size_t LiveHandles();

protected:
    // Runs `call` and keeps every failure on this side of the native frame, with a log line.
    static void Guarded(const char* kind, const std::function<void()>& call);

private:
    static std::shared_ptr<CallbackWrapper> Lookup(std::intptr_t value);
    static void Free(std::intptr_t value);

    CallbackWrapperOptions options_;
    std::intptr_t handle_ = 0;
};

// The records native code receives: the opaque value and the function to call with it.
struct VoidCallback {
    std::intptr_t ptr = 0;
    void (*callback)(std::intptr_t) = nullptr;
    static VoidCallback ForStaticMethod(void (*function)(std::intptr_t)) { return {0, function}; }
};
struct BooleanCallback {
    std::intptr_t ptr = 0;
    void (*callback)(std::intptr_t, bool) = nullptr;
    static BooleanCallback ForStaticMethod(void (*function)(std::intptr_t, bool)) { return {0, function}; }
};
struct Int32Callback {
    std::intptr_t ptr = 0;
    void (*callback)(std::intptr_t, std::int32_t) = nullptr;
    static Int32Callback ForStaticMethod(void (*function)(std::intptr_t, std::int32_t)) { return {0, function}; }
};
struct StringCallback {
    std::intptr_t ptr = 0;
    void (*callback)(std::intptr_t, const char*) = nullptr;
    static StringCallback ForStaticMethod(void (*function)(std::intptr_t, const char*)) { return {0, function}; }
};

namespace detail {
void ThrowWrapperNull();
}

class VoidCallbackWrapperBase : public CallbackWrapper {
public:
    using CallbackWrapper::CallbackWrapper;
    VoidCallback GetCallback() { return VoidCallback{ToIntPtr(), &VoidCallbackWrapperBase::Invoke}; }
    static VoidCallback ToRecord(const std::shared_ptr<VoidCallbackWrapperBase>& wrapper) {
        if (!wrapper) detail::ThrowWrapperNull();
        return wrapper->GetCallback();
    }
    static void Invoke(std::intptr_t ptr) {
        Guarded("void", [ptr] {
            if (auto wrapper = FromIntPtr<VoidCallbackWrapperBase>(ptr)) wrapper->OnInvoke();
        });
    }
    virtual void OnInvoke() = 0;
};

template <class V, class Record>
class ValueCallbackWrapperBase : public CallbackWrapper {
public:
    using CallbackWrapper::CallbackWrapper;
    Record GetCallback() { return Record{ToIntPtr(), &ValueCallbackWrapperBase::Invoke}; }
    static Record ToRecord(const std::shared_ptr<ValueCallbackWrapperBase>& wrapper) {
        if (!wrapper) detail::ThrowWrapperNull();
        return wrapper->GetCallback();
    }
    static void Invoke(std::intptr_t ptr, V value) {
        Guarded("value", [ptr, value] {
            if (auto wrapper = FromIntPtr<ValueCallbackWrapperBase>(ptr)) wrapper->OnInvoke(value);
        });
    }
    virtual void OnInvoke(V value) = 0;
};

using BooleanCallbackWrapperBase = ValueCallbackWrapperBase<bool, BooleanCallback>;
using Int32CallbackWrapperBase = ValueCallbackWrapperBase<std::int32_t, Int32Callback>;
using StringCallbackWrapperBase = ValueCallbackWrapperBase<const char*, StringCallback>;

class VoidCallbackWrapper final : public VoidCallbackWrapperBase {
public:
    explicit VoidCallbackWrapper(std::function<void()> callback,
                                 CallbackWrapperOptions options = CallbackWrapperOptions::Default)
        : VoidCallbackWrapperBase(options), callback_(std::move(callback)) {}
    void OnInvoke() override {
        if (callback_) callback_();
    }

private:
    std::function<void()> callback_;
};

template <class V, class Base, class Arg = V>
class ValueCallbackWrapper final : public Base {
public:
    explicit ValueCallbackWrapper(std::function<void(Arg)> callback,
                                  CallbackWrapperOptions options = CallbackWrapperOptions::Default)
        : Base(options), callback_(std::move(callback)) {}
    void OnInvoke(V value) override {
        if (callback_) callback_(Arg(value));
    }

private:
    std::function<void(Arg)> callback_;
};

using BooleanCallbackWrapper = ValueCallbackWrapper<bool, BooleanCallbackWrapperBase>;
using Int32CallbackWrapper = ValueCallbackWrapper<std::int32_t, Int32CallbackWrapperBase>;
// A null text from native code reaches the callback as an empty text.
class StringCallbackWrapper final : public StringCallbackWrapperBase {
public:
    explicit StringCallbackWrapper(std::function<void(const std::string&)> callback,
                                   CallbackWrapperOptions options = CallbackWrapperOptions::Default)
        : StringCallbackWrapperBase(options), callback_(std::move(callback)) {}
    void OnInvoke(const char* value) override {
        if (callback_) callback_(value ? std::string(value) : std::string());
    }

private:
    std::function<void(const std::string&)> callback_;
};

// Decodes the text (within the outside-JSON limits) into a T with from_json. Text that does not decode
// is logged and the callback is not called: a native caller cannot take an exception.
template <class T>
class JsonCallbackWrapper final : public StringCallbackWrapperBase {
public:
    explicit JsonCallbackWrapper(std::function<void(const T&)> callback,
                                 CallbackWrapperOptions options = CallbackWrapperOptions::Default)
        : StringCallbackWrapperBase(options), callback_(std::move(callback)) {}
    void OnInvoke(const char* value) override {
        std::string why;
        auto document = loom::ParseOutsideJson(value ? value : "", {}, &why);
        if (!document) {
            loom::Log::Error("JsonCallbackWrapper: the native result is not readable JSON (" + why + "); skipped");
            return;
        }
        T decoded{};
        try {
            from_json(*document, decoded);
        } catch (const std::exception& e) {
            loom::Log::Error(std::string("JsonCallbackWrapper: the native result does not fit: ") + e.what() + "; skipped");
            return;
        }
        if (callback_) callback_(decoded);
    }

private:
    std::function<void(const T&)> callback_;
};

}  // namespace Modules::Kiln::InteropServices::PInvoke

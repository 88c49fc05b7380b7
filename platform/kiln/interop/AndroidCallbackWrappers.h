#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/os/JsonLimits.h"
#include "platform/jni/JavaClass.h"

namespace Modules::Kiln::InteropServices::AndroidJni {

namespace Jni = Modules::General::Jni;

// A callback handed to the Java side as a proxy object implementing one Java callback interface (named
// at construction) whose method onComplete carries the result. The Java side may call it on any thread;
// onComplete runs there, inside that call (no hop to the main thread). A C++ error in onComplete, a
// JSON text that does not decode among them, becomes a Java exception in the caller; no C++ exception
// crosses the JNI frame.
//
// Made with std::make_shared. The proxy is made at the first AsArgument and holds the wrapper while
// Java holds the proxy, so a wrapper handed over and dropped here still answers; the wrapper keeps the
// proxy only weakly, so the two do not keep each other alive, and a proxy Java has dropped is made
// afresh at the next AsArgument.
class CallbackWrapperBase : public std::enable_shared_from_this<CallbackWrapperBase> {
public:
    explicit CallbackWrapperBase(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~CallbackWrapperBase();
    CallbackWrapperBase(const CallbackWrapperBase&) = delete;
    CallbackWrapperBase& operator=(const CallbackWrapperBase&) = delete;

    // The Java interface the proxy implements ("org.kiln.foundation.callbacks.HostVoidCallback").
    const std::string& InterfaceName() const { return interfaceName_; }
    // The proxy, typed by its interface, to pass to a Java method.
    Jni::JavaTypedObject AsArgument();

protected:
    // The proxy's deliveries for this wrapper's kind; `onComplete` finds the wrapper while it lives.
    virtual Jni::JavaObject MakeProxy() = 0;
    template <class W>
    std::shared_ptr<W> Self() {
        return std::static_pointer_cast<W>(shared_from_this());
    }

private:
    std::string interfaceName_;
    std::mutex mutex_;
    jweak proxy_ = nullptr;
};

class VoidCallbackWrapperBase : public CallbackWrapperBase {
public:
    static constexpr const char* DefaultInterface = "org.kiln.foundation.callbacks.HostVoidCallback";
    explicit VoidCallbackWrapperBase(std::string interfaceName = DefaultInterface) : CallbackWrapperBase(std::move(interfaceName)) {}
    virtual void onComplete() = 0;

protected:
    Jni::JavaObject MakeProxy() override;
};

class BooleanCallbackWrapperBase : public CallbackWrapperBase {
public:
    static constexpr const char* DefaultInterface = "org.kiln.foundation.callbacks.HostBooleanCallback";
    explicit BooleanCallbackWrapperBase(std::string interfaceName = DefaultInterface) : CallbackWrapperBase(std::move(interfaceName)) {}
    virtual void onComplete(bool value) = 0;

protected:
    Jni::JavaObject MakeProxy() override;
};

class Int32CallbackWrapperBase : public CallbackWrapperBase {
public:
    static constexpr const char* DefaultInterface = "org.kiln.foundation.callbacks.HostInt32Callback";
    explicit Int32CallbackWrapperBase(std::string interfaceName = DefaultInterface) : CallbackWrapperBase(std::move(interfaceName)) {}
    virtual void onComplete(std::int32_t value) = 0;

protected:
    Jni::JavaObject MakeProxy() override;
};

class StringCallbackWrapperBase : public CallbackWrapperBase {
public:
    static constexpr const char* DefaultInterface = "org.kiln.foundation.callbacks.HostStringCallback";
    explicit StringCallbackWrapperBase(std::string interfaceName = DefaultInterface) : CallbackWrapperBase(std::move(interfaceName)) {}
    // A null text from Java arrives as "".
    virtual void onComplete(const std::string& value) = 0;

protected:
    Jni::JavaObject MakeProxy() override;
};

class VoidCallbackWrapper final : public VoidCallbackWrapperBase {
public:
    explicit VoidCallbackWrapper(std::function<void()> callback) : callback_(std::move(callback)) {}
    VoidCallbackWrapper(std::string interfaceName, std::function<void()> callback)
        : VoidCallbackWrapperBase(std::move(interfaceName)), callback_(std::move(callback)) {}
    void onComplete() override {
        if (callback_) callback_();
    }

private:
    std::function<void()> callback_;
};

// A concrete wrapper of a value kind: holds one application callback and calls it with the value.
template <class Base, class V>
class ValueCallbackWrapper final : public Base {
public:
    explicit ValueCallbackWrapper(std::function<void(V)> callback) : callback_(std::move(callback)) {}
    ValueCallbackWrapper(std::string interfaceName, std::function<void(V)> callback)
        : Base(std::move(interfaceName)), callback_(std::move(callback)) {}
    void onComplete(std::conditional_t<std::is_same_v<V, std::string>, const std::string&, V> value) override {
        if (callback_) callback_(value);
    }

private:
    std::function<void(V)> callback_;
};

using BooleanCallbackWrapper = ValueCallbackWrapper<BooleanCallbackWrapperBase, bool>;
using Int32CallbackWrapper = ValueCallbackWrapper<Int32CallbackWrapperBase, std::int32_t>;
using StringCallbackWrapper = ValueCallbackWrapper<StringCallbackWrapperBase, std::string>;

// Decodes the JSON text (through the outside-JSON limits: depth 64, size cap) into a T with
// nlohmann::json's from_json, then calls the callback. A text that does not decode fails in the Java
// caller as an exception naming the JSON error; the callback is not called.
template <class T>
class JsonCallbackWrapper final : public StringCallbackWrapperBase {
public:
    static constexpr const char* DefaultJsonInterface = "org.kiln.foundation.callbacks.HostJsonCallback";
    explicit JsonCallbackWrapper(std::function<void(T)> callback)
        : StringCallbackWrapperBase(DefaultJsonInterface), callback_(std::move(callback)) {}
    void onComplete(const std::string& json) override {
        T value = loom::ParseOutsideJsonOrThrow(json).template get<T>();
        if (callback_) callback_(std::move(value));
    }

private:
    std::function<void(T)> callback_;
};

}  // namespace Modules::Kiln::InteropServices::AndroidJni

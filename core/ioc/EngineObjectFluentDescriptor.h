#pragma once

#include "core/helpers/CustomDebug.h"
#include "core/ioc/ServiceFluentDescriptor.h"

#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace Modules::General::Ioc {

namespace detail {

// Scene objects and components come from the engine's object templates: the path names the template.
template <class T>
inline constexpr bool kFromTemplates = std::is_same_v<T, loom::SceneObject> || std::is_base_of_v<loom::Component, T>;

// What an object made from a template carries in its (non-owning) pointer: the object's life token,
// so a destroyed one is told apart, and the template, so a copy is made from it again.
struct TemplateObjectRef {
    std::shared_ptr<loom::LifeToken> token;
    std::string templateName;
    void operator()(const void*) const {}
};

template <class T>
std::shared_ptr<T> LoadFromTemplate(std::string_view name) {
    loom::SceneObject* root = loom::Templates::Instantiate(name);
    if (!root) return nullptr;
    T* object = nullptr;
    if constexpr (std::is_same_v<T, loom::SceneObject>) object = root;
    else object = root->GetComponent<T>();
    if (!object) {
        loom::Destroy(root);
        return nullptr;
    }
    return std::shared_ptr<T>(object, TemplateObjectRef{object->Token(), std::string(name)});
}

}  // namespace detail

// How engine objects of class T are loaded from a resource path, copied, and told apart from
// destroyed ones. Unless a test (or a layer above) sets other hooks, scene objects and components load
// from the engine's object templates (a copy is a new instance of the same template, an object reads
// as gone once destroyed); any other class loads nothing.
template <class T>
class EngineObjectLoader {
public:
    using Load = std::function<std::shared_ptr<T>(std::string_view path)>;
    using Copy = std::function<std::shared_ptr<T>(const std::shared_ptr<T>& original)>;
    using IsAlive = std::function<bool(const std::shared_ptr<T>& object)>;

    static void Set(Load load, Copy copy = nullptr, IsAlive isAlive = nullptr) {
        std::lock_guard lock(Mutex());
        Hooks() = {std::move(load), std::move(copy), std::move(isAlive)};
    }
    static std::shared_ptr<T> LoadResource(std::string_view path) {
        auto hooks = Get();
        if (hooks.load) return hooks.load(path);
        if constexpr (detail::kFromTemplates<T>) return detail::LoadFromTemplate<T>(path);
        else return nullptr;
    }
    // A fresh copy of the object; copying an empty object gives empty.
    static std::shared_ptr<T> Instantiate(const std::shared_ptr<T>& original) {
        if (!original) return nullptr;
        auto hooks = Get();
        if (hooks.copy) return hooks.copy(original);
        if (const auto* ref = std::get_deleter<detail::TemplateObjectRef>(original)) {
            if constexpr (detail::kFromTemplates<T>) return detail::LoadFromTemplate<T>(ref->templateName);
        }
        if constexpr (detail::kFromTemplates<T>) return original;
        else if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) return std::make_shared<T>(*original);
        else return original;
    }
    static bool Alive(const std::shared_ptr<T>& object) {
        if (!object) return false;
        auto hooks = Get();
        if (hooks.isAlive) return hooks.isAlive(object);
        if (const auto* ref = std::get_deleter<detail::TemplateObjectRef>(object)) return ref->token && ref->token->alive;
        return true;
    }

private:
    struct HookSet {
        Load load;
        Copy copy;
        IsAlive isAlive;
    };
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static HookSet& Hooks() {
        static HookSet h;
        return h;
    }
    static HookSet Get() {
        std::lock_guard lock(Mutex());
        return Hooks();
    }
};

// A registration of an engine object: loaded from a resource path on first need (or given), then
// copied for each new instance unless told to hand out the object itself.
template <class T>
class EngineObjectFluentDescriptor final : public FluentGeneral<EngineObjectFluentDescriptor<T>> {
    // The factory's state lives apart from the descriptor, so the registration outlives it.
    struct Source {
        std::mutex mutex;
        std::string path;
        std::shared_ptr<T> reference;
        bool shouldKeepReference = false;
        bool shouldInstantiate = true;

        Object CreateInstance(IServiceProvider&) {
            std::shared_ptr<T> original;
            bool instantiate;
            {
                std::lock_guard lock(mutex);
                original = reference;
                instantiate = shouldInstantiate;
                if (!EngineObjectLoader<T>::Alive(original)) {
                    original = EngineObjectLoader<T>::LoadResource(path);
                    if (!original) CustomDebug::LogWarning("No engine object resource at '" + path + "'");
                    if (shouldKeepReference) reference = original;
                }
            }
            return ObjectOf(instantiate ? EngineObjectLoader<T>::Instantiate(original) : original);
        }
    };

public:
    explicit EngineObjectFluentDescriptor(IServiceContainer& container)
        : FluentGeneral<EngineObjectFluentDescriptor<T>>(container), source_(std::make_shared<Source>()) {
        this->implementationFactory_ = ServiceFactory(source_, &Source::CreateInstance);
    }

    EngineObjectFluentDescriptor& SetPathToResource(std::string path) {
        std::lock_guard lock(source_->mutex);
        source_->path = std::move(path);
        return *this;
    }
    EngineObjectFluentDescriptor& SetReferenceToResource(std::shared_ptr<T> reference) {
        std::lock_guard lock(source_->mutex);
        source_->reference = std::move(reference);
        return *this;
    }
    EngineObjectFluentDescriptor& SetKeepReferenceToResource(bool keep) {
        std::lock_guard lock(source_->mutex);
        source_->shouldKeepReference = keep;
        return *this;
    }
    EngineObjectFluentDescriptor& SetInstantiateOnDemand(bool instantiate) {
        std::lock_guard lock(source_->mutex);
        source_->shouldInstantiate = instantiate;
        return *this;
    }
    // Registers the instance given to SetImplementationInstance unchanged (drops the factory).
    EngineObjectFluentDescriptor& SetUseInstance() {
        this->implementationFactory_ = ServiceFactory();
        return *this;
    }
    EngineObjectFluentDescriptor& SetImplementationInstance(const std::shared_ptr<T>& instance) {
        this->implementationInstance_ = ObjectOf(instance);
        return *this;
    }
    void Build() override {
        if (!this->implementationType_) this->implementationType_ = &TypeOf<T>();
    }

private:
    std::shared_ptr<Source> source_;
};

template <class T>
EngineObjectFluentDescriptor<T> CreateEngineService(IServiceContainer& container) {
    return EngineObjectFluentDescriptor<T>(container);
}

}  // namespace Modules::General::Ioc

#pragma once

#include "platform/kiln/apphost/AppHostLayer.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Modules::Kiln::Hosting {

class IAppLifecycleHandler {
public:
    virtual ~IAppLifecycleHandler() = default;
    virtual void OnAppLaunch() = 0;
    virtual void OnAppResume() = 0;
    virtual void OnAppPause() = 0;
    virtual void OnAppQuit() = 0;
};

class IAppLifecycleHandlerDescriptor {
public:
    virtual ~IAppLifecycleHandlerDescriptor() = default;
    virtual std::shared_ptr<IAppLifecycleHandler> Handler() const = 0;
    virtual AppHostLayer Layer() const = 0;
    virtual std::int32_t Order() const = 0;
};

class AppLifecycleHandlerDescriptor final : public IAppLifecycleHandlerDescriptor {
public:
    AppLifecycleHandlerDescriptor(std::shared_ptr<IAppLifecycleHandler> handler, AppHostLayer layer, std::int32_t order)
        : handler_(std::move(handler)), layer_(layer), order_(order) {}
    std::shared_ptr<IAppLifecycleHandler> Handler() const override { return handler_; }
    AppHostLayer Layer() const override { return layer_; }
    std::int32_t Order() const override { return order_; }

private:
    std::shared_ptr<IAppLifecycleHandler> handler_;
    AppHostLayer layer_;
    std::int32_t order_;
};

// Higher layer first; within a layer, the smaller order first.
struct AppLifecycleHandlerDescriptorComparer {
    static int Compare(const IAppLifecycleHandlerDescriptor& x, const IAppLifecycleHandlerDescriptor& y);
};

using DescriptorPtr = std::shared_ptr<IAppLifecycleHandlerDescriptor>;

class IAppLifecycleDispatcher {
public:
    virtual ~IAppLifecycleDispatcher() = default;
    virtual std::size_t Count() const = 0;
    virtual void Add(DescriptorPtr descriptor) = 0;
    virtual void Remove(const DescriptorPtr& descriptor) = 0;
    virtual void Remove(const std::shared_ptr<IAppLifecycleHandler>& handler) = 0;
    virtual bool Contains(const DescriptorPtr& descriptor) const = 0;
    virtual bool Contains(const std::shared_ptr<IAppLifecycleHandler>& handler) const = 0;
    virtual DescriptorPtr TryGetDescriptor(const std::shared_ptr<IAppLifecycleHandler>& handler) const = 0;
};

// The ordered handlers of the application's launch, resume, pause and quit. Walks go forward for
// launch and resume and backward for pause and quit; handlers added or removed during a walk take
// effect when it ends. A walk always ends, also when a handler fails: the failure then goes on to the
// caller after the waiting changes were applied.
class AppLifecycleDispatcher final : public IAppLifecycleDispatcher {
public:
    using Action = std::function<void(IAppLifecycleHandler&)>;

    std::size_t Count() const override { return descriptors.size(); }
    void Add(DescriptorPtr descriptor) override;
    void Remove(const DescriptorPtr& descriptor) override;
    void Remove(const std::shared_ptr<IAppLifecycleHandler>& handler) override;
    bool Contains(const DescriptorPtr& descriptor) const override;
    bool Contains(const std::shared_ptr<IAppLifecycleHandler>& handler) const override;
    DescriptorPtr TryGetDescriptor(const std::shared_ptr<IAppLifecycleHandler>& handler) const override;

    void EnumerateForward(const Action& action);
    void EnumerateBackward(const Action& action);
    // Goes on past failing handlers, appending each failure to `failures`.
    void EnumerateBackwardSafely(const Action& action, std::vector<std::exception_ptr>& failures);

    bool IsInProgress() const { return isInProgress; }

private:
    void Begin();
    void End();
    void AddNow(DescriptorPtr descriptor);
    void RemoveNow(const DescriptorPtr& descriptor);

    std::vector<DescriptorPtr> descriptors;
    std::vector<DescriptorPtr> descriptorsToAdd;
    std::vector<DescriptorPtr> descriptorsToRemove;
    bool isSorted = true;
    bool isInProgress = false;
};

namespace AppLifecycleDispatcherExtensions {
DescriptorPtr Add(IAppLifecycleDispatcher& dispatcher, std::shared_ptr<IAppLifecycleHandler> handler,
                  AppHostLayer layer = AppHostLayer::Application, std::int32_t order = 0);
DescriptorPtr Add(IAppLifecycleDispatcher& dispatcher, std::shared_ptr<IAppLifecycleHandler> handler, std::int32_t order);
}  // namespace AppLifecycleDispatcherExtensions

}  // namespace Modules::Kiln::Hosting

/*
 * Puts the container's public interface in front of a ServiceProviderEngine: the constructor
 * settles the options and creates the engine, and every registration, lookup, scope and disposal
 * call is then handed to it unchanged.
 */
#include "core/ioc/ServiceContainer.h"

#include "core/ioc/ServiceProviderEngine.h"
#include "core/system/Exceptions.h"

namespace Modules::General::Ioc {

namespace {
// Runs before the engine is created, so an unsupported mode throws without one being made; null is
// replaced first because the mode is read through the pointer.
std::shared_ptr<ServiceContainerOptions> Checked(std::shared_ptr<ServiceContainerOptions> options) {
    if (!options) options = ServiceContainerOptions::Default();
    if (options->Mode() != ServiceContainerMode::RuntimeMultiThread) throw NotSupportedException("Mode");
    return options;
}
}  // namespace

const std::shared_ptr<ServiceContainerOptions>& ServiceContainerOptions::Default() {
    // Containers built with null options get this same object, so a setter called on it also
    // changes the defaults of later ones.
    static const std::shared_ptr<ServiceContainerOptions> options = std::make_shared<ServiceContainerOptions>();
    return options;
}

ServiceContainer::ServiceContainer(std::shared_ptr<ServiceContainerOptions> options)
    : engine(ServiceProviderEngine::Create(Checked(std::move(options)))) {}

ServiceContainer::~ServiceContainer() = default;

int ServiceContainer::Count() const { return engine->Count(); }
void ServiceContainer::AddService(const IServiceDescriptor& descriptor) { engine->AddService(descriptor); }
bool ServiceContainer::RemoveService(const IServiceDescriptor& descriptor) { return engine->RemoveService(descriptor); }
Object ServiceContainer::GetService(const Type& serviceType) { return engine->GetService(serviceType); }
Object ServiceContainer::GetServiceAs(const Type& serviceType) { return engine->GetServiceAs(serviceType); }
std::shared_ptr<IServiceScope> ServiceContainer::CreateScope() { return engine->CreateScope(); }
void ServiceContainer::Dispose() { engine->Dispose(); }

}  // namespace Modules::General::Ioc

#pragma once

#include "core/system/Type.h"

#include <string>
#include <unordered_map>

namespace Modules::General::Ioc {

// The implementation types whose constructor call sites are being built in one build (cycle detection).
class CallSiteChain {
public:
    // InvalidOperationException with the circular-dependency message when the type is already in the chain.
    void Add(const Type& type);
    bool Remove(const Type& type);
    std::string CreateCircularDependencyExceptionMessage(const Type& type) const;
    void AppendResolutionPath(std::string& builder, const Type& currentlyResolving) const;

private:
    int order = 0;
    std::unordered_map<const Type*, int> services;
};

}  // namespace Modules::General::Ioc

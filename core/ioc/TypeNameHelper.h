#pragma once

#include "core/system/Object.h"

#include <map>
#include <string>

namespace Modules::General::Ioc {

// Type names as the container's messages write them.
struct TypeNameHelper {
    struct DisplayNameOptions {
        const bool FullName;
        const bool IncludeGenericParameterNames;
    };

    // Built-in types and their short names ("int", "string", "object", ...).
    static const std::map<const Type*, std::string>& BuiltInTypeNames();

    static std::string GetTypeDisplayName(const Type& type, bool fullName = true,
                                          bool includeGenericParameterNames = false) {
        return type.DisplayName(fullName, includeGenericParameterNames);
    }
    // Empty text for an empty object, else its type's display name without parameter names.
    static std::string GetTypeDisplayName(const Object& item, bool fullName = true) {
        return item ? item.type->DisplayName(fullName, false) : std::string();
    }
    template <class T>
    static std::string GetTypeDisplayName() {
        return TypeOf<T>().DisplayName(true, false);
    }
};

}  // namespace Modules::General::Ioc

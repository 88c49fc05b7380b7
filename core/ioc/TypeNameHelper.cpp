/*
 * Builds the table of built-in type names on the first call and returns that same table
 * afterwards. The function-local static is initialized once even when several threads arrive
 * together. Keys are Type addresses, so a lookup goes by identity, not by name.
 */
#include "core/ioc/TypeNameHelper.h"

namespace Modules::General::Ioc {

const std::map<const Type*, std::string>& TypeNameHelper::BuiltInTypeNames() {
    static const std::map<const Type*, std::string> names = [] {
        std::map<const Type*, std::string> m;
        for (const Type* t : {&TypeOf<void>(), &TypeOf<bool>(), &TypeOf<unsigned char>(), &TypeOf<char16_t>(),
                              &TypeOf<Decimal>(), &TypeOf<double>(), &TypeOf<float>(), &TypeOf<int>(),
                              &TypeOf<long long>(), &TypeOf<AnyObject>(), &TypeOf<signed char>(), &TypeOf<short>(),
                              &TypeOf<std::string>(), &TypeOf<unsigned int>(), &TypeOf<unsigned long long>(),
                              &TypeOf<unsigned short>()})
            m.emplace(t, t->ShortName());
        return m;
    }();
    return names;
}

}  // namespace Modules::General::Ioc

#pragma once

namespace Modules::General::Abstraction::Privacy {

// Marks a back-end class that offers the static consent operations the consent service reaches by
// class name. Attached to the class's type record: MODULES_TYPE(Foo, "Ns.Foo", .Attribute(ConsentApiClassAttribute{})).
struct ConsentApiClassAttribute {};

}  // namespace Modules::General::Abstraction::Privacy

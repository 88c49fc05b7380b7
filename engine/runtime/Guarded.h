#pragma once

#include "engine/runtime/Component.h"
#include "engine/os/Log.h"

#include <exception>
#include <string>

namespace loom::detail {

// Runs one engine callback of a component; an exception it throws is logged and goes no further, so
// one faulty component does not stop the frame.
template <class Fn>
void Guarded(const Component& c, const char* phase, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + phase + " of '" + c.Name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + phase + " of '" + c.Name() + "'");
    }
}

}  // namespace loom::detail

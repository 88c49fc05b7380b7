/*
 * Records raw return addresses when an assertion exception is constructed and turns them into text
 * when the trace is first asked for. Each address is resolved to a function start and a name, and
 * the frame is dropped if that start is in a process-wide, mutex-guarded set. The text is kept
 * after the first request, so a function has to be hidden before then to be missing from it.
 */
#include "core/helpers/AssertionException.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include <fmt/format.h>

namespace Modules::General {

namespace {

struct HiddenSet {
    std::mutex mutex;
    std::set<const void*> functions;
};

HiddenSet& Hidden() {
    static HiddenSet set;
    return set;
}

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. A name it
    // cannot demangle gives a non-zero status and comes back unchanged.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

}  // namespace

// With a skip of 1 the copy starts at index 2 of the captured buffer, past CaptureFrames and this
// constructor.
AssertionException::AssertionException(std::string message)
    : Exception(std::move(message)), frames_(ExceptionExtensions::CaptureFrames(1)) {}

const std::string& AssertionException::StackTrace() const {
    if (!stacktrace_) stacktrace_ = ExceptionExtensions::GetStackTraceWithoutHiddenMethods(*this);
    return *stacktrace_;
}

void ExceptionExtensions::HideFromStackTrace(const void* function) {
    HiddenSet& hidden = Hidden();
    std::lock_guard lock(hidden.mutex);
    hidden.functions.insert(function);
}

bool ExceptionExtensions::IsHidden(const void* function) {
    if (function == nullptr) return false;
    HiddenSet& hidden = Hidden();
    std::lock_guard lock(hidden.mutex);
    return hidden.functions.count(function) != 0;
}

std::vector<void*> ExceptionExtensions::CaptureFrames(int skip) {
    void* buffer[128];
    const int count = ::backtrace(buffer, 128);
    std::vector<void*> frames;
    // The first frame is this function itself.
    for (int i = 1 + skip; i < count; ++i) frames.push_back(buffer[i]);
    return frames;
}

ExceptionExtensions::FrameSymbol ExceptionExtensions::Resolve(void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) != 0 && info.dli_sname != nullptr) {
        // The symbol's start address is returned rather than the frame's own, because a frame
        // points into the middle of a function and would not match the pointer that was registered
        // as hidden.
        return {info.dli_saddr, Demangle(info.dli_sname)};
    }
    if (info.dli_fname != nullptr && info.dli_fbase != nullptr) {
        // The offset does not depend on where the image was loaded: base 0x7000 and address 0x7a10
        // give "+0xa10".
        const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        return {nullptr, fmt::format("{}+0x{:x}", info.dli_fname, offset)};
    }
    return {nullptr, fmt::format("0x{:x}", reinterpret_cast<std::uintptr_t>(address))};
}

std::string ExceptionExtensions::GetStackTraceWithoutHiddenMethods(const AssertionException& exception) {
    return GetStackTraceWithoutHiddenMethods(exception.Frames());
}

std::string ExceptionExtensions::GetStackTraceWithoutHiddenMethods(std::span<void* const> frames, const Resolver& resolver) {
    std::string trace;
    for (void* frame : frames) {
        const FrameSymbol symbol = resolver ? resolver(frame) : Resolve(frame);
        if (IsHidden(symbol.function)) continue;
        trace += "   at " + symbol.text + "\n";
    }
    return trace;
}

}  // namespace Modules::General

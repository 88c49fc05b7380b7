#pragma once

// An assertion failure whose stack trace leaves out the frames of functions marked as hidden from
// debugging (assertion helpers mark themselves, so the trace starts at the caller).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/system/Exceptions.h"

namespace Modules::General {

class AssertionException : public Exception {
public:
    explicit AssertionException(std::string message);

    // The call stack where the exception was made, innermost first.
    const std::vector<void*>& Frames() const { return frames_; }
    // ExceptionExtensions::GetStackTraceWithoutHiddenMethods of this exception, computed on first request.
    const std::string& StackTrace() const;

private:
    std::vector<void*> frames_;
    mutable std::optional<std::string> stacktrace_;
};

struct ExceptionExtensions {
    // What is known of one frame: the start of its function (null when unknown) and its text.
    struct FrameSymbol {
        const void* function = nullptr;
        std::string text;
    };
    using Resolver = std::function<FrameSymbol(void* address)>;

    // Marks a function as hidden from stack traces.
    static void HideFromStackTrace(const void* function);
    template <class R, class... A>
    static void HideFromStackTrace(R (*function)(A...)) {
        HideFromStackTrace(reinterpret_cast<const void*>(function));
    }
    static bool IsHidden(const void* function);

    // The frames in order without those of hidden functions, each as "   at <function>" and a line feed.
    // Frames are named from the program's symbol table where it has them (the address otherwise).
    static std::string GetStackTraceWithoutHiddenMethods(const AssertionException& exception);
    static std::string GetStackTraceWithoutHiddenMethods(std::span<void* const> frames, const Resolver& resolver = {});

    // The default resolver.
    static FrameSymbol Resolve(void* address);
    // The current call stack, innermost first, leaving out `skip` frames above the caller.
    static std::vector<void*> CaptureFrames(int skip = 0);
};

}  // namespace Modules::General

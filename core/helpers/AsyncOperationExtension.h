#pragma once

#include "engine/runtime/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace Modules::General {

// Waits run as per-frame routines on the shared persistent component (SharedBehaviour, made on first
// use). Each check happens at once inside StartRoutine and then once per frame; the finish callback
// (may be empty) runs once when the wait ends, so an operation already done calls back before
// StartRoutine returns. The handle is empty, and nothing recorded, when no routine could be started.
class AsyncOperationExtension {
public:
    AsyncOperationExtension() = delete;

    using FinishCallback = std::function<void()>;

    // Advances a step sequence by one step per frame while `moveNext` answers true (a step was made).
    static loom::RoutineRef StartRoutine(std::function<bool()> moveNext, FinishCallback callback);

    // Waits for an engine operation or a download: anything with IsDone() (a text request, a scene
    // load, a streaming request).
    template <class Operation>
        requires requires(const Operation& op) { { op.IsDone() } -> std::convertible_to<bool>; }
    static loom::RoutineRef StartRoutine(std::shared_ptr<Operation> operation, FinishCallback callback) {
        return StartWait([operation] { return !operation || operation->IsDone(); }, std::move(callback));
    }

    // Stops a routine started here; other handles are ignored.
    static void StopRoutine(loom::RoutineRef routine);

    static const std::vector<loom::RoutineRef>& AllRoutines() { return allRoutines; }
    // Test hook: forgets the routines (their host dies with its engine).
    static void ResetForTesting() { allRoutines.clear(); }

private:
    static loom::RoutineRef StartWait(std::function<bool()> isDone, FinishCallback callback);

    static inline std::vector<loom::RoutineRef> allRoutines;
};

}  // namespace Modules::General

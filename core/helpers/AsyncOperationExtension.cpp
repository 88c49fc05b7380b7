/*
 * Runs waits as coroutines on a shared host component and remembers the handles it was given. Both
 * kinds of wait go through Run, which records a handle only if the host returned a usable one, and
 * StopRoutine accepts only recorded handles.
 */
#include "core/helpers/AsyncOperationExtension.h"

#include "core/helpers/SharedBehaviour.h"
#include "engine/runtime/Routine.h"

#include <algorithm>

namespace Modules::General {

namespace {

// Parameters are taken by value so that they live in the coroutine frame; references would dangle
// once the starting call returned.
loom::Routine StepRoutine(std::function<bool()> moveNext, AsyncOperationExtension::FinishCallback callback) {
    while (moveNext()) co_await loom::NextFrame{};
    if (callback) callback();
}

loom::Routine WaitRoutine(std::function<bool()> isDone, AsyncOperationExtension::FinishCallback callback) {
    while (!isDone()) co_await loom::NextFrame{};
    if (callback) callback();
}

loom::RoutineRef Run(loom::Routine routine, std::vector<loom::RoutineRef>& all) {
    SharedBehaviour* host = SharedBehaviour::Instance();
    if (!host) return {};
    const loom::RoutineRef ref = host->StartRoutine(std::move(routine));
    if (ref) all.push_back(ref);
    return ref;
}

}  // namespace

loom::RoutineRef AsyncOperationExtension::StartRoutine(std::function<bool()> moveNext, FinishCallback callback) {
    return Run(StepRoutine(std::move(moveNext), std::move(callback)), allRoutines);
}

loom::RoutineRef AsyncOperationExtension::StartWait(std::function<bool()> isDone, FinishCallback callback) {
    return Run(WaitRoutine(std::move(isDone), std::move(callback)), allRoutines);
}

void AsyncOperationExtension::StopRoutine(loom::RoutineRef routine) {
    if (!routine) return;
    auto it = std::find(allRoutines.begin(), allRoutines.end(), routine);
    if (it == allRoutines.end()) return;
    allRoutines.erase(it);
    // InstanceIfExist is used so that stopping does not create a host just to stop nothing on it.
    if (SharedBehaviour* host = SharedBehaviour::InstanceIfExist()) host->StopRoutine(routine);
}

}  // namespace Modules::General

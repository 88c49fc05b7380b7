/*
 * Forwards application state, events and the quit request to whichever engine is current at the
 * moment of the call. The event references belong to that engine, and a call made while none
 * exists creates the process-wide one.
 */
#include "engine/runtime/Application.h"

#include "engine/runtime/Engine.h"

namespace loom {

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::IsPaused() { return Engine::Current().IsPaused(); }
bool Application::IsFocused() { return Engine::Current().IsFocused(); }
bool Application::IsHeadless() { return Engine::Current().Headless(); }
int Application::TargetFrameRate() { return Engine::Current().TargetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
Event<bool>& Application::PauseChanged() { return Engine::Current().PauseChanged(); }
Event<bool>& Application::FocusChanged() { return Engine::Current().FocusChanged(); }
Event<>& Application::Quitting() { return Engine::Current().Quitting(); }

}  // namespace loom

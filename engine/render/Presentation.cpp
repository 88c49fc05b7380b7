#include "engine/render/Presentation.h"

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"


namespace loom {

Presentation* Presentation::Find(Engine& engine) { return engine.FindExtension<Presentation>(); }

Presentation& Presentation::Install(Engine& engine) {
    if (Presentation* p = Find(engine)) return *p;
    // The systems are the engine's own state: made once per engine, destroyed with it, so an engine
    // made later (even at the same address) never sees another engine's tweens or pointer state.
    Presentation* p = &engine.Extension<Presentation>();
    engine.AddFrameHook(FramePhase::EarlyUpdate, [p] {
        p->events_.Process();
        p->physics_.Step();
    });
    engine.AddFrameHook(FramePhase::Update, [] {
        TweenManager::Shared().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        Audio::Shared().Update(Time::UnscaledDeltaTime());
    });
    engine.AddFrameHook(FramePhase::PreRender, [p] { p->PrepareFrame(); });
    engine.Quitting().Add([p] {
        // Tweens and pointer state die with the engine that ran them.
        TweenManager::Shared().KillAll();
        p->events_.Reset();
    });
    return *p;
}

Presentation* Presentation::EnsureInstalled() {
    if (!Engine::HasCurrent()) return nullptr;
    return &Install(Engine::Current());
}

void Presentation::PrepareFrame() {
    for (Canvas* c : SceneObject::FindComponents<Canvas>())
        if (c->Enabled()) c->Refresh();
    LayoutRebuilder::RebuildAll();
}

}  // namespace loom

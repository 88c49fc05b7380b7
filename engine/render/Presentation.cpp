#include "engine/render/Presentation.h"

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

#include <map>
#include <memory>

namespace loom {
namespace {
std::map<Engine*, std::unique_ptr<Presentation>>& Installed() {
    static std::map<Engine*, std::unique_ptr<Presentation>> installed;
    return installed;
}
}  // namespace

Presentation* Presentation::Find(Engine& engine) {
    auto it = Installed().find(&engine);
    return it == Installed().end() ? nullptr : it->second.get();
}

Presentation& Presentation::Install(Engine& engine) {
    if (Presentation* p = Find(engine)) return *p;
    auto owned = std::make_unique<Presentation>();
    Presentation* p = owned.get();
    Installed()[&engine] = std::move(owned);
    Engine* e = &engine;
    engine.AddFrameHook(FramePhase::EarlyUpdate, [p] {
        p->events_.Process();
        p->physics_.Step();
    });
    engine.AddFrameHook(FramePhase::Update, [] {
        TweenManager::Shared().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        Audio::Shared().Update(Time::UnscaledDeltaTime());
    });
    engine.AddFrameHook(FramePhase::PreRender, [p] { p->PrepareFrame(); });
    engine.Quitting().Add([e] {
        // Tweens and pointer state die with the engine that ran them.
        TweenManager::Shared().KillAll();
        Installed().erase(e);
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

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
std::map<Engine*, std::shared_ptr<Presentation>>& Installed() {
    static std::map<Engine*, std::shared_ptr<Presentation>> installed;
    return installed;
}
}  // namespace

Presentation* Presentation::Find(Engine& engine) {
    auto it = Installed().find(&engine);
    if (it == Installed().end()) return nullptr;
    Presentation* p = it->second.get();
    if (p->quit_ && Engine::HasCurrent() && &Engine::Current() == &engine) {
        // After its quit an engine runs on with the same systems; a frame count that went back (or a
        // fresh count after a run that never framed) means another engine now lives at this address.
        std::int64_t frames = Time::FrameCount();
        if (frames < p->lastFrame_ || (frames == 0 && p->lastFrame_ == 0)) {
            Installed().erase(it);
            return nullptr;
        }
    }
    return p;
}

Presentation& Presentation::Install(Engine& engine) {
    if (Presentation* p = Find(engine)) return *p;
    auto shared = std::make_shared<Presentation>();
    Installed()[&engine] = shared;
    // The hooks keep the systems alive as long as the engine keeps its hooks.
    engine.AddFrameHook(FramePhase::EarlyUpdate, [shared] {
        shared->lastFrame_ = Time::FrameCount();
        shared->events_.Process();
        shared->physics_.Step();
    });
    engine.AddFrameHook(FramePhase::Update, [] {
        TweenManager::Shared().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        Audio::Shared().Update(Time::UnscaledDeltaTime());
    });
    engine.AddFrameHook(FramePhase::PreRender, [shared] { shared->PrepareFrame(); });
    std::weak_ptr<Presentation> weak = shared;
    engine.Quitting().Add([weak] {
        // Tweens and pointer state die with the engine that ran them.
        TweenManager::Shared().KillAll();
        if (auto p = weak.lock()) {
            p->quit_ = true;
            p->events_.Reset();
        }
    });
    return *shared;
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

#pragma once

#include <functional>
#include <optional>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/content/TvConstants.h"

namespace loom {
class SceneObject;
}
class StatePersister;

// Takes the whole game to the state object's current language after the settings changed it. The
// screens' texts are made in the language of their scene, so the scene shown is made again: under
// the scene switcher's cover the word and crossword databases load the new language, and only once
// both hold it is the scene (the start scene, or the play scene with the level of the new language)
// loaded again, so no grid of one language ever shows beside letters of another.
//
// When either database cannot load the new language (a damaged or missing asset), the previous
// language comes back, the cover lifts over the scene as it was and the player reads a message;
// nothing stored is lost. A second switch while one runs takes over, keeping the language to go
// back to. Lives on the state object (it outlives the scenes it reloads). Main thread only.
class LanguageSwitch : public loom::Component {
public:
    using Languages = TvConstants::Languages;
    using Callback = std::function<void()>;

    static constexpr float kHideTime = 0.5f;
    static constexpr float kShowTime = 0.5f;
    static constexpr const char* kMessageTerm = "UI/LanguageUnavailable";

    // The switch of the state object's owner (made there on first use).
    static LanguageSwitch* For(StatePersister& sp);

    // Starts the switch from `previous` to the current language. `messageParent` takes the message
    // of a failed switch; `onSwitched` runs once the content of the new language is in place, before
    // the scene is made again (not at all when the switch failed).
    void Run(Languages previous, loom::SceneObject* messageParent, Callback onSwitched);

    bool Running() const { return IsRoutineRunning(routine_); }
    // How the last switch ended: true switched, false went back; nothing while none ended.
    std::optional<bool> LastResult() const { return lastResult_; }

private:
    loom::Routine Switch(Languages previous, Callback onSwitched);
    bool ContentSettled(Languages language) const;
    bool ContentHolds(Languages language) const;
    void ShowMessage();

    loom::Handle<StatePersister> _sp;
    loom::Handle<loom::SceneObject> messageParent_;
    loom::RoutineRef routine_;
    std::optional<Languages> previous_;
    std::optional<bool> lastResult_;
};

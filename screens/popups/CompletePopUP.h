#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class SceneObject;
class Text;
}  // namespace loom

// The localisation parameters of a group of texts: each text shows the translation of its term with
// the group's "{[NAME]}" parameters filled in; Localize writes them all again.
struct LocalizeParams {
    struct Entry {
        loom::Handle<loom::Text> text;
        std::string term;
        bool upperCase = false;
    };
    std::vector<Entry> texts;
    std::map<std::string, std::string> parameters;

    void SetParameterValue(const std::string& name, const std::string& value) { parameters[name] = value; }
    void Localize() const;
};

// A level-complete popup: "Level N" with the share reward on offer. When shown it fills the
// parameter "LVLNUM" of its texts with the current level.
class CompletePopUP : public loom::Component {
public:
    LocalizeParams lpManager;
    loom::Handle<loom::Text> shareCoinsText;

    static CompletePopUP* Create(loom::SceneObject* parent);

protected:
    void Start() override;
    void OnEnable() override;
};

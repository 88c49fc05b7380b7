#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"

class BoneController;

// The selected letters shown above the circle.
class CharsStackViewController : public loom::Component {
public:
    void UpdateWithBones(const std::vector<BoneController*>& bones);
    void Hide();

    const std::string& Text() const { return text_; }
    bool Shown() const { return shown_; }

private:
    std::string text_;
    bool shown_ = false;
};

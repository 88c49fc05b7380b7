#include "game/views/CharsStackViewController.h"

#include "game/content/WordText.h"
#include "game/views/BoneController.h"

void CharsStackViewController::UpdateWithBones(const std::vector<BoneController*>& bones) {
    text_.clear();
    for (const BoneController* bone : bones)
        if (bone) WordText::AppendUtf8(text_, bone->Character());
    shown_ = !text_.empty();
}

void CharsStackViewController::Hide() { shown_ = false; }

#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

// Holder of the button sound hook, kept across scene loads.
class UIButtonManager : public loom::Component {
public:
    enum class ButtonSoundType : std::int32_t { None = 0, BtnNormal = 1, BtnBig = 2, BtnSpecial = 3 };

    static inline loom::Handle<UIButtonManager> instance;

    // The buttons' sounds are played by their screens; this hook does nothing.
    void PlaySound(ButtonSoundType) {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

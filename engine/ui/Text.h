#pragma once

// An interface text in the product font: size in canvas units, colour, alignment, wrapping, line
// spacing, bold, an outline, shrink-to-fit, preferred size for layouts, and clickable link regions
// written as <link="id">text</link>. A material may recolour it: "_FaceColor", "_OutlineColor",
// "_OutlineWidth" (a shared "inverse" material, say, swaps the look of many texts at once).

#include "engine/render/TextBlock.h"
#include "engine/runtime/Event.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace loom {

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float w) { outlineWidth_ = w; }
    Color OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color c) { outlineColor_ = c; }
    // Shrinks the font (not below minSize) until the text fits its rectangle.
    void SetAutoSize(bool on, float minSize = 12) { autoSize_ = on; minSize_ = minSize; }

    // The text without link markup.
    std::string PlainText() const;
    // Preferred size in canvas units (unwrapped; height wrapped at the current width when wrapping).
    Vec2 PreferredSize() const override;
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }

    // Links: the one under an interface world point (screen pixels, y up), or -1.
    int FindLinkAt(Vec2 worldPoint);
    const std::vector<TextLink>& Links();
    // Raised by the event system when a link is pressed and released (the text must take raycasts):
    // id, text, index.
    Event<const std::string&, const std::string&, int>& LinkClicked() { return linkClicked_; }

    // Lays the text out now (normally done when drawing).
    void ForceMeshUpdate();
    void Draw(RenderContext& context) override;
    const TextBlock& Block() const { return block_; }

private:
    float PixelScale() const;
    void Prepare(float scale);
    float EffectiveSize(float scale);

    std::string text_;
    float fontSize_ = 44;
    bool bold_ = false;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    float lineSpacing_ = 1;
    float outlineWidth_ = 0;
    Color outlineColor_ = Color::Black();
    bool autoSize_ = false;
    float minSize_ = 12;
    TextBlock block_;
    float preparedScale_ = 1;
    mutable std::string measuredText_;
    mutable float measuredSize_ = -1, measuredWrap_ = -1, measuredSpacing_ = -1;
    mutable bool measuredBold_ = false;
    mutable Vec2 measured_{};
    Event<const std::string&, const std::string&, int> linkClicked_;
};

}  // namespace loom

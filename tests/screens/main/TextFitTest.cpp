#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/Paths.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/TvConstants.h"
#include "game/services/Localization.h"
#include "game/services/TextCase.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/ScreenWidgets.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using Languages = TvConstants::Languages;

class TextFit : public ScreensFixture {
protected:
    TextFit() {
        loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
        Localization::ResetForTesting();
    }
    ~TextFit() override { Localization::ResetForTesting(); }

    // The text laid out on one line no wider than its box (in canvas units).
    void ExpectFits(loom::Text* text, const std::string& what) {
        text->ForceMeshUpdate();
        const auto& layout = text->Block().Layout();
        ASSERT_FALSE(layout.lines.empty()) << what;
        EXPECT_EQ(layout.lines.size(), 1u) << what << " wraps";
        float widest = 0;
        for (const auto& line : layout.lines) widest = std::max(widest, line.width);
        // The layout is in pixels of the canvas's scale; the box in canvas units.
        const float pixelsPerUnit = std::max(0.05f, canvas_->ScaleFactor());
        EXPECT_LE(widest / pixelsPerUnit, text->Rect()->Size().x + 1) << what << " is wider than its box";
    }
    static bool Apart(loom::Rect a, loom::Rect b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    }
};

// Every language's captions of the main button and the help title fit their boxes on one line, and
// the boxes stay inside the round button and clear of the help's close button.
TEST_F(TextFit, MainButtonAndHelpTitleFitInEveryLanguage) {
    MainButtonController* button = ScreenWidgets::BuildMainButton(Root(), 300);
    button->Owner().SetActive(true);
    Run(0.1);
    loom::Text* caption = button->_buttonText.Get();
    ASSERT_NE(caption, nullptr);
    // Both centred on the body (which its open animation scales): the box's corners inside the circle.
    const float radius = button->_mainButtonBody->Rect()->Size().x / 2;
    const loom::Vec2 box = caption->Rect()->Size();
    EXPECT_LT(std::hypot(box.x / 2, box.y / 2), radius * 0.9f) << "a corner of the caption box";

    for (int index = 0; index < TvConstants::kLanguagesCount; ++index) {
        const auto language = static_cast<Languages>(index);
        const std::string name = TvConstants::LanguageName(language);
        sp_->ChangeLanguageTo(language);
        for (const std::string& text :
             {Localization::GetTranslation("UI/LVL") + " 1000", Localization::GetTranslation("UI/Play"),
              Localization::GetTranslation("UI/Cook"), Localization::GetTranslation("UI/Claim"),
              TextCase::ToUpper(Localization::GetTranslation("UI/Daily"), language)}) {
            caption->SetText(text);
            ExpectFits(caption, name + ": " + text);
        }
        HelpPopupController* help = HelpPopupBuilder::Open(Root(), canvas_, 0);
        Run(0.8);
        loom::Transform* title = help->Owner().GetTransform().Find("Panel/Title");
        loom::Transform* close = help->Owner().GetTransform().Find("Panel/Close");
        ASSERT_TRUE(title && close);
        auto* titleText = title->Owner().GetComponent<loom::Text>();
        ExpectFits(titleText, name + ": help title");
        EXPECT_TRUE(Apart(titleText->Rect()->WorldBounds(), close->Owner().GetComponent<loom::Image>()->Rect()->WorldBounds()))
            << name << ": the help title reaches the close button";
        help->BackButtonPressed();
        Run(0.4);
    }
}

}  // namespace

#pragma once

#include <string>

#include "engine/math/Math.h"
#include "game/content/TvConstants.h"

namespace loom {
class Animator;
class Canvas;
class Image;
class SceneObject;
}  // namespace loom
class StartSceneButtonManager;
class StartSceneColorSchemeChanger;

// What a start page gets from the scene it is built into.
struct StartPageContext {
    loom::SceneObject* content = nullptr;  // the page's slot in the pager (stretched over it)
    loom::SceneObject* popups = nullptr;   // popups made at run time go here, over everything else
    loom::Canvas* canvas = nullptr;        // the scene's canvas
    StartSceneButtonManager* manager = nullptr;
    StartSceneColorSchemeChanger* colors = nullptr;
};

// One page of the start scene's pager, with its tab. A page is one class registered in the list of
// `StartPages.cpp`; the scene builder makes each page's slot and tab, asks the page to fill them, and
// the scene's manager tells the page when it comes on screen and when it leaves.
class StartPage {
public:
    using Page = TvConstants::StartSceneViewState;

    virtual ~StartPage() = default;

    // The pager slot this page fills (the tab order follows the slots).
    virtual Page Slot() const = 0;
    // The page's name in object names: "Pages/<Name>View", "Tabs/<Name>".
    virtual const char* Name() const = 0;
    // The tab's label (a term, shown in capitals).
    virtual std::string TabLabel() const = 0;
    // Draws the tab's icon into `holder` in the foreground colour `ink`; returns the icon's main image
    // (the one the colour scheme recolours and the press scales), or null.
    virtual loom::Image* DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) = 0;
    // Anything the page adds to its tab besides the icon and the label (badges, timers).
    virtual void DecorateTab(loom::SceneObject* /*tab*/, const StartPageContext& /*context*/) {}
    // A press of the page's tab.
    virtual void TabPressed(StartSceneButtonManager& manager) = 0;
    // Fills `context.content` and wires the page to the scene's manager; returns the animator that slides
    // the page in ("RightAppear" / "LeftAppear"), or null.
    virtual loom::Animator* Build(const StartPageContext& context) = 0;
    // The page came on screen / left it.
    virtual void Shown() {}
    virtual void Hidden() {}
};

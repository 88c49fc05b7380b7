/*
 * Runs the engine's frame loop on SDL2. The constructor creates the render device and picks a
 * frame rate cap; Start then sets up the renderer, audio and screenshot capture. In a windowed run
 * PollEvents turns queued SDL events into pointer and key input and into pause, focus and quit
 * calls. Render draws into the device, and Present must follow it, because it asks the renderer
 * whether that frame was kept. The size held by Screen is copied from the device, so code that
 * changes one has to update the other.
 */
#include "engine/render/SdlPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/os/Share.h"
#include "engine/render/Presentation.h"
#include "engine/render/PresentationLog.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace loom {

SdlPlatform::SdlPlatform(Options options) : options_(std::move(options)) {
    device_ = options_.headless ? RenderDevice::CreateHeadless(options_.width, options_.height)
                                : RenderDevice::CreateWindowed(options_.title, options_.width, options_.height);
    // Needs the device, so it comes after the creation above.
    SyncScreen();
    if (!options_.headless) {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(device_->Window());
        // SDL reports a failed display lookup as a negative index and an unspecified refresh rate
        // as 0. Either one leads to the fallback of 60. A headless platform skips this block and
        // keeps a cap of 0.
        const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
        frameRateCap_ = known ? mode.refresh_rate : 60;
        SDL_RendererInfo info{};
        const bool named = SDL_GetRendererInfo(device_->Raw(), &info) == 0 && info.name;
        presentation_log::Info(std::string("Render: drawing with the ") + (named ? info.name : "unknown") +
                               " renderer; at most " + std::to_string(frameRateCap_) + " frames a second" +
                               (known ? "" : " (display refresh rate unknown)"));
    }
}

std::unique_ptr<SdlPlatform> SdlPlatform::CreateHeadless(int width, int height) {
    Options o;
    o.width = width;
    o.height = height;
    o.headless = true;
    return std::make_unique<SdlPlatform>(o);
}

void SdlPlatform::RegisterAsWindowPlatform() {
    Launcher::SetWindowPlatformFactory([](const LaunchOptions&) -> std::unique_ptr<IPlatform> {
        // A device that can't be created throws from the constructor; here that becomes a logged
        // message and a null platform instead of an exception leaving the factory.
        try {
            return std::make_unique<SdlPlatform>(Options{});
        } catch (const std::exception& e) {
            presentation_log::Error(e.what());
            return nullptr;
        }
    });
    // The box gets no parent window, so it can be shown when opening the window has failed.
    Launcher::SetMessageWindow([](const std::string& title, const std::string& text) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    });
}

void SdlPlatform::SyncScreen() {
    device_->RefreshSize();
    Screen::SetSize(device_->Width(), device_->Height());
}

void SdlPlatform::Start(Engine& engine) {
    Presentation::Install(engine).Renderer().SetKeepUnchangedFrames(!options_.headless);
    Audio::Shared().Open();
    // The callback holds this platform's pointer, so Stop has to clear it before the platform is
    // destroyed.
    Share::SetScreenshotCapture([this](const std::filesystem::path& path) { return SaveFrame(path); });
}

void SdlPlatform::Stop(Engine&) { Share::SetScreenshotCapture(nullptr); }

void SdlPlatform::PollEvents(Engine& engine) {
    if (options_.headless) return;
    SDL_Event e;
    int winW = 1, winH = 1;
    // A window 540 points wide on a device 1080 pixels wide gives a factor of 2, so a click at 100
    // is queued at 200. The lower bound of 1 avoids dividing by zero.
    SDL_GetWindowSize(device_->Window(), &winW, &winH);
    // Mouse positions are in window points; drawing is in pixels (they differ on high-density screens).
    float sx = static_cast<float>(device_->Width()) / std::max(1, winW);
    float sy = static_cast<float>(device_->Height()) / std::max(1, winH);
    auto& input = engine.GetInput();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.RequestQuit(); break;
            case SDL_APP_WILLENTERBACKGROUND: engine.SendPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SendPause(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: SyncScreen(); break;
                    // An uncovered window may have lost its picture. Without this, an unchanged
                    // frame would be kept and nothing presented to repair it.
                    case SDL_WINDOWEVENT_EXPOSED: Presentation::Install(engine).Renderer().Invalidate(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine.SendFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine.SendPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine.SendPause(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id. The finger events below
                // already queue them, so taking both would press twice for one touch.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.QueueDown({e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.QueueUp({e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueueMove({e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_FINGERDOWN:
                // Finger positions run from 0 to 1 across the window, so they are multiplied by
                // the device size and need no point-to-pixel factor: 0.5 on a width of 540 is 270.
                // Adding 1 makes finger 0 pointer 1; the mouse calls pass no id. Down, move and up
                // must use the same shift to stay one pointer.
                input.QueueDown({e.tfinger.x * device_->Width(), e.tfinger.y * device_->Height()}, static_cast<int>(e.tfinger.fingerId) + 1);
                break;
            case SDL_FINGERMOTION:
                input.QueueMove({e.tfinger.x * device_->Width(), e.tfinger.y * device_->Height()}, static_cast<int>(e.tfinger.fingerId) + 1);
                break;
            case SDL_FINGERUP:
                input.QueueUp({e.tfinger.x * device_->Width(), e.tfinger.y * device_->Height()}, static_cast<int>(e.tfinger.fingerId) + 1);
                break;
            case SDL_KEYDOWN:
                // Holding a key queues one key down, and so one back action, however long it is
                // held.
                if (e.key.repeat) break;
                input.QueueKeyDown(static_cast<int>(e.key.keysym.sym));
                // Escape is the desktop's back key (unless something on screen handles it: a test ad
                // closes with it); closing the window quits.
                if ((e.key.keysym.sym == SDLK_ESCAPE && !input.IsKeyClaimed(SDLK_ESCAPE)) || e.key.keysym.sym == SDLK_AC_BACK)
                    input.QueueBack();
                break;
            default: break;
        }
    }
}

void SdlPlatform::Render(Engine& engine) {
    // Screen is shared state, so its size is set again here and matches the device when the
    // renderer runs.
    Screen::SetSize(device_->Width(), device_->Height());
    Presentation& p = Presentation::Install(engine);
    p.Renderer().Render(*device_);
    // Counts calls, including those in which the renderer kept the old frame.
    ++framesDrawn_;
}

void SdlPlatform::Present(Engine& engine) {
    if (!Presentation::Install(engine).Renderer().LastFrameKept()) device_->Present();
}

bool SdlPlatform::SaveFrame(const std::filesystem::path& path) const {
    std::string ext = path.extension().string();
    // Lower-casing makes ".JPG" save as JPEG too. The unsigned char parameter matters, since
    // tolower is undefined for negative values. Any other extension, or none, gives PNG data under
    // the given name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".jpg" || ext == ".jpeg") return device_->SaveJpeg(path, 90);
    return device_->SavePng(path);
}

}  // namespace loom

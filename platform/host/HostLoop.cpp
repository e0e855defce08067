/*
 * Runs the game from its options to an exit code: it loads the script, prepares folders and shared
 * engine objects, opens a window or an offscreen context, connects bridge and input, then loops
 * over events, script steps and frames. Time comes from the engine clock, which is a manual one
 * under --fast, while real-time pacing uses the steady clock. Setup order matters, because later
 * parts hold pointers to earlier ones, and shutdown goes roughly backwards, with the GL contexts
 * last. Search paths, writable path and clock are put back, so run can be called again in one
 * process.
 */
#include "host/HostLoop.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "fyx/utils/FyxUtils.h"
#include "host/DataFolder.h"
#include "host/HostApp.h"
#include "host/HostBridge.h"
#include "host/HostDialogs.h"
#include "host/HostInput.h"
#include "host/HostWindow.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"

#ifndef BRIMBLE_VERSION
#define BRIMBLE_VERSION "1.0.0"
#endif

namespace {

const char* const kTag = "host";

// Atomic, so a stop may be requested from outside the loop's thread; the loop reads it once per
// pass.
std::atomic<bool> gStopRequested{false};

// Follows whichever clock is installed, so under --fast these are virtual seconds.
double clockSeconds() { return static_cast<double>(engine::Clock::current().monotonicMicros()) / 1e6; }

/// Draws the running scene now (no time passes) and writes the screen to path.
bool writeScreenshot(engine::GLSurface* surface, const std::string& path) {
    engine::Director* d = engine::Director::getInstance();
    engine::Renderer* r = d->getRenderer();
    if (!surface || !r || !surface->makeCurrent()) {
        engine::log(engine::LogLevel::Error, kTag, "no screen to take a picture of (no GL): %s", path.c_str());
        return false;
    }
    // Drawn again right before reading, because the back buffer's content is not defined after a
    // swap.
    d->drawScene();
    const engine::Size frame = d->getView()->getFrameSize();
    engine::Ref<engine::Image> image(r->readPixels(surface->framebuffer(), 0, 0,
                                                   static_cast<int>(std::lround(frame.width)),
                                                   static_cast<int>(std::lround(frame.height))));
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    // One test covers a failed read (null image), a path that could not be made absolute and a
    // failed write.
    if (!image || ec || !image->saveToFile(full)) {
        engine::log(engine::LogLevel::Error, kTag, "the screenshot %s was not written", path.c_str());
        return false;
    }
    engine::log(engine::LogLevel::Info, kTag, "screenshot %s", full.c_str());
    return true;
}

/// The folder the album is made in: $XDG_PICTURES_DIR when the user set it (absolute), else the
/// data folder's "Pictures".
std::string picturesDir(const std::string& dataDir) {
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    // An unset, empty or relative value falls through to the data folder.
    if (xdg && xdg[0] == '/') return xdg;
    return dataDir + "Pictures";
}

}  // namespace

void HostLoop::requestStop() { gStopRequested.store(true); }

int HostLoop::run(HostApp& app) {
    frames_ = 0;
    // Cleared for each run, so the request that stopped an earlier run does not end this one at
    // once.
    gStopRequested.store(false);

    // --- 1. The script ------------------------------------------------------------------------
    std::optional<Script> script;
    if (!options_.scriptPath.empty()) {
        Script s;
        std::vector<std::string> errors;
        if (!Script::load(options_.scriptPath, s, errors)) {
            for (const std::string& e : errors)
                std::fprintf(stderr, "brimble: %s: %s\n", options_.scriptPath.c_str(), e.c_str());
            // A bad script ends the run before any shared state has changed, so there is nothing
            // to undo here.
            return 2;
        }
        script = std::move(s);
    }

    // --- 2. Data, assets, clock, random -------------------------------------------------------
    std::string error;
    dataDir_ = DataFolder::prepare(options_.dataDir.empty() ? DataFolder::defaultPath() : options_.dataDir, error);
    if (dataDir_.empty()) {
        engine::log(engine::LogLevel::Error, kTag, "%s", error.c_str());
        return 1;
    }
    std::string assets = options_.assetsDir.empty() ? HostOptions::defaultAssetsDir() : options_.assetsDir;
    std::error_code ec;
    // A folder the user named must exist; a default folder that cannot be found only gives a
    // warning below.
    if (!options_.assetsDir.empty() && !std::filesystem::is_directory(assets, ec)) {
        engine::log(engine::LogLevel::Error, kTag, "the assets folder %s does not exist", assets.c_str());
        return 1;
    }
    if (assets.empty()) engine::log(engine::LogLevel::Warning, kTag, "no assets folder found; use --assets DIR");
    if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);  // keeps a value the user set

    engine::ManualClock manualClock;
    // The manual clock is a local variable, so each way out after this point has to install null
    // before returning.
    if (options_.fast) engine::Clock::install(&manualClock);
    // Tests whether a seed was given, not its value, so a seed of 0 counts and makes the run
    // repeatable.
    if (options_.seed)
        engine::Random::shared().seed(*options_.seed);
    else
        engine::Random::shared().seedFromOS();

    engine::Director* director = engine::Director::getInstance();
    // The director is shared by the process; resetting it here comes before the view, renderer and
    // input handler are attached to it.
    director->reset();
    engine::FileUtils& files = engine::FileUtils::shared();
    // Kept for the restore at the end, as FileUtils is shared too.
    const std::vector<std::string> savedSearchPaths = files.getSearchPaths();
    const std::string savedWritablePath = files.getWritablePath();
    if (!assets.empty()) files.setSearchPaths({assets});
    files.setWritablePath(dataDir_);
    // The file name is appended directly, so the data folder must end with "/".
    engine::SettingsStore::shared().open(dataDir_ + "settings.db");

    // --- 3. The screen ------------------------------------------------------------------------
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<engine::GLContext> offscreen;
    engine::GLSurface* surface = nullptr;
    engine::Size frame(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight));
    if (options_.headless) {
        offscreen = engine::GLContext::createHeadless(options_.windowWidth, options_.windowHeight);
        if (offscreen)
            surface = offscreen.get();
        else
            engine::log(engine::LogLevel::Warning, kTag, "no headless GL context: frames run without drawing");
    } else {
        window = HostWindow::create(options_.windowWidth, options_.windowHeight, "Brimble", !options_.fast, error);
        if (!window) {
            engine::log(engine::LogLevel::Error, kTag, "cannot open the window: %s (try --headless)", error.c_str());
            // Undoes by hand what has been opened or changed so far, since the shutdown code at
            // the end is not reached.
            engine::SettingsStore::shared().close();
            files.setSearchPaths(savedSearchPaths);
            files.setWritablePath(savedWritablePath);
            engine::Clock::install(nullptr);
            return 1;
        }
        surface = window.get();
        // On a high-density screen the drawable has more pixels than the requested window size,
        // and the view works in those pixels.
        frame = window->drawableSize();
    }
    director->getView()->setFrameSize(frame.width, frame.height);
    // The renderer is created only with a current GL context. Without one the loop still runs and
    // counts frames.
    if (surface && surface->makeCurrent()) {
        if (engine::Renderer* r = director->createRenderer()) r->setSurface(surface);
    }

    // --- 4. Bridge and input --------------------------------------------------------------------
    HostDialogs dialogs(window ? window->sdlWindow() : nullptr);
    HostBridge::Config config;
    config.dataDir = dataDir_;
    config.picturesDir = picturesDir(dataDir_);
    config.bridgeLogPath = options_.bridgeLogPath;
    config.version = BRIMBLE_VERSION;
    // The bridge keeps this pointer, so dialogs is declared first and outlives it.
    config.dialogs = &dialogs;
    auto bridge = std::make_unique<HostBridge>(config);
    // Installed before app.start(), so requests made during startup already find the port.
    FyxUtils::setHostPort(bridge.get());

    HostInput input(*director);
    input.install();
    input.setOnReturn([&bridge] { bridge->keyboardReturn(); });
    auto updateRatio = [&] {
        if (!window) return;
        const engine::Size px = window->drawableSize(), pt = window->windowSize();
        // A 1280-wide window with a 2560-wide drawable gives a ratio of 2. The zero check avoids a
        // division by zero.
        if (pt.width > 0 && pt.height > 0) input.setPixelRatio(px.width / pt.width, px.height / pt.height);
    };
    if (window) {
        HostWindow* w = window.get();
        input.setTextInputSwitch([w](bool on) { w->setTextInput(on); });
        updateRatio();
    }

    bool quit = false;
    int failures = 0;
    std::unique_ptr<ScriptRunner> runner;
    // The script drives the same input object as the SDL events, and its quit only sets the flag,
    // so the loop leaves through the normal shutdown.
    if (script)
        runner = std::make_unique<ScriptRunner>(
            std::move(*script), input, [surface](const std::string& path) { return writeScreenshot(surface, path); },
            [&quit] { quit = true; });
    if (runner)
        runner->setLifecycle([&app] { app.enterBackground(); }, [&app] { app.enterForeground(); });

    engine::log(engine::LogLevel::Info, kTag, "%s %.0fx%.0f%s, data %s, assets %s",
                options_.headless ? "headless" : "window", frame.width, frame.height,
                options_.fast ? ", virtual time" : "", dataDir_.c_str(), assets.empty() ? "(none)" : assets.c_str());
    app.start();

    // --- 5, 6. Frames ---------------------------------------------------------------------------
    const double t0 = clockSeconds();
    // Deadline of the next frame in real time; it is not used for pacing under --fast.
    auto next = std::chrono::steady_clock::now();
    // A headless script without a frame or time limit ends the run when it is done. With a limit,
    // the run goes on to that limit.
    const bool stopWithScript = options_.headless && runner && !options_.frames && !options_.seconds;
    while (true) {
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (input.handle(e)) {
                    case HostInput::Action::Quit:
                        quit = true;
                        break;
                    case HostInput::Action::Background:
                        app.enterBackground();
                        break;
                    case HostInput::Action::Foreground:
                        app.enterForeground();
                        break;
                    case HostInput::Action::ToggleFullscreen:
                        window->toggleFullscreen();
                        break;
                    case HostInput::Action::Resized: {
                        const engine::Size px = window->drawableSize();
                        // Both the view's frame size and the mouse ratio depend on the drawable,
                        // so they change together.
                        director->getView()->setFrameSize(px.width, px.height);
                        updateRatio();
                        break;
                    }
                    case HostInput::Action::None:
                        break;
                }
            }
        }
        if (quit || gStopRequested.load() || director->isEnded()) break;
        // Tested before the frame, so a limit of 0 runs none. Passes spent in the background do
        // not count.
        if (options_.frames && frames_ >= *options_.frames) break;
        // The small margin absorbs floating-point rounding: an elapsed 0.9999999999 counts as 1
        // second instead of costing one more frame.
        if (options_.seconds && clockSeconds() - t0 + 1e-9 >= *options_.seconds) break;
        if (stopWithScript && runner->finished()) break;
        if (!director->isAnimating()) {
            // In the background: no frames, as on a phone, but the script goes on (it is the
            // user, who may bring the app back). Under --fast a script's wait passes in one step,
            // to the microsecond, so an absence is exactly as long as the script says.
            if (runner && options_.fast) {
                const double due = runner->secondsUntilDue(clockSeconds() - t0);
                // If the next step is due in 2.5 s, the clock jumps by 2.5 s. If nothing lies
                // ahead, it moves by one frame interval, so virtual time cannot stand still.
                manualClock.advance(due > 0 ? due : director->getAnimationInterval());
                runner->step(clockSeconds() - t0);
                // Script errors are not among the tests at the top of the loop, so they are
                // checked after each step.
                if (quit || !runner->errors().empty() || (stopWithScript && runner->finished())) break;
                continue;
            }
            // With a null event SDL waits but leaves the event in the queue for the poll above.
            // The 100 ms limit keeps the script and the stop request served.
            if (window)
                SDL_WaitEventTimeout(nullptr, 100);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (runner) {
                runner->step(clockSeconds() - t0);
                if (quit || !runner->errors().empty() || (stopWithScript && runner->finished())) break;
            }
            // Moves the deadline along while paused, so the return does not start with frames to
            // catch up.
            next = std::chrono::steady_clock::now();
            continue;
        }
        // The order within a pass is clock, script, frame: what the script does at this time is
        // seen by the frame that follows.
        const double interval = director->getAnimationInterval();
        if (options_.fast) manualClock.advance(interval);
        if (runner) {
            runner->step(clockSeconds() - t0);
            if (quit || !runner->errors().empty() || (stopWithScript && runner->finished())) break;
            // The script sent the app to the background: no frame now.
            if (!director->isAnimating()) continue;
        }
        // Virtual time must not run ahead of the host thread: under --fast each frame waits for
        // the replies already asked for, so they reach the game in the frame after the request,
        // however busy the machine is.
        if (options_.fast) bridge->waitIdle();
        // Made current before each frame, because drawing and the swap need this surface's
        // context.
        if (surface) surface->makeCurrent();
        director->mainLoop();
        if (surface) surface->swap();
        ++frames_;
        if (!options_.fast) {
            // Added to the old deadline, not to the present time, so small delays do not pile up.
            // At 60 frames per second, a frame that took 20 ms leaves about 13 ms until the next
            // deadline.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(interval));
            const auto now = std::chrono::steady_clock::now();
            // When 100 ms late, frames run without sleeping until they have caught up; when 300 ms
            // late, the lost time is dropped.
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(250))
                next = now;  // fell far behind: do not race
        }
    }
    // Failures found by the script are counted apart from its errors, as the two give different
    // exit codes.
    if (runner) failures += runner->failures();
    const bool scriptFailed = runner && !runner->errors().empty();
    if (scriptFailed)
        for (const std::string& e : runner->errors())
            std::fprintf(stderr, "brimble: %s: %s\n", options_.scriptPath.c_str(), e.c_str());

    // --- 7. Stop ----------------------------------------------------------------------------------
    if (!options_.screenshotPath.empty() && !writeScreenshot(surface, options_.screenshotPath)) ++failures;
    engine::log(engine::LogLevel::Info, kTag, "stopped after %ld frames", frames_);
    app.end();

    // Lets jobs queued during app.end() finish. The port is then taken off before the bridge is
    // destroyed, so FyxUtils is not left with a dangling pointer.
    bridge->waitIdle();
    FyxUtils::setHostPort(nullptr);
    FyxUtils::resetBridge();
    bridge.reset();
    // Textures and shaders are GL objects, so their context must be current while they are
    // released.
    if (surface) surface->makeCurrent();
    engine::SpriteFrameCache::shared()->removeSpriteFrames();
    engine::TextureCache::shared()->removeAllTextures();
    engine::ShaderCache::shared().purge();
    director->reset();
    // Drained after the caches and the director have let go, so that objects waiting in the pool
    // are freed while the GL context still exists.
    engine::AutoreleasePool::shared().drain();
    engine::AudioEngine::shared().setBackend(nullptr);  // closes the mixer; a later run makes a new one
    engine::SettingsStore::shared().close();
    files.setSearchPaths(savedSearchPaths);
    files.setWritablePath(savedWritablePath);
    // Must come before run returns, as the installed manual clock disappears with this stack
    // frame.
    engine::Clock::install(nullptr);
    offscreen.reset();
    window.reset();
    // A script error takes precedence and gives 2, even when there are failures too; failures
    // alone give 1.
    if (scriptFailed) return 2;
    return failures > 0 ? 1 : 0;
}

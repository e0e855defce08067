#include "host/DefaultHostApp.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

void DefaultHostApp::start() {
    engine::log(engine::LogLevel::Warning, "host",
                "the game's app layer is not linked (no createHostApp in the game library): running an empty scene");
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

void DefaultHostApp::enterBackground() { engine::Director::getInstance()->stopAnimation(); }

void DefaultHostApp::enterForeground() { engine::Director::getInstance()->startAnimation(); }

void DefaultHostApp::end() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->isEnded()) director->end();
}

// Weak, so that the game library's own definition replaces it at link time. The brimble target
// lists the game library before the host library, so the linker meets the game's definition
// first when it looks for this symbol.
__attribute__((weak)) std::unique_ptr<HostApp> createHostApp() { return std::make_unique<DefaultHostApp>(); }

// The desktop host. For now it boots the engine with the system clock and runs frames at the
// director's interval on an empty scene; windowing, drawing and the game library join it as they
// are built.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

namespace {
void usage() {
    std::printf(
        "usage: brimble [--frames N] [--seconds S]\n"
        "  --frames N   stop after N frames\n"
        "  --seconds S  stop after S seconds\n");
}
}  // namespace

int main(int argc, char** argv) {
    long maxFrames = -1;
    double maxSeconds = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) maxFrames = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--seconds" && i + 1 < argc) maxSeconds = std::strtod(argv[++i], nullptr);
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else { std::fprintf(stderr, "brimble: unknown argument %s\n", a.c_str()); usage(); return 2; }
    }
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    engine::log(engine::LogLevel::Info, "host", "engine running: design %.0fx%.0f, %.0f fps",
                director->getWinSize().width, director->getWinSize().height, 1.0 / director->getAnimationInterval());
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    while (!director->isEnded()) {
        director->mainLoop();
        if (maxFrames >= 0 && director->getTotalFrames() >= static_cast<unsigned>(maxFrames)) break;
        if (maxSeconds >= 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= maxSeconds) break;
        next += step;
        std::this_thread::sleep_until(next);
    }
    engine::log(engine::LogLevel::Info, "host", "stopped after %u frames", director->getTotalFrames());
    director->end();
    return 0;
}

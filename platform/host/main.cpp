// brimble, the desktop host: reads the command line, makes the game's app (createHostApp, from
// the game library) and runs it in the host loop until the window closes or a limit is reached.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "host/HostApp.h"
#include "host/HostLoop.h"
#include "host/HostOptions.h"

namespace {
void onSignal(int) { HostLoop::requestStop(); }
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<HostOptions> options = HostOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "brimble: %s\n%s", error.c_str(), HostOptions::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(HostOptions::usage().c_str(), stdout);
        return 0;
    }
    // Ctrl-C and a polite kill stop the loop between frames, so the end-of-run screenshot and
    // the app's end still happen.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::unique_ptr<HostApp> app = createHostApp();
    if (!app) {
        std::fprintf(stderr, "brimble: the game made no app\n");
        return 1;
    }
    HostLoop loop(*options);
    const int code = loop.run(*app);
    app.reset();
    SDL_Quit();
    return code;
}

#pragma once
/// @file E2eRun.h
/// Runs the built brimble binary the way a player's machine would, with a script, and reads what
/// the run left behind: the bridge log (one JSON object a line), the settings database, the
/// screenshots, the log on stderr and the links the desktop would have opened (a stand-in
/// xdg-open on PATH records them instead of starting a browser).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/Image.h"
#include "support/ScratchFolder.h"
#include "yol/json/Json.h"

extern char** environ;

namespace e2e {

/// One line of the bridge log.
struct BridgeLine {
    std::string dir;   ///< "request" or "reply"
    std::string kind;  ///< "void", "reply", "text", "event"
    int code = 0;
    int action = 0;
    std::string text;
};

class GameRun {
public:
    /// A run in a fresh scratch folder; the data folder is data/ in it.
    GameRun() {
        dataDir = dir / "data";
        // Links open through this stand-in instead of the desktop's browser.
        const std::string opener = dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" +
                                                                 (dir / "opened.txt") + "\"\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    /// Runs brimble headless on virtual time with the script (none when empty) and extra
    /// arguments; under xvfb, through `xvfb-run -a` in a window instead. Answers the exit code.
    int brimble(const std::string& script, const std::vector<std::string>& extra = {}, bool xvfb = false) {
        std::vector<std::string> args;
        if (xvfb) {
            args = {"xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", BRIMBLE_EXE};
        } else {
            args = {BRIMBLE_EXE, "--headless"};
        }
        for (const char* a : {"--fast", "--seed", "11"}) args.push_back(a);
        args.insert(args.end(), {"--data-dir", dataDir, "--bridge-log", dir / "bridge.jsonl"});
        if (!script.empty()) args.insert(args.end(), {"--script", dir.write("script.txt", script)});
        args.insert(args.end(), extra.begin(), extra.end());
        std::filesystem::remove(dir / "bridge.jsonl");
        return spawn(args, xvfb);
    }

    /// The bridge log of the last run.
    std::vector<BridgeLine> bridge() const {
        std::vector<BridgeLine> out;
        const std::string text = enginetest::ScratchFolder::read(dir / "bridge.jsonl");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            yol::JsonPtr json(yol::Json_create(text.substr(start, end - start).c_str()));
            if (json) {
                BridgeLine l;
                l.dir = yol::Json_getString(json.get(), "dir", "");
                l.kind = yol::Json_getString(json.get(), "kind", "");
                l.code = yol::Json_getInt(json.get(), "code", 0);
                l.action = yol::Json_getInt(json.get(), "action", 0);
                l.text = yol::Json_getString(json.get(), "text", "");
                out.push_back(l);
            }
            start = end + 1;
        }
        return out;
    }
    /// The texts of the requests of code, in order.
    std::vector<std::string> requests(int code) const {
        std::vector<std::string> out;
        for (const BridgeLine& l : bridge())
            if (l.dir == "request" && l.code == code) out.push_back(l.text);
        return out;
    }
    /// The codes of all requests, in order.
    std::vector<int> requestCodes() const {
        std::vector<int> out;
        for (const BridgeLine& l : bridge())
            if (l.dir == "request") out.push_back(l.code);
        return out;
    }
    /// The position of the first request of code in the log (-1 when none).
    int firstRequest(int code) const {
        const std::vector<int> codes = requestCodes();
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) return static_cast<int>(i);
        return -1;
    }

    /// The log brimble wrote on stderr in the last run.
    std::string log() const { return enginetest::ScratchFolder::read(dir / "stderr.txt"); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
    /// Every link the desktop was asked to open, one a line.
    std::string opened() const { return enginetest::ScratchFolder::read(dir / "opened.txt"); }

    /// The saved settings (a store of its own, opened on the run's database).
    struct Settings {
        explicit Settings(const std::string& path) { store.open(path); }
        engine::SettingsStore store;
    };
    std::unique_ptr<Settings> settings() const { return std::make_unique<Settings>(dataDir + "/settings.db"); }

    /// A picture the run wrote (null when missing).
    static engine::Ref<engine::Image> picture(const std::string& path) {
        engine::Ref<engine::Image> image(engine::Image::createWithFile(path));
        // No frames run in this process, so nothing else drains the factory's pending release.
        engine::AutoreleasePool::shared().drain();
        return image;
    }

    enginetest::ScratchFolder dir;
    std::string dataDir;

private:
    int spawn(const std::vector<std::string>& args, bool window) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The stand-in opener comes first on PATH; the rest of the environment stays.
        std::vector<std::string> env;
        std::string asan = "ASAN_OPTIONS=";
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("PATH=", 0) == 0) continue;
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
                asan = entry + ":";
                continue;
            }
            env.push_back(entry);
        }
        // Under the sanitisers a window run reports the X and D-Bus client libraries' own
        // allocations (made once, never freed) as leaks; the headless runs keep leak checking.
        if (window) asan += "detect_leaks=0";
        if (asan != "ASAN_OPTIONS=") env.push_back(asan.back() == ':' ? asan.substr(0, asan.size() - 1) : asan);
        const char* path = std::getenv("PATH");
        env.push_back("PATH=" + (dir / "bin") + ":" + (path ? path : "/usr/bin:/bin"));
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string err = dir / "stderr.txt";
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int started = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (started != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

/// True when a program is on PATH.
inline bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string candidate = rest.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace e2e

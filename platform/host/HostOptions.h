#pragma once
/// @file HostOptions.h
/// The command line of brimble: what to run, how (window or headless, real or virtual time),
/// what to automate and record, and where the data and assets are.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    /// No window: an EGL surfaceless context of the window's size, no SDL video.
    bool headless = false;
    /// Virtual time: a manual clock advanced by the frame interval every frame, frames stepped
    /// as fast as they draw.
    bool fast = false;
    /// A script of timed input to play (see Script.h), or "".
    std::string scriptPath;
    /// Where every bridge request and reply is written as JSON lines, or "".
    std::string bridgeLogPath;
    /// A PNG (or .jpg) of the last frame written when the host stops, or "".
    std::string screenshotPath;
    /// The data folder (settings, ranking, analytics, album). Empty: DataFolder::defaultPath().
    std::string dataDir;
    /// The random seed; unset seeds from the operating system.
    std::optional<uint64_t> seed;
    /// Stop after this many frames.
    std::optional<long> frames;
    /// Stop after this many seconds (virtual seconds with --fast).
    std::optional<double> seconds;
    /// The window (or headless screen) in pixels.
    int windowWidth = 1024;
    int windowHeight = 768;
    /// The game's assets folder. Empty: HostOptions::defaultAssetsDir().
    std::string assetsDir;
    /// --help was given: print usage() and exit.
    bool help = false;

    /// Reads argv (argv[0] is the program). Answers nullopt and sets error (one line naming the
    /// argument) on an unknown flag, a missing or malformed value.
    static std::optional<HostOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::optional<HostOptions> parse(int argc, char** argv, std::string& error);
    /// The --help text.
    static std::string usage();
    /// The assets folder to use when none is given: "assets" beside the executable, or
    /// "../share/brimble/assets" from it (an installed layout), or the source tree's assets
    /// folder this host was built from. Answers the first that exists ("" when none does).
    static std::string defaultAssetsDir();
};

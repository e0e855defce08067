// The data folder: where it is by default, and that it is made 0755 and usable or refused
// with a reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "host/DataFolder.h"
#include "support/ScratchFolder.h"

namespace {

/// Sets an environment variable for the test's duration (unset when value is null).
class Env {
public:
    // The old value is copied into a string before the change, because the pointer getenv returns
    // may no longer be valid after setenv or unsetenv.
    Env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back what the constructor found. A variable that was set but empty comes back empty,
    // and one that was absent is removed again.
    ~Env() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A path that cannot be read gives 0, so a missing folder fails a comparison with 0755. The mask
// drops the file type bits that st_mode also carries.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(HostDataFolder, DefaultFollowsXdgDataHomeThenHome) {
    {
        Env xdg("XDG_DATA_HOME", "/x/data");
        Env home("HOME", "/home/kid");
        EXPECT_EQ(DataFolder::defaultPath(), "/x/data/brimble");
    }
    {
        Env xdg("XDG_DATA_HOME", "relative/data");  // not absolute: ignored, as XDG says
        Env home("HOME", "/home/kid");
        EXPECT_EQ(DataFolder::defaultPath(), "/home/kid/.local/share/brimble");
    }
    {
        Env xdg("XDG_DATA_HOME", nullptr);
        Env home("HOME", "/home/kid");
        EXPECT_EQ(DataFolder::defaultPath(), "/home/kid/.local/share/brimble");
    }
}

TEST(HostDataFolder, IsMadeWithItsParentsAs0755WhateverTheUmask) {
    enginetest::ScratchFolder dir;
    // With this umask a plain mkdir with 0755 would give 0755 & ~077 = 0700, so the check passes
    // only if the umask is overcome. It is process-wide, hence put back before any check.
    const mode_t old = ::umask(077);
    std::string error;
    const std::string made = DataFolder::prepare(dir / "a/b/brimble", error);
    ::umask(old);
    EXPECT_EQ(made, dir / "a/b/brimble/") << error;
    EXPECT_EQ(modeOf(dir / "a"), 0755u);
    EXPECT_EQ(modeOf(dir / "a/b/brimble"), 0755u);
    // Asking again is fine and changes nothing.
    EXPECT_EQ(DataFolder::prepare(dir / "a/b/brimble/", error), made);
}

TEST(HostDataFolder, ARelativePathBecomesAbsoluteAndNormal) {
    enginetest::ScratchFolder dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string error;
    // The dot goes and y/.. cancels out, leaving x/data, although y was never created.
    const std::string made = DataFolder::prepare("x/./y/../data", error);
    std::filesystem::current_path(cwd);
    // current_path reports the folder with symbolic links resolved, so the expected path is
    // resolved too.
    EXPECT_EQ(made, std::filesystem::weakly_canonical(dir.path()).string() + "/x/data/");
}

TEST(HostDataFolder, UnusableFoldersAreRefusedWithAReason) {
    enginetest::ScratchFolder dir;
    std::string error;
    dir.write("file", "x");
    // The parent is a regular file, so no folder can be made beneath it.
    EXPECT_EQ(DataFolder::prepare(dir / "file/data", error), "");
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    EXPECT_EQ(DataFolder::prepare("", error), "");
    EXPECT_NE(error.find("--data-dir"), std::string::npos);
    if (::geteuid() != 0) {  // root writes anywhere
        std::filesystem::create_directory(dir / "locked");
        ::chmod((dir / "locked").c_str(), 0555);
        EXPECT_EQ(DataFolder::prepare(dir / "locked", error), "");
        EXPECT_NE(error.find("not writable"), std::string::npos);
    }
}

}  // namespace

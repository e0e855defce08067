// A writer process is killed with SIGKILL at random moments; every value it reported as set must
// be in the database afterwards, and the database must open cleanly.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "support/ScratchFolder.h"
#include "engine/settings/SettingsStore.h"

using engine::SettingsStore;
using enginetest::LogCapture;
using enginetest::ScratchFolder;

namespace {

int valueFor(int i) { return i * 7 + 1; }
std::string keyFor(int i) { return "n" + std::to_string(i); }

/// Record sent over the pipe: 2*i after "n<i>" was set, 2*i+1 after "last" was set to i.
[[noreturn]] void runWriter(const std::string& db, int first, int reportFd) {
    SettingsStore store;
    if (!store.open(db) || store.isInMemory()) ::_exit(3);
    for (int i = first;; ++i) {
        if (!store.setInt(keyFor(i), valueFor(i))) ::_exit(4);
        int32_t rec = 2 * i;
        if (::write(reportFd, &rec, sizeof rec) != sizeof rec) ::_exit(5);
        if (i % 3 == 0) {
            if (!store.setString("last", std::to_string(i))) ::_exit(4);
            rec = 2 * i + 1;
            if (::write(reportFd, &rec, sizeof rec) != sizeof rec) ::_exit(5);
        }
    }
}

TEST(SettingsDurability, EverySetReportedBeforeASigkillIsThereAfterwards) {
    ScratchFolder scratch;
    const std::string db = scratch / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, 120000);

    int committed = -1;    // highest i whose "n<i>" was reported
    int lastReported = -1; // highest i reported for "last"
    const int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            runWriter(db, committed + 1, fds[1]);
        }
        ::close(fds[1]);
        // The delay picks the moment of the kill (often in the middle of a commit, sometimes
        // while the database is still being opened); nothing waits for a result here.
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int32_t rec;
        for (;;) {
            ssize_t n = ::read(fds[0], &rec, sizeof rec);
            if (n < 0 && errno == EINTR) continue;
            if (n != sizeof rec) break;  // end of file: the writer is gone
            if (rec % 2 == 0) committed = std::max(committed, rec / 2);
            else lastReported = std::max(lastReported, rec / 2);
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

        LogCapture logs;
        SettingsStore store;
        ASSERT_TRUE(store.open(db)) << "round " << round << "\n" << logs.dump();
        ASSERT_FALSE(store.isInMemory());
        ASSERT_EQ(store.movedAsidePath(), "") << "round " << round << ": the database was damaged\n" << logs.dump();
        for (int i = 0; i <= committed; ++i)
            ASSERT_EQ(store.getInt(keyFor(i), -1), valueFor(i)) << "round " << round << ", key " << keyFor(i);
        if (lastReported >= 0) {
            EXPECT_GE(std::atoi(store.getString("last", "-1").c_str()), lastReported) << "round " << round;
        }
        store.close();  // never carry an open connection into the next fork
    }
    EXPECT_GT(committed, 0) << "no writer got far enough to test anything";
    RecordProperty("committed", committed + 1);
}

}  // namespace

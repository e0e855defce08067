#pragma once
/// @file HostedGameTest.h
/// The common fixture of the game suites that talk to the host: a Stage, a fresh settings store
/// in the Stage's data folder, the recording FakeHost installed as the host port, FyxUtils'
/// class-wide state (bridge, sound, click guard, last screenshot) put back at its start, and the
/// log captured so a test can see what was logged or refused.
///
/// A suite that keeps more class-wide state resets it in resetSuiteState().

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Size.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"

namespace test {

class HostedGameTest : public ::testing::Test {
protected:
    /// framePixels: the Stage's window size in pixels.
    explicit HostedGameTest(engine::Size framePixels = engine::Size(1024, 768));

    /// Opens the settings store, resets FyxUtils' state, calls resetSuiteState(), then installs
    /// the host and starts capturing the log.
    void SetUp() override;
    /// Stops capturing, uninstalls the host, resets FyxUtils' state and closes the settings store.
    void TearDown() override;

    /// What a suite puts back at its start besides FyxUtils' state. Called by SetUp with the
    /// settings store open, before the host is installed and the log captured.
    virtual void resetSuiteState() {}

    /// True when some captured log line contains text.
    bool logged(const std::string& text) const;

    test::Stage stage;
    test::FakeHost host;
    /// Every log line since SetUp (any level the log lets through), as "<tag> <message>".
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

}  // namespace test

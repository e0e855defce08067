#pragma once
/// @file StateFixture.h
/// A booted engine with a fresh settings database, a fresh GameManager instance, and recorders
/// for what the game state sends out: host requests, notifications and log lines.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/bridge/HostPort.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"
#include "support/Stage.h"

namespace statetest {

/// Keeps every request the game makes of the host.
class RecordingHost : public HostPort {
public:
    void request(int code, const std::string& text) override { requests.emplace_back(code, text); }
    void requestWithReply(int code, int, const std::string& text) override { requests.emplace_back(code, text); }
    std::string requestText(int, const std::string&) override { return ""; }

    /// The texts sent with one code, in order.
    std::vector<std::string> texts(int code) const {
        std::vector<std::string> out;
        for (const auto& [c, t] : requests)
            if (c == code) out.push_back(t);
        return out;
    }

    std::vector<std::pair<int, std::string>> requests;
};

/// One heard notification: its name and the object it carried.
struct Heard {
    std::string name;
    engine::Object* object;
};

/// Listens to names on the shared notification centre for as long as it lives.
class NotificationLog : public engine::Object {
public:
    void listen(const std::string& name) {
        engine::NotificationCenter::shared().addObserver(
            this, engine::NotificationCenter::Callback(this, [this, name](engine::Object* o) { heard.push_back({name, o}); }),
            name);
    }
    /// How many posts of name were heard.
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const Heard& h : heard) n += h.name == name;
        return n;
    }
    ~NotificationLog() override { engine::NotificationCenter::shared().removeAllObservers(this); }

    std::vector<Heard> heard;
};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = stage.dataDir() + "settings.db";
        ASSERT_TRUE(engine::SettingsStore::shared().open(dbPath));
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::setHostPort(&host);
        previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            logLines.push_back(tag + " " + m);
        });
        gm = engine::makeRef<GameManager>();
        ASSERT_TRUE(gm->init());
        notes = engine::makeRef<NotificationLog>();
        notes->listen("goldChanged");
        notes->listen("gameScoreChanged");
    }

    void TearDown() override {
        notes = nullptr;
        engine::setLogSink(previousSink);
        FyxUtils::setHostPort(nullptr);
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::SettingsStore::shared().close();
    }

    /// True when some captured log line contains text.
    bool logged(const std::string& text) const {
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    test::Stage stage;
    std::string dbPath;
    RecordingHost host;
    engine::LogSink previousSink;
    std::vector<std::string> logLines;
    engine::Ref<GameManager> gm;
    engine::Ref<NotificationLog> notes;
};

}  // namespace statetest

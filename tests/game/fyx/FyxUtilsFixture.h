#pragma once
/// @file FyxUtilsFixture.h
/// The fixture of the bridge, sound and utility suites: a Stage, a fresh settings store in the
/// Stage's data folder, a FakeHost installed as the host port, FyxUtils' class-wide state reset,
/// and the log captured so a test can see what was refused.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/String.h"
#include "engine/base/Integer.h"
#include "engine/base/GameThread.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"
#include "support/game/HostedGameTest.h"

namespace fyxtest {

/// A handler target that records the replies it gets and the thread they arrive on.
class ReplyTarget : public engine::Object {
public:
    struct Reply {
        int value;
        std::string text;
        bool onGameThread;
    };
    void onReply(int value, const std::string& text) {
        replies.push_back({value, text, engine::GameThread::isCurrent() && std::this_thread::get_id() == gameThread});
    }
    std::vector<Reply> replies;
    std::thread::id gameThread = std::this_thread::get_id();
};

/// Records the notifications of the names it listens to, with the object's text or integer.
class NotificationLog : public engine::Object {
public:
    struct Heard {
        std::string name;
        std::string text;      ///< the String payload ("" otherwise)
        int integer = 0;       ///< the Integer payload (0 otherwise)
        bool isString = false;
        bool isInteger = false;
    };
    void listen(const std::string& name) {
        engine::NotificationCenter::shared().addObserver(
            this, engine::NotificationCenter::Callback(this, [this, name](engine::Object* o) {
                Heard h;
                h.name = name;
                if (auto* s = dynamic_cast<engine::String*>(o)) { h.text = s->value(); h.isString = true; }
                if (auto* i = dynamic_cast<engine::Integer*>(o)) { h.integer = i->value(); h.isInteger = true; }
                heard.push_back(h);
            }),
            name);
    }
    ~NotificationLog() override { engine::NotificationCenter::shared().removeAllObservers(this); }
    std::vector<Heard> heard;
};

/// The bridge, sound and utility suites need nothing beyond the hosted game fixture.
using FyxUtilsTestBase = test::HostedGameTest;

}  // namespace fyxtest

#pragma once
// Shared set-up for the action tests: a fresh director running an empty scene, nodes added to
// it, time driven by calling the action manager directly, and log lines captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/FrameTarget.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

namespace test {

/// A node that shows a percentage, standing in for the progress bar.
class ProgressNode : public engine::Node, public engine::ProgressTarget {
public:
    static ProgressNode* create() {
        auto* n = new ProgressNode();
        n->autorelease();
        return n;
    }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    float percent = 0.f;
};

/// A node that shows frame objects, standing in for the sprite.
class FrameNode : public engine::Node, public engine::FrameTarget {
public:
    static FrameNode* create() {
        auto* n = new FrameNode();
        n->autorelease();
        return n;
    }
    void setDisplayFrameObject(engine::Object* f) override {
        frame = f;
        shown.push_back(f);
    }
    engine::Object* displayFrameObject() const override { return frame.get(); }
    engine::Ref<engine::Object> frame;
    std::vector<engine::Object*> shown;  // every frame set, in order
};

class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director_ = engine::Director::getInstance();
        director_->reset();
        scene_ = engine::Scene::create();
        director_->runWithScene(scene_);
        previousSink_ = engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& msg) {
            if (level >= engine::LogLevel::Warning) logs_.push_back(msg);
        });
    }

    void TearDown() override {
        engine::setLogSink(previousSink_);
        director_->reset();
        engine::AutoreleasePool::shared().drain();
    }

    engine::ActionManager* manager() const { return director_->getActionManager(); }

    /// A plain node in the running scene at (10, 20).
    engine::Node* addNode() { return add(engine::Node::create()); }

    template <class N>
    N* add(N* n) {
        n->setPosition(10.f, 20.f);
        scene_->addChild(n);
        return n;
    }

    /// One action-manager update of dt seconds.
    void step(float dt) { manager()->update(dt); }
    void steps(int count, float dt) {
        for (int i = 0; i < count; ++i) step(dt);
    }

    /// True when some captured warning or error line contains text.
    bool logged(const std::string& text) const {
        for (const std::string& l : logs_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    engine::Director* director_ = nullptr;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> logs_;
    engine::LogSink previousSink_;
};

}  // namespace test

/*
 * Plays a script as input for the game, one command at a time. step() holds the cursor: begin()
 * starts the command at index_, progress() carries it on in later steps, and active_ tells which
 * of the two is next. Both answer whether the command is done, so a chain of finished ones runs
 * through in a single step. A run-time error and quit end the script by moving index_ to the end
 * of the list, which is the state finished() reads.
 */
#include "host/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/nodes/Scene.h"
#include "fyx/plistnode/FyxNodePList.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "host/HostInput.h"

using engine::Vec2;
using Type = Script::Command::Type;

namespace {
// The clock counts whole microseconds, so frame times add up a little short of exact seconds.
constexpr double kEpsilon = 1e-4;
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}  // namespace

ScriptRunner::ScriptRunner(Script script, HostInput& input, Screenshot shot, std::function<void()> quit)
    : script_(std::move(script)), input_(input), shot_(std::move(shot)), quit_(std::move(quit)) {}

void ScriptRunner::step(double now) {
    const auto& commands = script_.commands();
    bool first = true;
    while (index_ < commands.size()) {
        const Command& c = commands[index_];
        bool done;
        if (!active_) {
            // Timing starts at the step that reached the command, not at the moment its
            // predecessor was due, so overshoot is not made up. With frames 0.3 s apart, two waits
            // of 0.5 s from time 0 end at 0.6 and 1.2.
            start_ = now;
            framesSeen_ = 0;
            active_ = true;
            done = begin(c);
        } else {
            // Only the command carried over from an earlier step has seen a new frame.
            if (first) ++framesSeen_;
            done = progress(c, now);
        }
        first = false;
        if (!done) return;
        active_ = false;
        // A failed tapkey has put index_ at the end and still answered true; leaving here keeps
        // the increment below from pushing it past the end.
        if (index_ >= commands.size()) return;  // stopped by a run-time error
        if (c.type == Type::Quit) {
            index_ = commands.size();
            return;
        }
        ++index_;
    }
}

void ScriptRunner::twoFingers(const Command& c, float f, Vec2& a, Vec2& b) const {
    if (c.type == Type::Pinch) {
        // from and to are distances between the fingers, so each finger stands half the span from
        // the centre on a horizontal line. From 100 to 300 at f = 0.5 the span is 200 and the
        // fingers are at a.x - 100 and a.x + 100.
        const float half = (c.from + (c.to - c.from) * f) / 2.f;
        a = c.a - Vec2(half, 0);
        b = c.a + Vec2(half, 0);
    } else {
        // The angle is interpolated without wrapping, so a twist from 0 to 720 degrees makes two
        // full turns.
        const float rad = (c.fromDeg + (c.toDeg - c.fromDeg) * f) * kDegToRad;
        const Vec2 off(std::cos(rad) * c.radius, std::sin(rad) * c.radius);
        a = c.a + off;
        b = c.a - off;
    }
}

bool ScriptRunner::begin(const Command& c) {
    switch (c.type) {
        case Type::Wait:
            return c.seconds <= kEpsilon;
        case Type::Frames:
            return c.frames <= 0;
        case Type::Tap:
        case Type::Drag:
            tapPoint_ = c.a;
            input_.fingersDown({0}, {input_.designToPixels(c.a)});
            return false;
        case Type::TapKey: {
            std::string why;
            // The lookup happens once, at the press. tapPoint_ keeps the result, so the release
            // lands on the same design point even if the node moves or disappears in between.
            if (!findKeyPoint(c.text, tapPoint_, why)) {
                errors_.push_back("line " + std::to_string(c.line) + ": tapkey " + c.text + ": " + why);
                engine::log(engine::LogLevel::Error, "host", "script %s", errors_.back().c_str());
                index_ = script_.commands().size();  // the rest of the script would act blind
                if (quit_) quit_();
                return true;
            }
            input_.fingersDown({0}, {input_.designToPixels(tapPoint_)});
            return false;
        }
        case Type::Enter:
            input_.type("\n");
            return true;
        case Type::Background:
            // The order matters: input is cancelled before the background hook runs, not after it.
            input_.cancelAll();
            if (background_) background_();
            return true;
        case Type::Foreground:
            if (foreground_) foreground_();
            return true;
        case Type::Pinch:
        case Type::Twist: {
            Vec2 a, b;
            twoFingers(c, 0.f, a, b);
            input_.fingersDown({0, 1}, {input_.designToPixels(a), input_.designToPixels(b)});
            return false;
        }
        case Type::Key:
            if (c.key == Command::Key::Back)
                input_.back();
            else
                input_.menu();
            return true;
        case Type::Text:
            input_.type(c.text);
            return true;
        case Type::Screenshot:
            // An unset callback counts as a failure like a false answer. Unlike a failed tapkey,
            // this does not stop the script.
            if (!shot_ || !shot_(c.text)) {
                ++failures_;
                engine::log(engine::LogLevel::Error, "host", "script line %d: the screenshot %s was not written",
                            c.line, c.text.c_str());
            }
            return true;
        case Type::Quit:
            if (quit_) quit_();
            return true;
    }
    return true;
}

bool ScriptRunner::progress(const Command& c, double now) {
    const double elapsed = now - start_;
    // The fraction is capped at exactly 1, which the f < 1 tests below rely on to end a gesture.
    // The epsilon lets a one-second drag seen at 0.99995 s finish in that frame instead of one
    // later, and a duration near zero gives 1 without dividing by it.
    const float f = c.seconds > kEpsilon ? static_cast<float>(std::min(1.0, (elapsed + kEpsilon) / c.seconds)) : 1.f;
    switch (c.type) {
        case Type::Wait:
            return elapsed + kEpsilon >= c.seconds;
        case Type::Frames:
            return framesSeen_ >= c.frames;
        case Type::Tap:
        case Type::TapKey:
            input_.fingersUp({0}, {input_.designToPixels(tapPoint_)});
            return true;
        case Type::Drag: {
            const Vec2 p = input_.designToPixels(c.a + (c.b - c.a) * f);
            // The last step sends a move as well, so the end point is reached before the release.
            // A drag of zero seconds is thus a press, then one jump to the end and the release in
            // the next step.
            input_.fingersMove({0}, {p});
            if (f < 1.f) return false;
            input_.fingersUp({0}, {p});
            return true;
        }
        case Type::Pinch:
        case Type::Twist: {
            Vec2 a, b;
            twoFingers(c, f, a, b);
            const std::vector<Vec2> px{input_.designToPixels(a), input_.designToPixels(b)};
            input_.fingersMove({0, 1}, px);
            if (f < 1.f) return false;
            input_.fingersUp({0, 1}, px);
            return true;
        }
        default:
            return true;
    }
}

double ScriptRunner::secondsUntilDue(double now) const {
    if (!active_ || index_ >= script_.commands().size()) return 0.0;
    const Command& c = script_.commands()[index_];
    if (c.type != Type::Wait) return 0.0;
    // A wait of 2 s started at 10 answers 0.5 at 11.5, and 0 once it is overdue. A wait that
    // step() has not begun yet also answers 0, since start_ is not set for it.
    return std::max(0.0, start_ + c.seconds - now);
}

namespace {

/// Depth first in drawing order: asks each scene-file layer and property-list node for key; answers the first node that
/// is running and visible, remembering in `hidden` whether a layer had it but not shown.
engine::Node* findKeyNode(engine::Node* node, const std::string& key, bool& hidden) {
    if (!node) return nullptr;
    engine::Node* found = nullptr;
    if (auto* layer = dynamic_cast<FyxLayerJson*>(node))
        found = layer->getSubNodeByKey(key);
    else if (auto* plist = dynamic_cast<FyxNodePList*>(node))
        found = plist->getSubNodeByKey(key);
    // A match that cannot be tapped does not end the search: its children and the nodes after it
    // are still tried, and hidden only matters if nothing better turns up.
    if (found) {
        if (found->isRunning() && found->isVisibleInTree()) return found;
        hidden = true;
    }
    // The first usable match wins, so the children must be in drawing order before they are
    // walked.
    node->sortAllChildren();
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findKeyNode(child, key, hidden)) return found;
    return nullptr;
}

}  // namespace

bool ScriptRunner::findKeyPoint(const std::string& key, Vec2& point, std::string& why) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // During a fade the running scene is the transition itself, so the search goes to the scene
    // being faded in.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) {
        why = "no scene is running";
        return false;
    }
    bool hidden = false;
    engine::Node* node = findKeyNode(scene, key, hidden);
    if (!node) {
        why = hidden ? "the node is not visible" : "no scene file or property list of the running scene has this key";
        return false;
    }
    const engine::Rect box = node->getBoundingBoxInWorld();
    point = Vec2(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
    return true;
}

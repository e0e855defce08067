/*
 * Turns the JSON description of a keyframe animation into ready-made engine actions, one per
 * animated node, and plays, stops and retargets them as a group. createFromJson builds a sequence
 * of eased steps for each node it can look up and stores node and action together as an entry.
 * Playing and stopping walk those entries and reuse the same action objects each time, so an
 * action has to be free of its old target before it runs again. Whether the animation is playing
 * is not stored but read from the actions' targets.
 */
#include "fyx/scenefile/FyxJsonAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"
#include "fyx/scenefile/FyxJsonReader.h"
#include "yol/json/Json.h"

using engine::ActionInterval;
using engine::EaseType;

namespace {

/// The curves of tweenType 1..27, in the scene editor's numbering.
constexpr EaseType kTweenCurves[] = {
    EaseType::SineIn,    EaseType::SineOut,    EaseType::SineInOut,   // 1-3
    EaseType::QuadIn,    EaseType::QuadOut,    EaseType::QuadInOut,   // 4-6
    EaseType::CubicIn,   EaseType::CubicOut,   EaseType::CubicInOut,  // 7-9
    EaseType::QuartIn,   EaseType::QuartOut,   EaseType::QuartInOut,  // 10-12
    EaseType::QuintIn,   EaseType::QuintOut,   EaseType::QuintInOut,  // 13-15
    EaseType::ExpoIn,    EaseType::ExpoOut,    EaseType::ExpoInOut,   // 16-18
    EaseType::CircIn,    EaseType::CircOut,    EaseType::CircInOut,   // 19-21
    EaseType::ElasticIn, EaseType::BackOut,    EaseType::BackInOut,   // 22-24
    EaseType::BounceIn,  EaseType::BounceOut,  EaseType::BounceInOut, // 25-27
};
// Taken from the table's size, so the range check in easeWithTweenType follows when curves are
// added.
constexpr int kTweenCurveCount = static_cast<int>(sizeof(kTweenCurves) / sizeof(kTweenCurves[0]));

/// The Bézier tween's parameter list holds four points (x, y pairs); the curve of t uses the
/// middle four numbers, the two control points.
constexpr int kBezierParameterCount = 8;

// Clamped before the cast because a uint8_t would wrap: 300 becomes 255 here, not 44, and -5
// becomes 0.
uint8_t clampOpacity(int opacity) { return static_cast<uint8_t>(std::clamp(opacity, 0, 255)); }

}  // namespace

FyxJsonAnimation::FyxJsonAnimation(std::string name, float duration, bool loop)
    : name_(std::move(name)), duration_(duration), loop_(loop) {}

// Drops the references held by the entries; it does not itself stop actions that are still
// running.
FyxJsonAnimation::~FyxJsonAnimation() = default;

// Wraps action in the curve that tweenType selects: -1 takes a custom Bézier from params, 1 to 27
// a curve of the table. When no curve applies the action itself comes back, so the result is null
// only for a null action and the caller can use it unchecked.
ActionInterval* FyxJsonAnimation::easeWithTweenType(ActionInterval* action, int tweenType, const yol::Json* params) {
    if (!action) return nullptr;
    if (tweenType == -1) {
        if (yol::Json_getSize(params) != kBezierParameterCount) return action;
        float p[4];
        for (int i = 0; i < 4; ++i) {
            // Skips the first point: i = 0 to 3 reads items 2 to 5, and items 0, 1, 6 and 7 are
            // ignored.
            const yol::Json* number = yol::Json_getItemAt(params, i + 2);
            if (number->type != yol::Json_Number) return action;
            p[i] = number->valueFloat;
        }
        return engine::EaseBezier::create(action, p[0], p[1], p[2], p[3]);
    }
    if (tweenType < 1 || tweenType > kTweenCurveCount) return action;  // 0 and unknown: linear
    // Types count from 1 and the table from 0: type 5 reads entry 4, QuadOut.
    return engine::EaseFunction::create(action, kTweenCurves[tweenType - 1]);
}

// Null is returned only for a missing name or an empty node list. Nodes that cannot be used are
// skipped one by one, so an animation without any entry is possible.
std::unique_ptr<FyxJsonAnimation> FyxJsonAnimation::createFromJson(const yol::Json* json, const NodeLookup& lookup) {
    const std::string name = FyxJsonReader::getString(json, "name", "", "animation");
    const std::string where = "animation \"" + name + "\"";
    if (name.empty()) {
        FyxJsonReader::warn("FyxJsonAnimation::createFromJson", where, "has no name; skipped");
        return nullptr;
    }
    const yol::Json* nodeList = FyxJsonReader::getArray(json, "actionnodelist", where);
    if (yol::Json_getSize(nodeList) == 0) {
        FyxJsonReader::warn("FyxJsonAnimation::createFromJson", where, "animates no node; skipped");
        return nullptr;
    }
    const bool loop = FyxJsonReader::getBool(json, "loop", false, where);
    const float unitTime = FyxJsonReader::getFloat(json, "unittime", 0.1f, where);
    auto animation = std::make_unique<FyxJsonAnimation>(name, 0.f, loop);

    float duration = 0.f;
    for (const yol::Json* entry = nodeList->child; entry; entry = entry->next) {
        const std::string key = FyxJsonReader::getString(entry, "name", "", where);
        const std::string nodeWhere = where + " node \"" + key + "\"";
        // An empty lookup function finds nothing, so each entry is then skipped with a warning.
        engine::Node* node = lookup ? lookup(key) : nullptr;
        if (!node) {
            FyxJsonReader::warn("FyxJsonAnimation::createFromJson", nodeWhere, "is not registered; skipped");
            continue;
        }
        const yol::Json* frames = FyxJsonReader::getArray(entry, "actionframelist", nodeWhere);
        if (yol::Json_getSize(frames) == 0) {
            FyxJsonReader::warn("FyxJsonAnimation::createFromJson", nodeWhere, "has no keyframes; skipped");
            continue;
        }
        // Keyframe positions are measured from the parent's anchor point, as widget positions are.
        engine::Vec2 origin;
        // Read once, at load: a parent of 200 x 100 with anchor (0.5, 0.5) gives the origin (100,
        // 50), and a keyframe at x = -20 moves the node to x = 80. A later change of the parent's
        // size or anchor does not reach the finished actions.
        if (engine::Node* parent = node->getParent()) {
            const engine::Size size = parent->getContentSize();
            const engine::Vec2 anchor = parent->getAnchorPoint();
            origin = engine::Vec2(size.width * anchor.x, size.height * anchor.y);
        }

        std::vector<engine::FiniteTimeAction*> segments;
        int previousFrame = 0;
        for (const yol::Json* frame = frames->child; frame; frame = frame->next) {
            const int frameId = FyxJsonReader::getInt(frame, "frameid", 0, nodeWhere);
            // A step lasts from the keyframe before it to its own: with unitTime 0.1, frames 0, 10
            // and 25 give steps of 0, 1 and 1.5 seconds. A first keyframe at 0 therefore sets the
            // starting pose at once.
            float seconds = static_cast<float>(frameId - previousFrame) * unitTime;
            if (seconds < 0.f) {
                FyxJsonReader::warn("FyxJsonAnimation::createFromJson", nodeWhere,
                                    "keyframe " + std::to_string(frameId) + " comes before the one above it; it is instant");
                seconds = 0.f;
            }
            previousFrame = frameId;
            const engine::Vec2 position(origin.x + FyxJsonReader::getFloat(frame, "positionx", 0.f, nodeWhere),
                                        origin.y + FyxJsonReader::getFloat(frame, "positiony", 0.f, nodeWhere));
            const float rotation = FyxJsonReader::getFloat(frame, "rotation", 0.f, nodeWhere);
            const float scaleX = FyxJsonReader::getFloat(frame, "scalex", 1.f, nodeWhere);
            const float scaleY = FyxJsonReader::getFloat(frame, "scaley", 1.f, nodeWhere);
            const uint8_t opacity = clampOpacity(FyxJsonReader::getInt(frame, "opacity", 255, nodeWhere));
            const int tweenType = FyxJsonReader::getInt(frame, "tweenType", 0, nodeWhere);
            const yol::Json* tweenParameter = yol::Json_getItem(frame, "tweenParameter");

            // The four changes run side by side for the same time, so one ease around the group
            // bends them all alike.
            engine::Spawn* step = engine::Spawn::create({
                engine::MoveTo::create(seconds, position),
                engine::RotateTo::create(seconds, rotation),
                engine::ScaleTo::create(seconds, scaleX, scaleY),
                engine::FadeTo::create(seconds, opacity),
            });
            // The curve of a keyframe shapes the way into it, not the way out.
            segments.push_back(easeWithTweenType(step, tweenType, tweenParameter));
        }
        // The longest node decides: last frames 10 and 25 at 0.1 give 2.5 seconds, which is one
        // pass even when looping.
        duration = std::max(duration, static_cast<float>(previousFrame) * unitTime);

        ActionInterval* sequence = engine::Sequence::create(segments);
        engine::Action* action = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(sequence)) : sequence;
        // The tag goes on the outermost action, since that is the one given to runAction and
        // searched for by stopActionByTag.
        action->setTag(FyxJsonReader::getInt(entry, "ActionTag", 0, nodeWhere));
        animation->addNodeAction(node, action);
    }
    animation->setDuration(duration);
    return animation;
}

void FyxJsonAnimation::addNodeAction(engine::Node* node, engine::Action* action) {
    if (!node || !action) return;
    entries_.push_back(Entry{engine::Ref<engine::Node>(node), engine::Ref<engine::Action>(action)});
}

// Starts each action from its beginning, also when the animation is already playing. With
// stopAllActions the nodes lose their other actions too; without it only those found by tag or by
// the entry itself.
void FyxJsonAnimation::playAnimation(bool stopAllActions) {
    // Copied: an action's start may run game code that changes this animation.
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
        if (stopAllActions) e.node->stopAllActions();
        else e.node->stopActionByTag(e.action->getTag());
        // The tag search may have found another action of that tag; an action object runs on one
        // node at a time, so make sure this one is free.
        if (e.action->getTarget()) e.action->getTarget()->stopAction(e.action.get());
        e.node->runAction(e.action.get());
    }
}

// Nodes stay in the pose they have reached; nothing is put back.
void FyxJsonAnimation::stopAnimation() {
    // The copy also holds references, so nodes and actions outlive the loop even if stopping
    // changes entries_.
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
        e.node->stopActionByTag(e.action->getTag());
        if (e.action->getTarget()) e.action->getTarget()->stopAction(e.action.get());
    }
}

// True while at least one entry still runs, so nodes with shorter tracks may already be at rest.
bool FyxJsonAnimation::isAnimationPlaying() const {
    // A running action has a target: the manager clears it when the action stops or ends.
    for (const Entry& e : entries_) {
        if (e.action->getTarget() == e.node.get()) return true;
    }
    return false;
}

// Hands the entries of one node to another and returns how many changed. The action is not started
// on the new node; that takes another playAnimation. Positions keep the origin computed from the
// old node's parent.
int FyxJsonAnimation::replaceNode(engine::Node* from, engine::Node* to) {
    if (!from || !to || from == to) return 0;
    int changed = 0;
    for (Entry& e : entries_) {
        if (e.node.get() != from) continue;
        // Must come before the reassignment: the entry's reference may be the last one keeping
        // from alive.
        if (e.action->getTarget() == from) from->stopAction(e.action.get());
        e.node = to;
        ++changed;
    }
    return changed;
}

engine::Node* FyxJsonAnimation::getNode(size_t i) const { return i < entries_.size() ? entries_[i].node.get() : nullptr; }

engine::Action* FyxJsonAnimation::getAction(size_t i) const {
    return i < entries_.size() ? entries_[i].action.get() : nullptr;
}

#pragma once
/// @file FyxJsonAnimation.h
/// One keyframe animation of a UI scene file: for each animated node, one action (a sequence of
/// keyframe segments, each a parallel move, rotate, scale and fade, eased as the keyframe says)
/// run under the node's "ActionTag".
///
/// Scene-file format of one animation (an entry of "animation"."actionlist"; keys ignore case):
///
///     name            string, required   the animation's name
///     loop            bool, false        repeat forever
///     unittime        float, 0.1         seconds per frame unit
///     actionnodelist  array              one entry per animated node:
///         name             string   the node's registry key (an unknown key skips the entry)
///         ActionTag        int, 0   the engine action tag of the node's action
///         actionframelist  array    keyframes, in order:
///             frameid, positionx, positiony, rotation (0), scalex, scaley (1), opacity (255),
///             tweenType (0), tweenParameter (array of numbers, for tweenType -1 only)
///
/// A keyframe's segment lasts (frameid - previous frameid) × unittime seconds (the previous
/// frameid is 0 before the first keyframe); it moves to (positionx, positiony) measured from the
/// parent's anchor point (parent content size × parent anchor), rotates to rotation (degrees,
/// clockwise), scales to (scalex, scaley) and fades to opacity, all over the segment, eased by
/// tweenType (see `easeWithTweenType`). The animation lasts the largest last frameid × unittime
/// over its nodes.
///
/// Ownership: the animation retains its nodes and their actions (so playing or asking about it
/// never reaches a node that has gone); the FyxLayerJson that read it owns it and destroys it with
/// itself. The same action objects run again at every play. Game thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Action;
class ActionInterval;
class Node;
}  // namespace engine

namespace yol {
struct Json;
}

class FyxJsonAnimation {
public:
    /// Finds an animated node by its registry key (null when the key is not registered).
    using NodeLookup = std::function<engine::Node*(const std::string& key)>;

    /// An empty animation of duration seconds.
    FyxJsonAnimation(std::string name, float duration, bool loop);
    /// Releases the nodes and the actions (running actions keep running until they end).
    ~FyxJsonAnimation();
    FyxJsonAnimation(const FyxJsonAnimation&) = delete;
    FyxJsonAnimation& operator=(const FyxJsonAnimation&) = delete;

    /// Reads one entry of "actionlist". Nodes are found with lookup(key). Answers null
    /// (logged) for an entry without "name" or with an empty "actionnodelist"; entries of
    /// unknown nodes or without keyframes are skipped (logged).
    static std::unique_ptr<FyxJsonAnimation> createFromJson(const yol::Json* json, const NodeLookup& lookup);
    /// Wraps action in the easing named by a scene file's tweenType: -1 a cubic Bézier over the
    /// 3rd to 6th numbers of params (only when params holds exactly 8 numbers, else no easing);
    /// 0 none; 1-3 sine in, out, in-out; 4-6 quadratic; 7-9 cubic; 10-12 quartic; 13-15
    /// quintic; 16-18 exponential; 19-21 circular; 22 elastic in; 23 back out; 24 back in-out;
    /// 25-27 bounce in, out, in-out; any other value none. Answers action itself when there is
    /// no easing, else an autoreleased easing that retains it.
    static engine::ActionInterval* easeWithTweenType(engine::ActionInterval* action, int tweenType,
                                                     const yol::Json* params);

    /// Adds one animated node and the action it runs (both retained). Null either: ignored.
    void addNodeAction(engine::Node* node, engine::Action* action);

    /// Runs each node's action from its start, after stopping all of the node's actions
    /// (stopAllActions) or only its action with the same tag (and this animation's own).
    void playAnimation(bool stopAllActions);
    /// Stops each node's action with the animation's tag, and this animation's own action.
    void stopAnimation();
    /// True while any node still runs this animation's action.
    bool isAnimationPlaying() const;

    /// Animates `to` in place of `from` (both nodes, `to` retained): a running action on `from`
    /// is stopped. Answers how many entries changed.
    int replaceNode(engine::Node* from, engine::Node* to);

    const std::string& getName() const { return name_; }
    /// Seconds.
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    bool isLoop() const { return loop_; }
    /// The animated nodes and their actions, in file order.
    size_t getNodeCount() const { return entries_.size(); }
    engine::Node* getNode(size_t i) const;
    engine::Action* getAction(size_t i) const;

private:
    struct Entry {
        engine::Ref<engine::Node> node;
        engine::Ref<engine::Action> action;
    };

    std::string name_;
    float duration_;
    bool loop_;
    std::vector<Entry> entries_;
};

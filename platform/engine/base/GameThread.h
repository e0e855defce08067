#pragma once
/// @file GameThread.h
/// Which thread is the game thread. Nodes, actions, the scheduler, audio, settings and
/// notifications belong to it; other threads hand work over with Director::runOnGameThread.

namespace engine {

class GameThread {
public:
    /// Makes the calling thread the game thread (the director does this when it boots).
    static void adoptCurrent();
    /// True on the game thread, and on any thread before a game thread was adopted.
    static bool isCurrent();
};

}  // namespace engine

/*
 * Holds the game thread's id in one atomic, where a default id means that no thread was adopted
 * yet.
 */
#include "engine/base/GameThread.h"

#include <atomic>
#include <thread>

namespace engine {
namespace {
std::atomic<std::thread::id> gGameThread{};
}

void GameThread::adoptCurrent() { gGameThread.store(std::this_thread::get_id()); }

bool GameThread::isCurrent() {
    std::thread::id id = gGameThread.load();
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

}  // namespace engine

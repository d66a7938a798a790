/*
 * Passes one pending descriptor to a worker thread under a single mutex and condition variable; a
 * newer ask replaces one not yet taken. Nothing wanted and not busy means idle, the state drain
 * and the destructor wait for.
 */
#include "World/JournalSyncer.h"

#include <unistd.h>

namespace kw {

JournalSyncer::~JournalSyncer() {
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return wanted < 0 && !busy; });
        quit = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
}

void JournalSyncer::request(int fd) {
    {
        std::lock_guard<std::mutex> hold(lock);
        wanted = fd;
        if (!worker.joinable()) worker = std::thread(&JournalSyncer::run, this);
    }
    changed.notify_all();
}

void JournalSyncer::drain() {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return wanted < 0 && !busy; });
}

bool JournalSyncer::takeFailure() {
    std::lock_guard<std::mutex> hold(lock);
    const bool was = failed;
    failed = false;
    return was;
}

void JournalSyncer::run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this] { return wanted >= 0 || quit; });
        if (wanted < 0) return;
        const int fd = wanted;
        wanted = -1;
        // Set under the same hold that clears wanted; otherwise drain could see an idle syncer
        // before the sync has run.
        busy = true;
        hold.unlock();
        const bool ok = ::fdatasync(fd) == 0;
        hold.lock();
        busy = false;
        failed = failed || !ok;
        changed.notify_all();
    }
}

}  // namespace kw

// Syncs an edit journal's file to the disk on a thread of its own, so that
// the wait for the disk (a few milliseconds, far more on a busy disk) never
// falls into a server's tick or a game's frame. The owner asks and goes on;
// asks that come while a sync is under way are served by one more sync.
// It owns no file: the owner drains it before it closes the descriptor.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kw {

class JournalSyncer {
public:
    JournalSyncer() = default;
    ~JournalSyncer();  // waits for the sync under way and for those asked for
    JournalSyncer(const JournalSyncer&) = delete;
    JournalSyncer& operator=(const JournalSyncer&) = delete;

    // Asks for an fdatasync of fd and returns at once; the thread starts
    // with the first ask.
    void request(int fd);
    // Returns once every sync asked for is done: before fd is closed.
    void drain();
    // True when a sync failed since the last call.
    bool takeFailure();

private:
    void run();

    std::mutex lock;
    std::condition_variable changed;
    std::thread worker;
    int wanted = -1;  // the fd to sync next; -1: nothing asked
    bool busy = false;
    bool failed = false;
    bool quit = false;
};

}  // namespace kw

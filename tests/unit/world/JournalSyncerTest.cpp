// The journal's syncs run aside: asked for, they are done by the time the
// owner drains; a sync the kernel refuses is said once; a writer that is
// closed with syncs under way leaves every record in its file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "World/EditJournal.h"
#include "World/JournalSyncer.h"
#include "support/TestSupport.h"

namespace {

TEST(JournalSyncer, ASyncOfAFileSucceedsAndOneOfAPipeFailsOnce) {
    kwtest::ScratchDir dir;
    const int file = ::open("synced", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        kw::JournalSyncer syncer;
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(::write(file, "x", 1), 1);
            syncer.request(file);
        }
        syncer.drain();
        EXPECT_FALSE(syncer.takeFailure());
        // A pipe cannot be synced: fdatasync says EINVAL.
        syncer.request(pipeEnds[0]);
        syncer.drain();
        EXPECT_TRUE(syncer.takeFailure());
        EXPECT_FALSE(syncer.takeFailure()) << "a failure is said once";
        syncer.request(file);
    }  // the destructor waits for the last sync
    ::close(file);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(JournalSyncer, AWriterClosedWhileItsSyncsRunKeepsEveryRecord) {
    kwtest::ScratchDir dir;
    kw::JournalRecord r;
    r.player = "Ada";
    r.y = 2;
    r.after = 3;
    {
        kw::JournalWriter writer("World1.dump.journal");
        ASSERT_TRUE(writer.open());
        for (int i = 0; i < 200; ++i) {
            r.timeMs = uint64_t(i);
            r.x = static_cast<uint8_t>(i);
            ASSERT_TRUE(writer.append(r));
            // Every append asks: most asks come while a sync is under way.
            EXPECT_TRUE(writer.sync(uint64_t(i), 0));
        }
        EXPECT_EQ(writer.syncCount(), 200u);
    }
    const kw::JournalContents c = kw::readJournalFile("World1.dump.journal");
    ASSERT_TRUE(c.header);
    ASSERT_EQ(c.records.size(), 200u);
    EXPECT_EQ(c.records[199].x, 199);
    EXPECT_EQ(c.damaged, 0u);
}

}  // namespace

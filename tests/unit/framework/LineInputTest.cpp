// Lines read without waiting: split from any pieces, from a pipe to its end,
// and from a FIFO that one writer after another opens and closes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Core/Files.h"
#include "Core/LineInput.h"
#include "support/TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LineInput, PiecesBecomeWholeLinesAndAnOverlongOneIsDroppedWhole) {
    kw::LineBuffer b;
    Lines lines;
    b.add("li", 2, lines);
    EXPECT_TRUE(lines.empty());
    b.add("st\r\nsay hi\n\nkick", 17, lines);
    EXPECT_EQ(lines, (Lines{"list", "say hi", ""}));
    const std::string overlong = std::string(kw::LINE_INPUT_MAX_CHARS + 1, 'x') + "\nsave\n";
    lines.clear();
    b.add(overlong.data(), overlong.size(), lines);
    // "kick" was the start of the overlong line.
    EXPECT_EQ(lines, (Lines{"save"}));
    const std::string longest = std::string(kw::LINE_INPUT_MAX_CHARS, 'y') + "\n";
    lines.clear();
    b.add(longest.data(), longest.size(), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kw::LINE_INPUT_MAX_CHARS);
}

TEST(LineInput, APipeIsReadWithoutWaitingToItsEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    kw::LineReader reader(fds[0]);
    Lines lines;
    reader.take(lines);
    EXPECT_TRUE(lines.empty()) << "nothing written: no wait, no line";
    EXPECT_FALSE(reader.ended());
    ASSERT_EQ(write(fds[1], "help\nsto", 8), 8);
    reader.take(lines);
    EXPECT_EQ(lines, (Lines{"help"}));
    close(fds[1]);
    lines.clear();
    reader.take(lines);
    EXPECT_EQ(lines, (Lines{"sto"})) << "what the writer left without a line end";
    EXPECT_TRUE(reader.ended());
    close(fds[0]);
}

TEST(LineInput, AFifoTakesOneWriterAfterAnotherAndSaysWhenNobodyReads) {
    kwtest::ScratchDir dir;
    std::string error;
    EXPECT_FALSE(kw::sendLineToFifo("console", "list", error));
    EXPECT_EQ(error, "console is no command FIFO (is the server started with --console-fifo console?)");
    {
        kw::FifoLines fifo("console");
        ASSERT_TRUE(fifo.open(error)) << error;
        Lines lines;
        fifo.take(lines);
        EXPECT_TRUE(lines.empty());
        for (const char* command : {"say one", "say two", "say three"}) {
            ASSERT_TRUE(kw::sendLineToFifo("console", command, error)) << error;
            fifo.take(lines);
            fifo.take(lines);
        }
        EXPECT_EQ(lines, (Lines{"say one", "say two", "say three"}));
        EXPECT_FALSE(kw::sendLineToFifo("console", std::string(5000, 'x'), error));
    }
    // The FIFO stays; nobody has it open now.
    EXPECT_FALSE(kw::sendLineToFifo("console", "list", error));
    EXPECT_EQ(error, "no server reads console");
    // A path that is something else is no FIFO to read.
    ASSERT_TRUE(kw::writeFile("plain", "x", 1));
    kw::FifoLines plain("plain");
    EXPECT_FALSE(plain.open(error));
    EXPECT_EQ(error, "plain is not a FIFO");
}

}  // namespace

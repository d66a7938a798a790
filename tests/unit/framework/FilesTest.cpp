/*
 * Exercises the file helpers on a real file system, and the exit status of a fatal error. Writes
 * go to a temporary beside the target which is then renamed over it, so the tests check both the
 * content under the final name and the directory listing. Failures are provoked with directories
 * in the way and with a file size limit, and the old content must survive them. The size limit is
 * set in a forked child, because it would otherwise bind the whole test process.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Fatal.h"
#include "Core/Files.h"
#include "support/TestSupport.h"

using namespace kw;

namespace {

// The tests use bare relative names and compare whole listings of ".", so they depend on the base
// class for an empty working directory.
class FilesTest : public kwtest::ScratchDirTest {};

// A missing file reads as 0 bytes, and whatever the caller had put in the buffer stays there.
TEST_F(FilesTest, ReadMissingLeavesBufferUntouched) {
    unsigned char buf[4] = {1, 2, 3, 4};
    EXPECT_FALSE(fileExists("nothing.here"));
    EXPECT_EQ(readFile("nothing.here", buf, 4), 0u);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[3], 4);
}

TEST_F(FilesTest, WriteTruncatesAndReadsShort) {
    const unsigned char eight[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    const unsigned char three[3] = {0, 10, 13};  // bytes that a text mode would translate
    writeFile("f.bin", eight, 8);
    writeFile("f.bin", three, 3);
    unsigned char buf[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(readFile("f.bin", buf, 8), 3u);
    EXPECT_EQ(buf[1], 10);
    EXPECT_EQ(buf[2], 13);
    // Past the three bytes read, the buffer keeps its own 7; a 9 here would be left over from the
    // first, longer write.
    EXPECT_EQ(buf[3], 7);
    EXPECT_EQ(readWholeFile("f.bin", 100).size(), 3u);
    // A limit below the file's size cuts the result instead of failing.
    EXPECT_EQ(readWholeFile("f.bin", 2).size(), 2u);
    removeFile("f.bin");
    EXPECT_FALSE(fileExists("f.bin"));
    removeFile("f.bin");  // a second removal is harmless
}

TEST(FatalErrorTest, ExitsWithStatusOne) {
    // The call runs in a child process; the empty pattern matches any error output, so only the
    // status is checked.
    EXPECT_EXIT(fatalError("Unknown terrain source!"), ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {

// Sorted because directory iteration has no fixed order. Dot files are listed too, so a leftover
// temporary shows up.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(FilesTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    ASSERT_TRUE(writeFile("World3.dump", "old content", 11));
    ASSERT_TRUE(writeFile("World3.dump", "new", 3));
    // Overwriting in place without truncation would give "new content" here.
    EXPECT_EQ(readWholeFile("World3.dump", 100), std::vector<unsigned char>({'n', 'e', 'w'}));
    EXPECT_EQ(namesIn("."), std::vector<std::string>({"World3.dump"}));
    // A null pointer is allowed with length 0 and still creates the file.
    EXPECT_TRUE(writeFile("empty", nullptr, 0));
    EXPECT_TRUE(fileExists("empty"));
    EXPECT_EQ(readWholeFile("empty", 10).size(), 0u);
}

// The temporary shares the target's directory because a rename cannot cross file systems, and the
// process id keeps two processes from using the same name.
TEST_F(FilesTest, TemporaryNameIsHiddenBesideTheFile) {
    const std::string pid = std::to_string(getpid());
    EXPECT_EQ(temporaryFileName("World3.dump"), ".World3.dump.tmp-" + pid);
    EXPECT_EQ(temporaryFileName("sub/dir/general.settings"), "sub/dir/.general.settings.tmp-" + pid);
    EXPECT_EQ(temporaryFileName("/abs/x"), "/abs/.x.tmp-" + pid);
}

TEST_F(FilesTest, FailedWriteKeepsOldFileAndRemovesTemporary) {
    // The name is taken by a directory: the rename fails after the data was written.
    ASSERT_TRUE(std::filesystem::create_directory("World5.dump"));
    EXPECT_FALSE(writeFile("World5.dump", "abc", 3));
    EXPECT_TRUE(std::filesystem::is_directory("World5.dump"));
    EXPECT_EQ(namesIn("."), std::vector<std::string>({"World5.dump"}));
    // No directory to write into.
    EXPECT_FALSE(writeFile("missing/World1.dump", "abc", 3));
    EXPECT_FALSE(fileExists("missing"));
}

// Faults even root cannot write past: the temporary's name taken by a
// directory, and a disk that fills up in the middle of the write (a file
// size limit, in a child process).
TEST_F(FilesTest, AWriteThatCannotFinishKeepsOldContent) {
    ASSERT_TRUE(writeFile("toggles.settings", "\1\0\1", 3));
    const std::string temp = temporaryFileName("toggles.settings");
    // The entry inside keeps the directory from being removed by a plain remove, so the name stays
    // taken.
    ASSERT_TRUE(std::filesystem::create_directories(temp + "/x"));
    errno = 0;
    EXPECT_FALSE(writeFile("toggles.settings", "\0\0\0", 3));
    // The cause of the failure must still be in errno when writeFile returns.
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(readWholeFile("toggles.settings", 10), std::vector<unsigned char>({1, 0, 1}));
    std::filesystem::remove_all(temp);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        const std::vector<unsigned char> big(64 * 1024, 7);
        const bool written = writeFile("toggles.settings", big.data(), big.size());
        // _exit leaves without running the parent's test cleanup in the child. The status carries
        // the result, with 3 meaning that the limit could not be set.
        _exit(written ? 1 : errno == EFBIG ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written past the limit, 2: another error";
    EXPECT_EQ(readWholeFile("toggles.settings", 10), std::vector<unsigned char>({1, 0, 1}));
    EXPECT_EQ(namesIn("."), std::vector<std::string>({"toggles.settings"}));
}

TEST(Files, AWholeFileIsReadAtAnySizeUpToItsLimit) {
    kwtest::ScratchDir dir;
    // The expected length is the smaller of size and limit.
    struct Case {
        size_t size, limit, read;
    };
    // Exactly the size of the first read, one more, below and above the first buffer, and cut at the limit.
    const Case cases[] = {
        {0, 100, 0},           {1, 100, 1},       {4096, 1 << 20, 4096}, {4097, 1 << 20, 4097}, {70000, 1 << 20, 70000},
        {70000, 65536, 65536}, {5000, 5000, 5000}};
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(c.size);
        for (size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
        ASSERT_TRUE(kw::writeFile("f", bytes.data(), bytes.size()));
        const std::vector<unsigned char> got = kw::readWholeFile("f", c.limit);
        EXPECT_EQ(got.size(), c.read) << c.size;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin())) << c.size;
    }
}

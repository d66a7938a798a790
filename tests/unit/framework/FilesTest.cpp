#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Framework/Fatal.h"
#include "Framework/Files.h"

using namespace kw;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kwfilesXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir("/tmp"), 0);
        std::system(("rm -rf " + dir).c_str());
    }
    std::string dir;
};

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
    EXPECT_EQ(buf[3], 7);
    EXPECT_EQ(readWholeFile("f.bin", 100).size(), 3u);
    EXPECT_EQ(readWholeFile("f.bin", 2).size(), 2u);
    removeFile("f.bin");
    EXPECT_FALSE(fileExists("f.bin"));
    removeFile("f.bin");  // a second removal is harmless
}

TEST(FatalErrorTest, ExitsWithStatusOne) {
    EXPECT_EXIT(fatalError("Unknown terrain source!"), ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {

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
    EXPECT_EQ(readWholeFile("World3.dump", 100), std::vector<unsigned char>({'n', 'e', 'w'}));
    EXPECT_EQ(namesIn("."), std::vector<std::string>({"World3.dump"}));
    EXPECT_TRUE(writeFile("empty", nullptr, 0));
    EXPECT_TRUE(fileExists("empty"));
    EXPECT_EQ(readWholeFile("empty", 10).size(), 0u);
}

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

TEST_F(FilesTest, ReadOnlyDirectoryKeepsOldContent) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    ASSERT_TRUE(std::filesystem::create_directory("ro"));
    ASSERT_TRUE(writeFile("ro/toggles.settings", "\1\0\1", 3));
    std::filesystem::permissions("ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(writeFile("ro/toggles.settings", "\0\0\0", 3));
    std::filesystem::permissions("ro", std::filesystem::perms::owner_all);
    EXPECT_EQ(readWholeFile("ro/toggles.settings", 10), std::vector<unsigned char>({1, 0, 1}));
    EXPECT_EQ(namesIn("ro"), std::vector<std::string>({"toggles.settings"}));
}

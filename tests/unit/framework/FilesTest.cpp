#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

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

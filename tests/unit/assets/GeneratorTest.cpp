// The asset generator as a program: it writes every file the game loads,
// and writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "Core/Files.h"

namespace fs = std::filesystem;

namespace {

const std::string GENERATOR = std::string(KW_TOOLS_DIR) + "/kwassetgen";

// The process id keeps test programs running side by side apart, and the name separates
// directories within one. The returned path does not exist yet, because removing it clears
// leftovers without creating anything.
fs::path freshDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("kwassets-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

// The shell splits args at spaces, so paths passed here must hold no spaces or shell characters.
// The result is the raw status of std::system, so compare it only with 0.
int run(const std::string& args) { return std::system((GENERATOR + " " + args + " > /dev/null 2>&1").c_str()); }

std::map<std::string, std::vector<unsigned char>> readTree(const fs::path& root) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        // Keys are relative to the root, so the same file has the same key in both trees. Each
        // read is given a limit of 64 MiB.
        files[fs::relative(e.path(), root).string()] = kw::readWholeFile(e.path().string().c_str(), 64u << 20);
    }
    return files;
}

}  // namespace

TEST(AssetGenerator, TwoRunsWriteIdenticalBytes) {
    fs::path a = freshDir("a"), b = freshDir("b");
    // The second argument lies inside the first, so readTree also picks up the contact sheets and
    // they are compared too.
    ASSERT_EQ(run(a.string() + " " + (a / "contact").string()), 0);
    ASSERT_EQ(run(b.string() + " " + (b / "contact").string()), 0);
    auto filesA = readTree(a), filesB = readTree(b);
    EXPECT_EQ(filesA.size(), 14u);  // 3 maps, 8 sounds, 3 contact sheets
    // Equal counts, with each name of the first tree found in the second, prove that both hold the
    // same names; no reverse loop is needed.
    ASSERT_EQ(filesA.size(), filesB.size());
    for (const auto& [name, bytes] : filesA) {
        ASSERT_TRUE(filesB.count(name)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole files.
        EXPECT_TRUE(bytes == filesB[name]) << name << " differs between runs";
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(AssetGenerator, WritesEveryFileTheGameLoads) {
    fs::path dir = freshDir("game");
    // With one argument no contact sheet directory is named; the game's files are expected under
    // data in the output directory.
    ASSERT_EQ(run(dir.string()), 0);
    for (const char* name :
         {"texmapClassic.png", "texmap.png", "texmapHidef.png", "sounds/put.wav", "sounds/fall.wav", "sounds/jump.wav",
          "sounds/dig.wav", "sounds/step1.wav", "sounds/step2.wav", "sounds/step3.wav", "sounds/step4.wav"}) {
        EXPECT_TRUE(fs::is_regular_file(dir / "data" / name)) << name;
    }
    fs::remove_all(dir);
}

TEST(AssetGenerator, FailsWithoutAnOutputDirectory) {
    EXPECT_NE(run(""), 0);
    fs::path dir = freshDir("blocked");
    // A file where the data directory should go.
    fs::create_directories(dir);
    // A plain file holds the name, so the directory cannot be created and the program must report
    // failure through its exit status.
    kw::writeFile((dir / "data").string().c_str(), "x", 1);
    EXPECT_NE(run(dir.string()), 0);
    fs::remove_all(dir);
}

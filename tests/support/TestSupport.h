// What tests of every program share: a scratch working directory for tests
// that read and write files by plain names, and the outward normal of each
// cube face, written out here rather than taken from the game's tables.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Core/Files.h"
#include "Core/Vec.h"
#include "World/Entity.h"

namespace kwtest {

// A fresh empty directory under the temporary directory, made the working
// directory for the object's life; then the previous working directory is
// current again and the scratch is removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "kwtest.XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("no scratch directory: " + name);
        dir = name;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    ~ScratchDir() {
        // Never throws: a failed cleanup is reported and the next test still runs.
        std::error_code back, removed;
        std::filesystem::current_path(previous, back);
        std::filesystem::remove_all(dir, removed);
        if (back) ADD_FAILURE() << "cannot return to " << previous << ": " << back.message();
        if (removed) ADD_FAILURE() << "cannot remove " << dir << ": " << removed.message();
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir, previous;
};

// Runs each test in its own ScratchDir. A fixture that overrides SetUp or
// TearDown calls these: SetUp first, TearDown last (after whatever still
// writes into the scratch, such as a scene saving on its way out).
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = std::make_unique<ScratchDir>(); }
    void TearDown() override { scratch.reset(); }
    const std::filesystem::path& scratchDir() const { return scratch->path(); }
    static void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
        EXPECT_TRUE(kw::writeFile(path.c_str(), bytes.data(), bytes.size())) << path;
    }

private:
    std::unique_ptr<ScratchDir> scratch;
};

// The outward normal of each face, in face index order: +z, -z, -x, +x,
// bottom, top (also the order of the face groups).
inline const kw::Vec3 FACE_NORMALS[kw::FACE_COUNT] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0},
                                                      {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};

}  // namespace kwtest

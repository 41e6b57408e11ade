#include "fileio/write_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using dovrek::fileio::WriteFileAtomically;

namespace {

class WriteFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dovrek-write-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Only the named files: no temporary copy left behind.
    std::size_t Entries() const {
        return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
};

TEST_F(WriteFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    const fs::path file = folder / "design.dovrek";
    ASSERT_TRUE(WriteFileAtomically(file, "old").ok);
    ::chmod(file.c_str(), 0640);
    const auto result = WriteFileAtomically(file, std::string(100000, 'x'));
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(Read(file), std::string(100000, 'x'));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(WriteFileTest, WritesThroughASymlink) {
    const fs::path file = folder / "real.ini";
    const fs::path link = folder / "link.ini";
    ASSERT_TRUE(WriteFileAtomically(file, "old").ok);
    fs::create_symlink("real.ini", link);
    ASSERT_TRUE(WriteFileAtomically(link, "new").ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(file), "new");
}

TEST_F(WriteFileTest, FailsWithAReasonAndLeavesNothing) {
    const fs::path dir = folder / "a folder";
    fs::create_directories(dir);
    const auto notAFile = WriteFileAtomically(dir, "x");
    EXPECT_FALSE(notAFile.ok);
    EXPECT_FALSE(notAFile.reason.empty());
    const auto noFolder = WriteFileAtomically(folder / "missing" / "f", "x");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.reason, "No such file or directory");
    EXPECT_EQ(Entries(), 1u);
}

}  // namespace

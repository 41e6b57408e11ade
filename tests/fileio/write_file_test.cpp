#include "fileio/write_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "designio/design_file.h"
#include "tests/support/failing_commit.h"
#include "tests/support/full_disk.h"

namespace fs = std::filesystem;
using dovrek::fileio::WriteFileAtomically;
using testfiles::CommitStep;
using testfiles::FailingCommit;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The writer's own copies in a folder, whoever's file they were.
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".dovrek-") != std::string::npos) {
            found.push_back(entry.path().filename());
        }
    }
    return found;
}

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

TEST_F(WriteFileTest, KeepsAFileItsOwnerMadeReadOnly) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    const fs::path file = folder / "locked.box";
    Write(file, "old");
    ::chmod(file.c_str(), 0444);
    const auto result = WriteFileAtomically(file, "new");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Permission denied");
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Entries(), 1u);
}

// Each step of the commit failing: the old bytes stay, the reason is the system's, and the
// temporary copy is gone.
TEST_F(WriteFileTest, AFailedCommitLeavesTheOldFile) {
    struct Case {
        CommitStep step;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {CommitStep::Write, ENOSPC, "No space left on device"},
        {CommitStep::Fsync, EIO, "Input/output error"},
        {CommitStep::Rename, EXDEV, "Invalid cross-device link"},
    };
    const fs::path file = folder / "design.box";
    const std::string old = "the old design\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Write(file, old);
        dovrek::fileio::WriteResult result;
        {
            FailingCommit failing(c.step, c.error);
            result = WriteFileAtomically(file, std::string(5000, 'n'));
        }
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(Read(file), old);
        EXPECT_TRUE(Temporaries(folder).empty());
    }
}

TEST(WriteFileFullDisk, ASmallFileOnAFullDiskLeavesTheOldOne) {
    testfiles::FullDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "this process may not mount a tmpfs";
    }
    const std::string file = disk.Path("design.box");
    const std::string old = "the old design\n";
    ASSERT_TRUE(WriteFileAtomically(file, old).ok);
    ASSERT_TRUE(disk.Fill());
    // Far below any write buffer: only a checked write or sync sees the disk refuse it.
    const auto result = WriteFileAtomically(file, std::string(350, 'n'));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "No space left on device");
    EXPECT_EQ(Read(file), old);
    EXPECT_TRUE(Temporaries(fs::path(file).parent_path()).empty());
}

TEST_F(WriteFileTest, ASaveRemovesCopiesAKilledSaveLeft) {
    const fs::path file = folder / "a.box";
    // Left by a kill: this file's copies. Another file's copy and names that only look alike
    // belong to someone else.
    const std::vector<std::string> left = {".a.box.dovrek-Ab12Cd", ".a.box.dovrek-zzzzzz"};
    const std::vector<std::string> others = {".b.box.dovrek-Ab12Cd", ".a.box.dovrek-Ab12C",
                                             ".a.box.dovrek-Ab12Cd7", "a.box.dovrek-Ab12Cd"};
    for (const auto& name : left) {
        Write(folder / name, "half a design");
    }
    for (const auto& name : others) {
        Write(folder / name, "keep");
    }
    ASSERT_TRUE(WriteFileAtomically(file, "new").ok);
    for (const auto& name : left) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const auto& name : others) {
        EXPECT_EQ(Read(folder / name), "keep") << name;
    }
}

TEST_F(WriteFileTest, ANameAtTheLengthLimitStillGetsItsTemporaryCopy) {
    const fs::path file = folder / std::string(NAME_MAX, 'n');
    ASSERT_TRUE(WriteFileAtomically(file, "old").ok);
    const auto result = WriteFileAtomically(file, "new");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Entries(), 1u);
}

// kill -9 at whatever point a save has reached: the file on disk is always one whole
// design, the old or the new, and the next save clears what the kills left.
TEST_F(WriteFileTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    const fs::path file = folder / "large.box";
    std::string designs[2];
    for (int i = 0; i < 2; ++i) {
        dovrek::DesignForm form;
        form.m_strVas = std::string(400000, char('1' + i));
        form.m_strFs = "30";
        designs[i] = dovrek::designio::DesignFileText(form);
    }
    ASSERT_TRUE(WriteFileAtomically(file, designs[0]).ok);
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (int save = 0;; ++save) {
                if (::write(ready[1], "s", 1) != 1) {
                    ::_exit(1);
                }
                WriteFileAtomically(file, designs[save % 2]);
            }
        }
        ::close(ready[1]);
        // A varying number of saves begun, then the kill, wherever that save has got to.
        char started = 0;
        for (int seen = 0; seen <= round % 3; ++seen) {
            ASSERT_EQ(::read(ready[0], &started, 1), 1);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        const std::string now = Read(file);
        ASSERT_TRUE(now == designs[0] || now == designs[1])
            << "round " << round << ": " << now.size() << " bytes";
        ASSERT_EQ(dovrek::designio::ReadDesignFile(now).kind,
                  dovrek::designio::DesignFileKind::Design);
    }
    ASSERT_TRUE(WriteFileAtomically(file, designs[1]).ok);
    EXPECT_EQ(Read(file), designs[1]);
    EXPECT_TRUE(Temporaries(folder).empty());
}

}  // namespace

// One way for a writer's commit to fail, for the tests of every writer: the disk full (a
// real full tmpfs where this process may mount one, else the seam's), a failed sync or a
// failed rename.
#pragma once

#include <unistd.h>
#include <cerrno>
#include <optional>
#include <string>

#include "tests/support/failing_commit.h"
#include "tests/support/full_disk.h"

namespace testfiles {

enum class CommitFailureKind { DiskFull, Fsync, Rename };

class CommitFailure {
public:
    // scratch: the folder to write in unless the failure needs a disk of its own.
    CommitFailure(CommitFailureKind kind, std::string scratch)
        : m_kind(kind), m_folder(std::move(scratch)) {
        if (m_kind == CommitFailureKind::DiskFull && m_disk.Mounted()) {
            m_folder = m_disk.Path("");
            m_folder.pop_back();
        }
    }

    const std::string& Folder() const { return m_folder; }
    bool OnARealDisk() const { return m_kind == CommitFailureKind::DiskFull && m_disk.Mounted(); }

    // Every commit fails from here on, until Disarm. False when the disk would not fill.
    bool Arm() {
        if (OnARealDisk()) {
            return m_disk.Fill();
        }
        switch (m_kind) {
            case CommitFailureKind::DiskFull:
                m_seam.emplace(CommitStep::Write, ENOSPC);
                break;
            case CommitFailureKind::Fsync:
                m_seam.emplace(CommitStep::Fsync, EIO);
                break;
            case CommitFailureKind::Rename:
                m_seam.emplace(CommitStep::Rename, EIO);
                break;
        }
        return true;
    }
    void Disarm() {
        m_seam.reset();
        if (OnARealDisk()) {
            ::unlink(m_disk.Path(".filler").c_str());
        }
    }

private:
    CommitFailureKind m_kind;
    FullDisk m_disk;
    std::string m_folder;
    std::optional<FailingCommit> m_seam;
};

}  // namespace testfiles

// The document behind one design form: its file and the rules for saving and opening it.
// The design itself lives in the form; a save is handed the design the form shows, and an
// open hands back the design the file holds, as one line of JSON (designio/design_file.h).
#pragma once

#include <QString>
#include <optional>

#include "designio/driver_library.h"
#include "engine/design.h"

namespace dovrek::shell {

// What a file gave: an empty form (an empty file), a design, or nothing and why.
struct OpenedFile {
    bool opened = false;
    std::optional<DesignForm> design;        // none for an empty file
    std::optional<designio::Driver> driver;  // the record of the driver the form held
    QString why;                             // when not opened: one sentence
};

class CBackDoc {
public:
    // A document with no file yet, titled "Untitled".
    CBackDoc();

    const QString& PathName() const { return m_pathName; }
    const QString& Title() const { return m_title; }
    // The file the document now belongs to (made absolute); its name becomes the title.
    void SetPathName(const QString& path);

    // The save rule: a name is asked for on the first save, and also whenever the file on
    // disk is not a plain file or holds something other than a design, so that no other
    // file is ever silently replaced. An empty file or a design is written again.
    bool SaveNeedsName() const;

    // Reads the design kept in `path`. Only plain files of at most 1 MiB are read: opening
    // a pipe or a device could block or consume data.
    static OpenedFile Open(const QString& path);
    // Writes `design` to `path` through a new file renamed over it; false when that fails,
    // with the reason in `why` ("No space left on device."), and `path` is then as it was.
    // `driver`, when given, is the record of the driver the form holds, kept with the design.
    static bool SaveTo(const QString& path, const DesignForm& design, QString* why = nullptr,
                       const designio::Driver* driver = nullptr);

private:
    QString m_pathName;
    QString m_title;
};

}  // namespace dovrek::shell

// The document behind one design form: its file and the rules for saving and opening it.
// What a save writes and what an open takes from the file go in Write and Read; the design
// lives in the form, so today both move nothing and every saved file is empty.
#pragma once

#include <QString>

class QIODevice;

namespace dovrek::shell {

class CBackDoc {
public:
    // A document with no file yet, titled "Untitled".
    CBackDoc();

    const QString& PathName() const { return m_pathName; }
    const QString& Title() const { return m_title; }
    // The file the document now belongs to (made absolute); its name becomes the title.
    void SetPathName(const QString& path);

    // The save rule: a name is asked for on the first save, and also whenever the file on
    // disk holds data or is not a plain file, so that no file is ever silently replaced.
    bool SaveNeedsName() const;

    // Reads `path` into the document; false when it is not a plain file or cannot be read.
    // Only plain files: opening a pipe or a device could block or consume data.
    bool Open(const QString& path);
    // Writes the document to `path` through a new file renamed over it; false when that
    // fails, and `path` is then as it was.
    bool SaveTo(const QString& path) const;

private:
    bool Write(QIODevice& file) const;
    bool Read(QIODevice& file);

    QString m_pathName;
    QString m_title;
};

}  // namespace dovrek::shell

// The profile file: a small INI file of our own that keeps section and entry names exactly
// as written ("[Recent File List]", not an escaped form). The profile is bytes: sections and
// entries are matched as bytes, values are kept in whatever encoding they were written, and
// every line the program does not change is written back exactly, line ending included.
// Reading never fails: a missing or unusable file reads as an empty profile. One that could
// not be read whole (too large, unreadable), is read-only, or is not a plain file (FIFO,
// device, folder) is never written. Saving writes nothing when the bytes would not change;
// otherwise it writes a new file and renames it over the old one (through a symlink to its
// target), so the profile on disk is always either the old one or the whole new one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dovrek::platform {

class Profile {
public:
    static Profile Parse(const QByteArray& bytes);
    static Profile Load(const QString& path);

    // Section and key names compare without regard to ASCII case, as profile files always
    // have; a value is every byte after the '=' up to the line ending, blanks included.
    QByteArray GetBytes(const QByteArray& section, const QByteArray& key,
                        const QByteArray& fallback = {}) const;
    QString GetString(const QString& section, const QString& key,
                      const QString& fallback = {}) const;
    int GetInt(const QString& section, const QString& key, int fallback) const;
    bool HasSection(const QString& section) const;

    // False, and nothing changes, for a value that would break its line (CR, LF or NUL) or
    // a section or key that would not read back as itself.
    // An entry that already holds the value keeps its line as it is.
    bool WriteBytes(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // An entry that already reads as the number keeps its line as it is.
    void WriteInt(const QString& section, const QString& key, int value);

    QByteArray Serialize() const;
    // True when the file on disk holds Serialize() afterwards. Writes nothing when the bytes
    // are those that were loaded; false, writing nothing, for a file that must be left alone.
    bool Save(const QString& path) const;
    bool MayWrite() const { return m_mayWrite; }

private:
    struct Line {
        QByteArray raw;          // as in the file, line ending included
        qsizetype section = -1;  // index into m_sectionNames, -1 before any valid header
        bool header = false;
        QByteArray key;  // entries only
        qsizetype valueStart = -1;
        qsizetype end = 0;  // where the line ending starts
    };
    static Line ParseLine(QByteArray raw, qsizetype section, std::vector<QByteArray>& names);
    qsizetype FindEntry(const QByteArray& section, const QByteArray& key) const;
    QByteArray NewLineEnding() const;

    std::vector<Line> m_lines;
    std::vector<QByteArray> m_sectionNames;
    QByteArray m_loaded;
    bool m_mayWrite = true;
};

// The profile of the running program: "<executable name>.ini" in the user's configuration
// folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config).
QString ProfilePathFor(const QString& executableBaseName);

// The four most recent document files, newest first. Entries read from the profile keep
// their bytes, so a name in a foreign encoding is written back as it was.
class RecentFileList {
public:
    static constexpr int kSize = 4;
    static constexpr const char* kSection = "Recent File List";
    static constexpr const char* kEntryFormat = "File%1";

    void Add(const QString& path);
    // Takes a file off the list; the profile's entries after the last one left are emptied
    // at the next write, so the list does not grow back.
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

    void ReadFrom(const Profile& profile);
    // Entries from File1 on, one per file; a name with a line break is not written. Entries
    // after the last one written stay as they were.
    void WriteTo(Profile& profile) const;

private:
    QStringList m_files;
    QList<QByteArray> m_bytes;
    int m_removed = 0;
};

// What the framework keeps in the profile: read at start-up, written at exit. Saving reads
// the file again, so what other programs wrote meanwhile stays.
struct ProfileSettings {
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kPreviewPagesEntry = "PreviewPages";
    static constexpr const char* kAnalysisWindowEntry = "AnalysisWindow";
    static constexpr const char* kUnitsEntry = "Units";

    RecentFileList recentFiles;
    int previewPages = 0;
    // The workbench's Units choice (0 the form's, 1 metric); written only when it is set.
    std::optional<int> units;
    // The workbench's analysis window, where the user left it (Qt's saved geometry in base64);
    // written only when not empty, so a program without the workbench never adds it.
    QByteArray analysisWindow;

    static ProfileSettings Load(const QString& path);
    static ProfileSettings From(const Profile& profile);
    // "PreviewPages" only when it is not 0; false when the profile was not written.
    bool Save(const QString& path) const;
};

}  // namespace dovrek::platform

// The profile file: a small INI file of our own that keeps section and entry names exactly
// as written ("[Recent File List]", not an escaped form). Reading never fails: a missing,
// unreadable, oversized or binary file reads as an empty profile, and lines that are not
// "[section]" or "key=value" are skipped. Saving writes a new file and renames it over the
// old one, so the profile on disk is always either the old one or the whole new one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace dovrek::platform {

class Profile {
public:
    static Profile Parse(const QByteArray& bytes);
    static Profile Load(const QString& path);

    // Section and key names compare without regard to case, as profile files always have.
    QString GetString(const QString& section, const QString& key,
                      const QString& fallback = {}) const;
    int GetInt(const QString& section, const QString& key, int fallback) const;
    bool HasSection(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInt(const QString& section, const QString& key, int value);
    // Drops the named entry; its section, if there is one, stays.
    void RemoveEntry(const QString& section, const QString& key);

    QByteArray Serialize() const;
    // False when the file could not be written; the old file is then left as it was.
    bool Save(const QString& path) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(const QString& name) const;
    Section& SectionFor(const QString& name);

    std::vector<Section> m_sections;
};

// The profile of the running program: "<executable name>.ini" in the user's configuration
// folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config).
QString ProfilePathFor(const QString& executableBaseName);

// The four most recent document files, newest first.
class RecentFileList {
public:
    static constexpr int kSize = 4;
    static constexpr const char* kSection = "Recent File List";
    static constexpr const char* kEntryFormat = "File%1";

    void Add(const QString& path);
    const QStringList& Files() const { return m_files; }

    void ReadFrom(const Profile& profile);
    // Entries from File1 on, stopping at the first empty one; stale entries are dropped.
    void WriteTo(Profile& profile) const;

private:
    QStringList m_files;
};

}  // namespace dovrek::platform

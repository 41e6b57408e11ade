#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace dovrek::platform {

namespace {

// Far beyond anything we write; a larger file is not our profile.
constexpr qint64 kMaxProfileBytes = 1 << 20;

QString OneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

Profile Profile::Parse(const QByteArray& bytes) {
    Profile profile;
    if (bytes.size() > kMaxProfileBytes || bytes.contains('\0')) {
        return profile;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError()) {
        return profile;
    }
    Section* current = nullptr;
    for (const QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name =
                close > 0 ? line.mid(1, close - 1).trimmed().toString() : QString();
            current = name.isEmpty() ? nullptr : &profile.SectionFor(name);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty()) {
            continue;
        }
        const QString value = line.mid(eq + 1).trimmed().toString();
        bool known = false;
        for (const Entry& e : current->entries) {
            known = known || e.key.compare(key, Qt::CaseInsensitive) == 0;
        }
        if (!known) {
            current->entries.push_back({key, value});
        }
    }
    return profile;
}

Profile Profile::Load(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.read(kMaxProfileBytes + 1);
    return Parse(bytes);
}

const Profile::Section* Profile::FindSection(const QString& name) const {
    for (const Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

Profile::Section& Profile::SectionFor(const QString& name) {
    for (Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            return s;
        }
    }
    m_sections.push_back({name, {}});
    return m_sections.back();
}

QString Profile::GetString(const QString& section, const QString& key,
                           const QString& fallback) const {
    if (const Section* s = FindSection(section)) {
        for (const Entry& e : s->entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                return e.value;
            }
        }
    }
    return fallback;
}

int Profile::GetInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = GetString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

bool Profile::HasSection(const QString& section) const {
    return FindSection(section);
}

void Profile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section& s = SectionFor(section);
    for (Entry& e : s.entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = OneLine(value);
            return;
        }
    }
    s.entries.push_back({key, OneLine(value)});
}

void Profile::WriteInt(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void Profile::RemoveEntry(const QString& section, const QString& key) {
    for (Section& s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            std::erase_if(s.entries, [&](const Entry& e) {
                return e.key.compare(key, Qt::CaseInsensitive) == 0;
            });
        }
    }
}

QByteArray Profile::Serialize() const {
    QString text;
    for (const Section& s : m_sections) {
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Entry& e : s.entries) {
            text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

bool Profile::Save(const QString& path) const {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray bytes = Serialize();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
    }
    return file.commit();
}

QString ProfilePathFor(const QString& executableBaseName) {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        folder = QDir::homePath() + QLatin1String("/.config");
    }
    return QDir(folder).filePath(executableBaseName + QLatin1String(".ini"));
}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > kSize) {
        m_files.removeLast();
    }
}

void RecentFileList::ReadFrom(const Profile& profile) {
    m_files.clear();
    for (int i = 1; i <= kSize; ++i) {
        const QString name =
            profile.GetString(QLatin1String(kSection), QString::fromLatin1(kEntryFormat).arg(i));
        // The list is kept from File1 on; later entries after a gap belong to nobody.
        if (name.isEmpty()) {
            break;
        }
        if (!m_files.contains(name)) {
            m_files.append(name);
        }
    }
}

void RecentFileList::WriteTo(Profile& profile) const {
    const QString section = QLatin1String(kSection);
    for (int i = 1; i <= kSize; ++i) {
        profile.RemoveEntry(section, QString::fromLatin1(kEntryFormat).arg(i));
    }
    for (int i = 0; i < m_files.size(); ++i) {
        profile.WriteString(section, QString::fromLatin1(kEntryFormat).arg(i + 1), m_files[i]);
    }
}

}  // namespace dovrek::platform

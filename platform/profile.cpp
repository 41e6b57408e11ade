#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "fileio/write_file.h"

namespace dovrek::platform {

namespace {

// Far beyond anything we write; a larger file is not our profile.
constexpr qint64 kMaxProfileBytes = 1 << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

QByteArray TrimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin).toByteArray();
}

bool BreaksLine(const QByteArray& value) {
    return value.contains('\n') || value.contains('\r') || value.contains('\0');
}

// A section or key that, once written, would not read back as itself.
bool UnreadableName(const QByteArray& name, QByteArrayView forbidden) {
    if (name.isEmpty() || BreaksLine(name) || TrimBlanks(name) != name) {
        return true;
    }
    for (const char c : forbidden) {
        if (name.contains(c)) {
            return true;
        }
    }
    return false;
}

struct FileState {
    bool exists = false;
    bool readWhole = false;  // a plain file, read to its end within the limit
    bool writable = false;
};

// The whole file into bytes, when it is a plain file that can be read whole. Opened without
// blocking, so a FIFO at the path never stalls the program.
FileState ReadWhole(const QString& path, QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    FileState state;
    struct stat st {};
    state.exists = ::lstat(name.constData(), &st) == 0;
    if (!state.exists) {
        state.readWhole = state.writable = true;
        return state;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return state;
    }
    // A dangling symlink, a FIFO, a device or a folder is not a plain file.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxProfileBytes;
    if (ok) {
        // One byte over the size, to see the end; the file may grow up to the limit meanwhile.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype used = 0;
        for (;;) {
            if (used == bytes.size()) {
                bytes.resize(qsizetype(kMaxProfileBytes) + 1);
            }
            const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            used += n;
            if (used > kMaxProfileBytes) {
                ok = false;
                break;
            }
        }
        bytes.truncate(used);
    }
    ::close(fd);
    state.readWhole = ok;
    // Read-only by its mode is read-only for us too, even where access() would allow more.
    state.writable = ok && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
                     ::access(name.constData(), W_OK) == 0;
    return state;
}

}  // namespace

Profile::Line Profile::ParseLine(QByteArray raw, qsizetype section,
                                 std::vector<QByteArray>& names) {
    Line line;
    line.section = section;
    qsizetype end = raw.size();
    if (end > 0 && raw[end - 1] == '\n') {
        --end;
    }
    if (end > 0 && raw[end - 1] == '\r') {
        --end;
    }
    const QByteArrayView content = QByteArrayView(raw).first(end);
    qsizetype first = 0;
    while (first < end && IsBlank(content[first])) {
        ++first;
    }
    if (first < end && content[first] == '[') {
        // A header that is not whole ends the section before it; its entries belong to nobody.
        line.header = true;
        line.section = -1;
        const qsizetype close = content.indexOf(']', first);
        if (close > first) {
            const QByteArray name = TrimBlanks(content.sliced(first + 1, close - first - 1));
            if (!name.isEmpty()) {
                qsizetype index = 0;
                while (index < qsizetype(names.size()) && !SameName(names[index], name)) {
                    ++index;
                }
                if (index == qsizetype(names.size())) {
                    names.push_back(name);
                }
                line.section = index;
            }
        }
    } else if (first < end && content[first] != ';') {
        const qsizetype eq = content.indexOf('=', first);
        if (eq > first) {
            line.key = TrimBlanks(content.sliced(first, eq - first));
            if (!line.key.isEmpty()) {
                line.valueStart = eq + 1;
            }
        }
    }
    line.end = end;
    line.raw = std::move(raw);
    return line;
}

Profile Profile::Parse(const QByteArray& bytes) {
    Profile profile;
    profile.m_loaded = bytes;
    qsizetype section = -1;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype next = bytes.indexOf('\n', start);
        next = next < 0 ? bytes.size() : next + 1;
        Line line = ParseLine(bytes.sliced(start, next - start), section, profile.m_sectionNames);
        if (line.header) {
            section = line.section;
        }
        profile.m_lines.push_back(std::move(line));
        start = next;
    }
    return profile;
}

Profile Profile::Load(const QString& path) {
    QByteArray bytes;
    const FileState state = ReadWhole(path, bytes);
    Profile profile = state.readWhole ? Parse(bytes) : Profile();
    profile.m_mayWrite = state.writable;
    return profile;
}

qsizetype Profile::FindEntry(const QByteArray& section, const QByteArray& key) const {
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line& line = m_lines[i];
        if (line.valueStart >= 0 && line.section >= 0 && SameName(line.key, key) &&
            SameName(m_sectionNames[line.section], section)) {
            return i;
        }
    }
    return -1;
}

QByteArray Profile::GetBytes(const QByteArray& section, const QByteArray& key,
                             const QByteArray& fallback) const {
    const qsizetype i = FindEntry(section, key);
    if (i < 0) {
        return fallback;
    }
    const Line& line = m_lines[i];
    return line.raw.sliced(line.valueStart, line.end - line.valueStart);
}

QString Profile::GetString(const QString& section, const QString& key,
                           const QString& fallback) const {
    const QByteArray missing("\n");  // no value can hold a line break
    const QByteArray value = GetBytes(section.toUtf8(), key.toUtf8(), missing);
    return value == missing ? fallback : QString::fromUtf8(value);
}

int Profile::GetInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = TrimBlanks(GetBytes(section.toUtf8(), key.toUtf8())).toInt(&ok);
    return ok ? value : fallback;
}

bool Profile::HasSection(const QString& section) const {
    const QByteArray name = section.toUtf8();
    for (const Line& line : m_lines) {
        if (line.header && line.section >= 0 && SameName(m_sectionNames[line.section], name)) {
            return true;
        }
    }
    return false;
}

QByteArray Profile::NewLineEnding() const {
    for (const Line& line : m_lines) {
        if (line.raw.endsWith('\n')) {
            return line.raw.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
        }
    }
    return "\n";
}

bool Profile::WriteBytes(const QByteArray& section, const QByteArray& key,
                         const QByteArray& value) {
    if (BreaksLine(value) || UnreadableName(section, "]") || UnreadableName(key, "=") ||
        key.startsWith('[') || key.startsWith(';')) {
        return false;
    }
    const qsizetype found = FindEntry(section, key);
    if (found >= 0) {
        Line& line = m_lines[found];
        if (line.raw.sliced(line.valueStart, line.end - line.valueStart) != value) {
            // The key as it was spelled and the line's own ending stay.
            line.raw = line.raw.first(line.valueStart) + value + line.raw.sliced(line.end);
            line.end = line.valueStart + value.size();
        }
        return true;
    }
    const QByteArray eol = NewLineEnding();
    if (!m_lines.empty() && !m_lines.back().raw.endsWith('\n')) {
        m_lines.back().raw += eol;
    }
    // After the last entry of the first section of that name, else a new section at the end.
    qsizetype at = -1;
    qsizetype sectionIndex = -1;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line& line = m_lines[i];
        if (line.section < 0 || !SameName(m_sectionNames[line.section], section)) {
            if (at >= 0) {
                break;
            }
            continue;
        }
        sectionIndex = line.section;
        if (!TrimBlanks(QByteArrayView(line.raw).first(line.end)).isEmpty()) {
            at = i + 1;
        }
    }
    if (at < 0) {
        if (!m_lines.empty()) {
            m_lines.push_back(ParseLine(eol, -1, m_sectionNames));
        }
        m_lines.push_back(ParseLine('[' + section + ']' + eol, -1, m_sectionNames));
        sectionIndex = m_lines.back().section;
        at = qsizetype(m_lines.size());
    }
    m_lines.insert(m_lines.begin() + at,
                   ParseLine(key + '=' + value + eol, sectionIndex, m_sectionNames));
    return true;
}

bool Profile::WriteString(const QString& section, const QString& key, const QString& value) {
    return WriteBytes(section.toUtf8(), key.toUtf8(), value.toUtf8());
}

void Profile::WriteInt(const QString& section, const QString& key, int value) {
    if (FindEntry(section.toUtf8(), key.toUtf8()) >= 0 && GetInt(section, key, ~value) == value) {
        return;
    }
    WriteString(section, key, QString::number(value));
}

QByteArray Profile::Serialize() const {
    QByteArray bytes;
    for (const Line& line : m_lines) {
        bytes += line.raw;
    }
    return bytes;
}

bool Profile::Save(const QString& path) const {
    if (!m_mayWrite) {
        return false;
    }
    const QByteArray bytes = Serialize();
    if (bytes == m_loaded) {
        return true;
    }
    // Through a symlink to its target, so the link stays a link.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    const QString folder = QFileInfo(target).absolutePath();
    if (target.isEmpty() || !QDir().mkpath(folder)) {
        return false;
    }
    // A folder made read-only by its mode is left alone, whoever we run as.
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 ||
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    return fileio::WriteFileAtomically(
               QFile::encodeName(target).toStdString(),
               std::string_view(bytes.constData(), std::size_t(bytes.size())))
        .ok;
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
    QByteArray bytes = QFile::encodeName(path);
    if (const qsizetype at = m_files.indexOf(path); at >= 0) {
        bytes = m_bytes.takeAt(at);
        m_files.removeAt(at);
    }
    m_files.prepend(path);
    m_bytes.prepend(bytes);
    while (m_files.size() > kSize) {
        m_files.removeLast();
        m_bytes.removeLast();
    }
}

void RecentFileList::Remove(const QString& path) {
    if (const qsizetype at = m_files.indexOf(path); at >= 0) {
        m_files.removeAt(at);
        m_bytes.removeAt(at);
        ++m_removed;
    }
}

void RecentFileList::ReadFrom(const Profile& profile) {
    m_files.clear();
    m_bytes.clear();
    for (int i = 1; i <= kSize; ++i) {
        const QByteArray bytes =
            profile.GetBytes(kSection, QString::fromLatin1(kEntryFormat).arg(i).toLatin1());
        // The list is kept from File1 on; later entries after a gap belong to nobody.
        if (bytes.isEmpty()) {
            break;
        }
        const QString name = QFile::decodeName(bytes);
        if (!m_files.contains(name)) {
            m_files.append(name);
            m_bytes.append(bytes);
        }
    }
}

void RecentFileList::WriteTo(Profile& profile) const {
    int number = 0;
    for (const QByteArray& bytes : m_bytes) {
        // A name that would break its line is never written, so it cannot forge entries.
        if (profile.WriteBytes(
                kSection, QString::fromLatin1(kEntryFormat).arg(number + 1).toLatin1(), bytes)) {
            ++number;
        }
    }
    for (int i = 0; i < m_removed && number + i < kSize; ++i) {
        profile.WriteBytes(kSection,
                           QString::fromLatin1(kEntryFormat).arg(number + i + 1).toLatin1(), {});
    }
}

ProfileSettings ProfileSettings::Load(const QString& path) {
    return From(Profile::Load(path));
}

ProfileSettings ProfileSettings::From(const Profile& profile) {
    ProfileSettings settings;
    settings.recentFiles.ReadFrom(profile);
    settings.previewPages =
        profile.GetInt(QLatin1String(kSettingsSection), QLatin1String(kPreviewPagesEntry), 0);
    settings.analysisWindow = profile.GetBytes(kSettingsSection, kAnalysisWindowEntry);
    return settings;
}

bool ProfileSettings::Save(const QString& path) const {
    if (path.isEmpty()) {
        return false;
    }
    Profile profile = Profile::Load(path);
    recentFiles.WriteTo(profile);
    if (previewPages != 0) {
        profile.WriteInt(QLatin1String(kSettingsSection), QLatin1String(kPreviewPagesEntry),
                         previewPages);
    }
    if (!analysisWindow.isEmpty()) {
        profile.WriteBytes(kSettingsSection, kAnalysisWindowEntry, analysisWindow);
    }
    if (units) {
        profile.WriteInt(QLatin1String(kSettingsSection), QLatin1String(kUnitsEntry), *units);
    }
    return profile.Save(path);
}

}  // namespace dovrek::platform

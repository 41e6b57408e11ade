// The profile file: literal section names, a whole-file write, and every way a profile can
// be hostile without costing a byte of what it held.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/profile.h"
#include "platform/workbench.h"
#include "tests/support/commit_failure.h"
#include "tests/support/files.h"

using dovrek::platform::Profile;
using dovrek::platform::ProfilePathFor;
using dovrek::platform::ProfileSettings;
using dovrek::platform::RecentFileList;

using testfiles::ReadAll;
using testfiles::WriteAll;

Q_DECLARE_METATYPE(testfiles::CommitFailureKind)

class ProfileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsLiteralSectionNames();
    void recentListStopsAtFirstGap();
    void recentListNewestFirstWithoutDuplicates();
    void emptyRecentListWritesNothing();
    void hostileProfilesSurviveLoadAndExit_data();
    void hostileProfilesSurviveLoadAndExit();
    void garbledLinesAreSkipped();
    void namesThatWouldNotReadBackAreRefused();
    void saveFailsWithoutTouchingOldFile_data();
    void saveFailsWithoutTouchingOldFile();
    void aFailedCommitKeepsEveryByteOfTheProfile_data();
    void aFailedCommitKeepsEveryByteOfTheProfile();
    void pathFollowsConfigHome_data();
    void pathFollowsConfigHome();
    void workbenchIsAskedForByProfileOrEnvironment_data();
    void workbenchIsAskedForByProfileOrEnvironment();
};

void ProfileTest::roundTripKeepsLiteralSectionNames() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dovrek.ini");
    RecentFileList recent;
    recent.Add("/data/b box.txt");
    recent.Add("/data/a.txt");
    Profile profile;
    recent.WriteTo(profile);
    profile.WriteInt("Settings", "PreviewPages", 2);
    QVERIFY(profile.Save(path));

    const QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes, QByteArray("[Recent File List]\nFile1=/data/a.txt\nFile2=/data/b box.txt\n"
                               "\n[Settings]\nPreviewPages=2\n"));
    // No temporary file is left beside the profile.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dovrek.ini"});

    const Profile back = Profile::Load(path);
    RecentFileList again;
    again.ReadFrom(back);
    QCOMPARE(again.Files(), (QStringList{"/data/a.txt", "/data/b box.txt"}));
    QCOMPARE(back.GetInt("settings", "previewpages", 0), 2);
}

void ProfileTest::recentListStopsAtFirstGap() {
    const QByteArray bytes("[Recent File List]\nFile1=/one\nFile3=/three\n[Other]\nKeep=yes\n");
    const Profile profile = Profile::Parse(bytes);
    RecentFileList recent;
    recent.ReadFrom(profile);
    QCOMPARE(recent.Files(), QStringList{"/one"});

    // Entries after the last one written belong to nobody and stay as they were.
    Profile out = profile;
    recent.WriteTo(out);
    QCOMPARE(out.Serialize(), bytes);
    recent.Add("/two");
    recent.WriteTo(out);
    QCOMPARE(out.Serialize(),
             QByteArray("[Recent File List]\nFile1=/two\nFile3=/three\nFile2=/one\n"
                        "[Other]\nKeep=yes\n"));
}

void ProfileTest::recentListNewestFirstWithoutDuplicates() {
    RecentFileList recent;
    for (const char* name : {"/1", "/2", "/3", "/4", "/5", "/3"}) {
        recent.Add(name);
    }
    QCOMPARE(recent.Files(), (QStringList{"/3", "/5", "/4", "/2"}));
}

void ProfileTest::emptyRecentListWritesNothing() {
    Profile fresh;
    RecentFileList().WriteTo(fresh);
    QCOMPARE(fresh.Serialize(), QByteArray());
}

namespace {

enum class Place { Missing, File, Folder, Fifo, Symlink, ReadOnlyFile, ReadOnlyFolder };

struct PathKind {
    bool exists = false;
    mode_t type = 0;
    bool operator==(const PathKind&) const = default;
};

PathKind KindOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    return {true, st.st_mode & S_IFMT};
}

}  // namespace

Q_DECLARE_METATYPE(Place)

void ProfileTest::hostileProfilesSurviveLoadAndExit_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("saved");  // a document file saved while the program ran
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QByteArray>("after");  // null: no file holds the profile afterwards

    const QByteArray latin1(
        "[Recent File List]\nFile1=/tmp/caf\xe9.box\n[Other]\nName=\xe9t\xe9\n");
    const QString cafe = QFile::decodeName("/tmp/caf\xe9.box");
    QTest::newRow("foreign bytes, nothing saved")
        << Place::File << latin1 << QString() << QStringList{cafe} << latin1;
    QTest::newRow("foreign bytes, a file saved")
        << Place::File << latin1 << "/tmp/new.box" << QStringList{cafe}
        << QByteArray(
               "[Recent File List]\nFile1=/tmp/new.box\nFile2=/tmp/caf\xe9.box\n"
               "[Other]\nName=\xe9t\xe9\n");
    const QByteArray nul = QByteArrayLiteral("[Other]\nBlob=a\0b\n[Settings]\nPreviewPages=3\n");
    QTest::newRow("NUL byte") << Place::File << nul << "/a" << QStringList()
                              << nul + "\n[Recent File List]\nFile1=/a\n";
    QTest::newRow("CRLF")
        << Place::File
        << QByteArray("[Recent File List]\r\nFile1=/old\r\n\r\n[Settings]\r\nX=1\r\n") << "/new"
        << QStringList{"/old"}
        << QByteArray(
               "[Recent File List]\r\nFile1=/new\r\nFile2=/old\r\n\r\n[Settings]\r\nX=1\r\n");
    QTest::newRow("no final line ending")
        << Place::File << QByteArray("[Settings]\nPreviewPages=1") << "/x" << QStringList()
        << QByteArray("[Settings]\nPreviewPages=1\n\n[Recent File List]\nFile1=/x\n");
    const QByteArray large = "[Recent File List]\nFile1=/old\n" + QByteArray(2 << 20, 'x');
    QTest::newRow("2 MiB") << Place::File << large << "/x" << QStringList() << large;
    const QByteArray elf = QByteArrayLiteral(
        "\x7f"
        "ELF\0\0\x01\x02");
    QTest::newRow("binary") << Place::File << elf << QString() << QStringList() << elf;
    const QByteArray gap("[Recent File List]\nFile1=\nFile2=/two\n");
    QTest::newRow("File2 after an empty File1")
        << Place::File << gap << QString() << QStringList() << gap;
    QTest::newRow("blanks are part of a name")
        << Place::File << QByteArray("[Recent File List]\nFile1=/tmp/my file \n") << "/tmp/my file"
        << QStringList{"/tmp/my file "}
        << QByteArray("[Recent File List]\nFile1=/tmp/my file\nFile2=/tmp/my file \n");
    QTest::newRow("nothing to write")
        << Place::Missing << QByteArray() << QString() << QStringList() << QByteArray();
    QTest::newRow("a name with a line break")
        << Place::Missing << QByteArray() << "/tmp/a\nFile2=/etc/passwd" << QStringList()
        << QByteArray();
    QTest::newRow("first save") << Place::Missing << QByteArray() << "/x" << QStringList()
                                << QByteArray("[Recent File List]\nFile1=/x\n");
    QTest::newRow("a folder") << Place::Folder << QByteArray() << "/x" << QStringList()
                              << QByteArray();
    QTest::newRow("a FIFO") << Place::Fifo << QByteArray() << "/x" << QStringList() << QByteArray();
    QTest::newRow("a symlink") << Place::Symlink << QByteArray("[Other]\nk=v\n") << "/x"
                               << QStringList()
                               << QByteArray("[Other]\nk=v\n\n[Recent File List]\nFile1=/x\n");
    const QByteArray kept("[Recent File List]\nFile1=/kept\n");
    QTest::newRow("read-only file")
        << Place::ReadOnlyFile << kept << "/x" << QStringList{"/kept"} << kept;
    QTest::newRow("read-only folder")
        << Place::ReadOnlyFolder << QByteArray() << "/x" << QStringList() << QByteArray();
}

void ProfileTest::hostileProfilesSurviveLoadAndExit() {
    QFETCH(Place, place);
    QFETCH(QByteArray, before);
    QFETCH(QString, saved);
    QFETCH(QStringList, read);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (place == Place::ReadOnlyFolder) {
        folder = dir.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
    }
    const QString path = QDir(folder).filePath("dovrek.ini");
    const QString target = dir.filePath("elsewhere.ini");
    switch (place) {
        case Place::Missing:
        case Place::ReadOnlyFolder:
            break;
        case Place::File:
        case Place::ReadOnlyFile:
            WriteAll(path, before);
            break;
        case Place::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        case Place::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Place::Symlink:
            WriteAll(target, before);
            QVERIFY(QFile::link(target, path));
            break;
    }
    if (place == Place::ReadOnlyFile) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }
    if (place == Place::ReadOnlyFolder) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const PathKind kind = KindOf(path);

    ProfileSettings settings = ProfileSettings::Load(path);
    QCOMPARE(settings.recentFiles.Files(), read);
    settings.recentFiles.Add(saved);
    settings.Save(path);

    // A folder, FIFO or link stays what it was; a profile is created only with something in it.
    const PathKind created{true, S_IFREG};
    QCOMPARE(KindOf(path), kind.exists || after.isNull() ? kind : created);
    if (!after.isNull()) {
        QCOMPARE(ReadAll(path), after);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ProfileTest::garbledLinesAreSkipped() {
    const Profile profile = Profile::Parse(
        "File1=/before any section\n"
        "[Recent File List\n"
        "=no key\n"
        "garbage without equals\n"
        "[]\n"
        "[Recent File List]\r\n"
        "  File1 =  /kept  \r\n"
        "File1=/second is ignored\n"
        "; a comment\n"
        "[Settings]\n"
        "PreviewPages=lots\n");
    QCOMPARE(profile.GetString("Recent File List", "File1"), QString("  /kept  "));
    QCOMPARE(profile.GetInt("Settings", "PreviewPages", 0), 0);
}

void ProfileTest::namesThatWouldNotReadBackAreRefused() {
    const std::pair<QByteArray, QByteArray> names[] = {
        {"", "Key"},         {" Settings", "Key"}, {"a]b", "Key"},     {"Settings", ""},
        {"Settings", "k=v"}, {"Settings", "[k"},   {"Settings", ";k"}, {"Settings", "k "},
    };
    for (const auto& [section, key] : names) {
        Profile profile;
        QVERIFY2(!profile.WriteBytes(section, key, "1"), section + " / " + key);
        QCOMPARE(profile.Serialize(), QByteArray());
    }
}

void ProfileTest::saveFailsWithoutTouchingOldFile_data() {
    QTest::addColumn<QString>("relativePath");
    // A plain file stands where a folder should be; the profile name is taken by a folder.
    QTest::newRow("folder is a file") << QString("blocker/dovrek.ini");
    QTest::newRow("profile is a folder") << QString("taken.ini");
}

void ProfileTest::saveFailsWithoutTouchingOldFile() {
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    WriteAll(dir.filePath("blocker"), "old contents");
    QVERIFY(QDir().mkdir(dir.filePath("taken.ini")));
    Profile profile;
    profile.WriteInt("Settings", "PreviewPages", 1);
    QVERIFY(!profile.Save(dir.filePath(relativePath)));
    QCOMPARE(ReadAll(dir.filePath("blocker")), QByteArray("old contents"));
    QVERIFY(QFileInfo(dir.filePath("taken.ini")).isDir());
}

void ProfileTest::aFailedCommitKeepsEveryByteOfTheProfile_data() {
    QTest::addColumn<testfiles::CommitFailureKind>("kind");
    QTest::newRow("disk full") << testfiles::CommitFailureKind::DiskFull;
    QTest::newRow("sync fails") << testfiles::CommitFailureKind::Fsync;
    QTest::newRow("rename fails") << testfiles::CommitFailureKind::Rename;
}

void ProfileTest::aFailedCommitKeepsEveryByteOfTheProfile() {
    QFETCH(testfiles::CommitFailureKind, kind);
    QTemporaryDir scratch;
    testfiles::CommitFailure failure(kind, scratch.path().toStdString());
    const QString folder = QString::fromStdString(failure.Folder());
    const QString path = folder + "/dovrek.ini";
    const QByteArray old =
        "; mine\r\n[Recent File List]\r\nFile1=/data/a.box\r\n"
        "[Settings]\r\nPreviewPages=2\r\n[Other]\r\nkept=yes\r\n";
    WriteAll(path, old);
    Profile profile = Profile::Load(path);
    RecentFileList recent;
    recent.ReadFrom(profile);
    recent.Add("/data/b.box");
    recent.WriteTo(profile);
    QVERIFY(failure.Arm());
    QVERIFY(!profile.Save(path));
    QCOMPARE(ReadAll(path), old);
    const QStringList left = QDir(folder).entryList({"*.dovrek-*"}, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    // Once the disk takes it again, the change lands.
    failure.Disarm();
    QVERIFY(profile.Save(path));
    QVERIFY(ReadAll(path).contains("File1=/data/b.box\r\nFile2=/data/a.box\r\n"));
}

void ProfileTest::pathFollowsConfigHome_data() {
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("set") << QByteArray("/xdg/conf") << QString("/xdg/conf/dovrek.ini");
    QTest::newRow("unset") << QByteArray() << home + "/.config/dovrek.ini";
    QTest::newRow("relative is ignored") << QByteArray("conf") << home + "/.config/dovrek.ini";
}

void ProfileTest::pathFollowsConfigHome() {
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome);
    const QString path = ProfilePathFor("dovrek");
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(path, expected);
}

void ProfileTest::workbenchIsAskedForByProfileOrEnvironment_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<bool>("expected");
    QTest::newRow("neither") << QByteArray("[Settings]\nResponseCurve=1\n") << QByteArray()
                             << false;
    QTest::newRow("profile") << QByteArray("[Settings]\nWorkbench=1\n") << QByteArray() << true;
    QTest::newRow("profile says 0")
        << QByteArray("[Settings]\nWorkbench=0\n") << QByteArray() << false;
    QTest::newRow("other section")
        << QByteArray("[Recent File List]\nWorkbench=1\n") << QByteArray() << false;
    QTest::newRow("environment") << QByteArray() << QByteArray("1") << true;
    QTest::newRow("environment 0")
        << QByteArray("[Settings]\nWorkbench=1\n") << QByteArray("0") << true;
    QTest::newRow("environment yes") << QByteArray() << QByteArray("yes") << false;
}

void ProfileTest::workbenchIsAskedForByProfileOrEnvironment() {
    QFETCH(QByteArray, profile);
    QFETCH(QByteArray, environment);
    QFETCH(bool, expected);
    const QByteArray saved = qgetenv("DOVREK_WORKBENCH");
    qputenv("DOVREK_WORKBENCH", environment);
    const bool requested = dovrek::platform::WorkbenchRequested(Profile::Parse(profile));
    qputenv("DOVREK_WORKBENCH", saved);
    QCOMPARE(requested, expected);
}

QTEST_GUILESS_MAIN(ProfileTest)
#include "profile_test.moc"

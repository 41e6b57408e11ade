// The profile file: literal section names, a whole-file write, and every way a profile can
// be unusable without stopping the program.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/profile.h"
#include "tests/support/files.h"

using dovrek::platform::Profile;
using dovrek::platform::ProfilePathFor;
using dovrek::platform::RecentFileList;

using testfiles::ReadAll;
using testfiles::WriteAll;

class ProfileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsLiteralSectionNames();
    void recentListStopsAtFirstGap();
    void recentListNewestFirstWithoutDuplicates();
    void emptyRecentListWritesNothing();
    void unusableFilesReadAsEmpty_data();
    void unusableFilesReadAsEmpty();
    void garbledLinesAreSkipped();
    void saveFailsWithoutTouchingOldFile_data();
    void saveFailsWithoutTouchingOldFile();
    void pathFollowsConfigHome_data();
    void pathFollowsConfigHome();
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
    const Profile profile =
        Profile::Parse("[Recent File List]\nFile1=/one\nFile3=/three\n[Other]\nKeep=yes\n");
    RecentFileList recent;
    recent.ReadFrom(profile);
    QCOMPARE(recent.Files(), QStringList{"/one"});

    Profile out = profile;
    recent.WriteTo(out);
    QCOMPARE(out.GetString("Recent File List", "File3"), QString());
    QCOMPARE(out.GetString("Other", "Keep"), QString("yes"));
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

    // Stale entries go; the section that held them stays, as do other programs' entries.
    Profile old = Profile::Parse("[Recent File List]\nFile1=/gone\nMine=kept\n");
    RecentFileList().WriteTo(old);
    QCOMPARE(old.Serialize(), QByteArray("[Recent File List]\nMine=kept\n"));
}

void ProfileTest::unusableFilesReadAsEmpty_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asDirectory");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("a folder") << QByteArray() << true;
    QTest::newRow("binary") << QByteArray("[Settings]\nPreviewPages=3\n\0\x01\x02", 28) << false;
    QTest::newRow("not utf-8") << QByteArray("[Settings]\nPreviewPages=3\n\xff\xfe") << false;
    QTest::newRow("too large") << QByteArray("[Settings]\nPreviewPages=3\n") +
                                      QByteArray(2 << 20, 'x')
                               << false;
}

void ProfileTest::unusableFilesReadAsEmpty() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asDirectory);
    QTemporaryDir dir;
    const QString path = dir.filePath("dovrek.ini");
    if (asDirectory) {
        QVERIFY(QDir().mkdir(path));
    } else if (!bytes.isEmpty()) {
        WriteAll(path, bytes);
    }
    const Profile profile = Profile::Load(path);
    QCOMPARE(profile.GetInt("Settings", "PreviewPages", 0), 0);
    QVERIFY(!profile.HasSection("Settings"));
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
    QCOMPARE(profile.GetString("Recent File List", "File1"), QString("/kept"));
    QCOMPARE(profile.GetInt("Settings", "PreviewPages", 0), 0);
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

QTEST_GUILESS_MAIN(ProfileTest)
#include "profile_test.moc"

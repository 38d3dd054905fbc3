// The files the program reads when it starts: its one settings file (recent
// files and tool window places together, an older file taken over once),
// and what it does when a settings file or a recovery copy is something
// that must not be read (a named pipe, a device, a folder, a huge file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/recovery.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

namespace {

// Opens the FIFO's other end whenever the test has not finished by the
// deadline: a window stuck opening it then goes on, and the test fails
// instead of hanging.
class HangGuard {
public:
    HangGuard(QString fifo, std::chrono::seconds deadline)
        : fifo_(QFile::encodeName(fifo).toStdString()), thread_([this, deadline] {
              const auto end = std::chrono::steady_clock::now() + deadline;
              while (!done_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (std::chrono::steady_clock::now() < end) continue;
                  // Succeeds only while a reader waits in open().
                  const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      hung_ = true;
                      ::close(fd);
                  }
              }
          }) {}
    ~HangGuard() { finish(); }
    // True when a reader had to be released.
    bool finish() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return hung_;
    }

private:
    std::string fifo_;
    std::atomic<bool> done_{false}, hung_{false};
    std::thread thread_;
};

}  // namespace

class StartUpFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString config_, data_;

    QString settingsFile() const { return config_ + "/ruvel/ruvel.conf"; }
    QString oldSettingsFile() const { return config_ + "/Unknown Organization/ruvel.conf"; }
    QString recoveryFolder() const { return data_ + "/recovery"; }

    void clearAll() {
        QDir(config_).removeRecursively();
        QDir(data_).removeRecursively();
        QVERIFY(QDir().mkpath(config_ + "/ruvel"));
        QVERIFY(QDir().mkpath(config_ + "/Unknown Organization"));
        QVERIFY(QDir().mkpath(recoveryFolder()));
    }

    static QStringList recentMenu(FormMain& window) {
        emit window.MenuRecent->aboutToShow();
        QStringList out;
        for (QAction* item : window.MenuRecent->actions())
            if (item->isEnabled()) out << item->text();
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The program's own names, as main() sets them, and folders of the
        // test's own.
        QCoreApplication::setApplicationName("ruvel");
        config_ = dir_.filePath("config");
        data_ = dir_.filePath("data");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_));
        QVERIFY(writePicture(dir_.filePath("a.bmp"), 40, 30, 200));
        QVERIFY(writePicture(dir_.filePath("b.bmp"), 40, 30, 200));
        QVERIFY(writePicture(dir_.filePath("c.bmp"), 40, 30, 200));
    }

    // Recent files and window places in one file; the older file's
    // settings come over once and are not read again.
    void everySettingInOneFile() {
        clearAll();
        {
            QSettings old(oldSettingsFile(), QSettings::NativeFormat);
            old.setValue("recentFiles", QStringList{dir_.filePath("a.bmp")});
        }
        ScriptedDialogs dialogs;
        {
            FormMain window(dialogs);
            QCOMPARE(recentMenu(window), QStringList{dir_.filePath("a.bmp")});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.openPicture(dir_.filePath("b.bmp")));
            window.formParam().move(111, 122);
        }
        {
            const QSettings kept(settingsFile(), QSettings::NativeFormat);
            QCOMPARE(kept.value("recentFiles").toStringList(),
                     (QStringList{dir_.filePath("b.bmp"), dir_.filePath("a.bmp")}));
            QCOMPARE(kept.value("windows/param/position").toPoint(), QPoint(111, 122));
        }
        // Nothing else was written beside it.
        QCOMPARE(QDir(config_ + "/Unknown Organization").entryList(QDir::Files),
                 QStringList{"ruvel.conf"});
        QCOMPARE(QDir(config_ + "/ruvel").entryList(QDir::Files), QStringList{"ruvel.conf"});

        // A later change of the old file is not taken over again.
        {
            QSettings old(oldSettingsFile(), QSettings::NativeFormat);
            old.setValue("recentFiles", QStringList{dir_.filePath("c.bmp")});
        }
        FormMain window(dialogs);
        QCOMPARE(recentMenu(window), (QStringList{dir_.filePath("b.bmp"), dir_.filePath("a.bmp")}));
        QCOMPARE(window.formParam().pos(), QPoint(111, 122));
    }

    // Something other than a small regular file where the settings belong is
    // neither read nor replaced, and start-up never waits on it.
    void unreadableSettingsAreLeftAlone() {
        enum Kind { Fifo, Folder, Huge, DeviceLink };
        struct Case {
            const char* what;
            Kind kind;
            bool oldFile;  // in the older file's place instead
        } cases[] = {
            {"named pipe", Fifo, false},
            {"folder", Folder, false},
            {"huge file", Huge, false},
            {"link to a device", DeviceLink, false},
            {"older file a named pipe", Fifo, true},
        };
        for (const Case& c : cases) {
            clearAll();
            const QString path = c.oldFile ? oldSettingsFile() : settingsFile();
            const QByteArray name = QFile::encodeName(path);
            switch (c.kind) {
                case Fifo:
                    QVERIFY2(::mkfifo(name.constData(), 0600) == 0, c.what);
                    break;
                case Folder:
                    QVERIFY2(QDir().mkpath(path), c.what);
                    break;
                case Huge: {
                    // Settings text, but more of it than any real settings file.
                    QFile f(path);
                    QVERIFY2(f.open(QIODevice::WriteOnly), c.what);
                    f.write("[windows]\nparam\\position=@Point(40 50)\n");
                    f.write(QByteArray(3 << 20, '\n'));
                    break;
                }
                case DeviceLink:
                    QVERIFY2(QFile::link("/dev/zero", path), c.what);
                    break;
            }
            const QFileInfo before(path);
            const qint64 sizeBefore = before.isSymLink() ? -1 : before.size();

            HangGuard guard(path, std::chrono::seconds(10));
            ScriptedDialogs dialogs;
            {
                FormMain window(dialogs);
                window.show();
                QVERIFY2(QTest::qWaitForWindowExposed(&window), c.what);
                QVERIFY2(window.formParam().pos() != QPoint(40, 50), c.what);
                QVERIFY2(window.openPicture(dir_.filePath("a.bmp")), c.what);
                QVERIFY2(recentMenu(window) ==
                             (c.oldFile ? QStringList{dir_.filePath("a.bmp")} : QStringList{}),
                         c.what);
            }
            QVERIFY2(!guard.finish(), c.what);
            // Still what it was.
            struct stat st {};
            QVERIFY2(::lstat(name.constData(), &st) == 0, c.what);
            switch (c.kind) {
                case Fifo:
                    QVERIFY2(S_ISFIFO(st.st_mode), c.what);
                    break;
                case Folder:
                    QVERIFY2(S_ISDIR(st.st_mode), c.what);
                    break;
                case Huge:
                    QVERIFY2(S_ISREG(st.st_mode) && st.st_size == sizeBefore, c.what);
                    break;
                case DeviceLink:
                    QVERIFY2(S_ISLNK(st.st_mode), c.what);
                    break;
            }
            QVERIFY2(dialogs.errors.isEmpty(), c.what);
        }
    }

    // A recovery copy that is no regular file of a sane size is never
    // opened: it is moved aside with a message, and a real copy beside it is
    // still offered.
    void unreadableRecoveryCopiesAreSetAside() {
        // Process ids above the kernel's limit: no such process exists.
        const QString pipe = "ruvel-99999991.ora", device = "ruvel-99999992.ora",
                      huge = "ruvel-99999993.ora", real = "ruvel-99999994.ora";
        clearAll();
        const QDir folder(recoveryFolder());
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(pipe)).constData(), 0600) == 0);
        QVERIFY(QFile::link("/dev/zero", folder.filePath(device)));
        {
            QFile f(folder.filePath(huge));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(Recovery::kCopyLimit + 1));  // sparse: no disk used
        }
        {
            // A real copy, written by a window with unsaved strokes.
            ScriptedDialogs dialogs;
            FormMain window(dialogs);
            QVERIFY(window.openPicture(dir_.filePath("a.bmp")));
            window.document().DrawWedge(5, 5, 30, 20, 0);
            QVERIFY(window.saveDocument(folder.filePath(real)));
            window.document().markSaved();
        }

        HangGuard guard(folder.filePath(pipe), std::chrono::seconds(10));
        ScriptedDialogs dialogs;
        dialogs.questionAnswers = {Dialogs::Answer::Yes};
        FormMain window(dialogs);
        window.show();
        QVERIFY(window.startRecovery(recoveryFolder()));
        QVERIFY(!guard.finish());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains(folder.filePath("old")));
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(window.document().strokes.triangleCount > 0);
        // None of them is left in the folder to be offered again.
        QCOMPARE(folder.entryList({"ruvel-9999999*"}, QDir::AllEntries | QDir::System),
                 QStringList{});
        window.document().markSaved();
    }
};

QTEST_MAIN(StartUpFilesTest)
#include "ui_start_up_files.moc"

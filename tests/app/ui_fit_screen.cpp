// The automatic fit on a 1920 x 1080 screen (run again at QT_SCALE_FACTOR=2,
// where the same screen has half as many logical pixels): the fitted window
// keeps its status bar on the screen, and a picture that fits with room to
// spare still gets the factor the room allows.
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form_main.h"
#include "app/pict_disp.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

class FitScreenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The offscreen screen as the test's own main() set it up.
        QCOMPARE(QGuiApplication::primaryScreen()->size() *
                     QGuiApplication::primaryScreen()->devicePixelRatio(),
                 QSize(1920, 1080));
    }

    void fittedWindowKeepsItsStatusBarOnTheScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int room = screen.height();  // from the box's top, the window at the top edge
        ScriptedDialogs dialogs;
        FormMain probe(dialogs);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        const int status = probe.statusBar()->height();
        QVERIFY(status > 0);

        struct Case {
            const char* what;
            int height;  // of the picture, 600 pixels wide
            int zoom;    // the factor the room below the box allows
            bool whole;  // the whole view in the box, no scrolling
        } cases[] = {
            // Half of it would fill the room, status bar included: a third.
            {"just taller than twice the room above the status bar", 2 * (room - status) + 4, 3,
             true},
            // Half of it fills the room above the status bar: the window
            // would need its menus and scroll bar below the screen.
            {"twice the room above the status bar", 2 * (room - status), 2, false},
            // Plenty of room: a half fits whole.
            {"a half with room to spare", room, 2, true},
        };
        for (const Case& c : cases) {
            const QString picture = dir_.filePath(QString("page-%1.bmp").arg(c.height));
            QVERIFY(writePicture(picture, 600, c.height, 200));
            FormMain window(dialogs);
            window.move(screen.topLeft());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(window.openPicture(picture), c.what);
            QCoreApplication::processEvents();
            QVERIFY2(window.document().zoom == c.zoom,
                     qPrintable(QString("%1: factor %2").arg(c.what).arg(window.document().zoom)));
            const QStatusBar* bar = window.statusBar();
            const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            QVERIFY2(screen.contains(onScreen),
                     qPrintable(QString("%1: status bar at y %2 to %3 of %4")
                                    .arg(c.what)
                                    .arg(onScreen.top())
                                    .arg(onScreen.bottom())
                                    .arg(screen.bottom())));
            QVERIFY2(!window.vScroll().isEnabled() == c.whole, c.what);
            if (c.whole)
                QVERIFY2(window.pictDisp().innerHeight() == window.document().viewImage.height,
                         c.what);
        }
    }
};

// The screen is set up before the application starts: the offscreen
// platform reads its screens from a file.
int main(int argc, char** argv) {
    QTemporaryDir configDir;
    const QString config = configDir.filePath("screens.json");
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens": [{"name": "fhd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + config));
    QApplication app(argc, argv);
    FitScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_fit_screen.moc"

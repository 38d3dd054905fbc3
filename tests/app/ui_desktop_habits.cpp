// The main window's desktop habits on the offscreen platform: the wheel,
// the magnified views, Space+drag, the second shortcuts and the status bar.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "app/user_settings.h"
#include "app/window_places.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

class DesktopHabitsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    static constexpr int kGrey = 180;

    // The main window with a 1200 x 900 picture at 1/1, the window brought
    // back to about 400 x 300 so even the 1/2 view scrolls, scrolled to
    // (100, 50).
    std::unique_ptr<FormMain> scrolledWindow() {
        auto window = std::make_unique<FormMain>(dialogs_);
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()) ||
            !window->openPicture(dir_.filePath("page.bmp")))
            return nullptr;
        window->resize(420, 320);
        if (!QTest::qWaitFor([&] { return window->pictDisp().width() < 420; })) return nullptr;
        window->CmdZoom_Click(1);
        window->hScroll().setValue(100);
        window->vScroll().setValue(50);
        return window;
    }

    static void turnWheel(PictDisp& box, QPoint angle, QPoint pixel,
                          Qt::KeyboardModifiers modifiers, QPointF at = QPointF(40, 30)) {
        QWheelEvent event(at, box.mapToGlobal(at), pixel, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &event);
    }

    static QString shownStatus(FormMain& window) {
        const QLabel* label = window.statusBar()->findChild<QLabel*>();
        return label ? label->text() : QString("(no label)");
    }

    static QRgb onScreen(PictDisp& box, int x, int y) { return box.grab().toImage().pixel(x, y); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(writePicture(dir_.filePath("page.bmp"), 1200, 900, kGrey));
    }

    void wheelScrollsThroughTheScrollBars() {
        auto window = scrolledWindow();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        PictDisp& box = window->pictDisp();
        struct Step {
            QPoint angle, pixel;
            Qt::KeyboardModifiers modifiers;
            int x, y;  // scroll values after the step
        } steps[] = {
            {{0, -120}, {}, Qt::NoModifier, 100, 98},      // one notch down: 48 pixels
            {{0, 120}, {}, Qt::NoModifier, 100, 50},       // and back
            {{0, -120}, {}, Qt::ShiftModifier, 148, 50},   // Shift: sideways
            {{-120, 0}, {}, Qt::NoModifier, 196, 50},      // a tilting wheel
            {{0, -15}, {0, -4}, Qt::NoModifier, 196, 54},  // touchpad: pixel deltas
            {{0, -15}, {0, -4}, Qt::NoModifier, 196, 58},
            {{0, -30}, {}, Qt::NoModifier, 196, 70},  // an eighth-notch wheel: 12
        };
        for (const Step& s : steps) {
            turnWheel(box, s.angle, s.pixel, s.modifiers);
            QCOMPARE(window->hScroll().value(), s.x);
            QCOMPARE(window->vScroll().value(), s.y);
            // Both origins follow the bars, as when a bar is dragged.
            QCOMPARE(doc.viewImage.originX, s.x);
            QCOMPARE(doc.baseImage.originY, s.y);
        }
        // Magnified 2x, a notch moves 48 box pixels, 24 view pixels.
        window->magnify(2);
        const int before = window->vScroll().value();
        turnWheel(box, {0, -120}, {}, Qt::NoModifier);
        QCOMPARE(window->vScroll().value(), before + 24);
    }

    void ctrlWheelZoomsAboutThePointer() {
        auto window = scrolledWindow();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        PictDisp& box = window->pictDisp();
        // Under box point (40, 30) at 1/1 lies picture point (140, 80).
        turnWheel(box, {0, 120}, {}, Qt::ControlModifier);
        QCOMPARE(box.magnification(), 2);
        QCOMPARE(doc.zoom, int16_t(1));
        QVERIFY(window->CmdMagnify[2]->isChecked());
        QVERIFY(!window->CmdZoom[1]->isChecked());
        QCOMPARE(doc.viewImage.originX, 120);  // 140 - 40 / 2
        QCOMPARE(doc.viewImage.originY, 65);   // 80 - 30 / 2
        // The same picture pixel is what a click there lands on.
        QTest::mouseMove(&box, QPoint(40, 30));
        QCOMPARE(doc.lastX, int16_t(140));
        QCOMPARE(doc.lastY, int16_t(80));

        // Two notches out, in quarter-notch pieces: 1/1 and then 1/2.
        for (int i = 0; i < 8; ++i) turnWheel(box, {0, -30}, {}, Qt::ControlModifier);
        QCOMPARE(box.magnification(), 1);
        QCOMPARE(doc.zoom, int16_t(2));
        QVERIFY(window->CmdZoom[2]->isChecked());
        QCOMPARE(doc.viewImage.width, 600);
        QCOMPARE(doc.viewImage.originX, 30);  // 140 / 2 - 40
        QCOMPARE(doc.viewImage.originY, 10);  // 80 / 2 - 30
    }

    // A zoom paints the rows in sight at once and builds the rest of the
    // view while the window is idle; scrolling, a save or a stroke in the
    // meantime neither shows a half-built row nor loses anything, and the
    // view ends exactly as building it whole gives it.
    void aZoomShowsTheRowsInSightFirstAndCompletesWhenIdle() {
        auto window = scrolledWindow();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        PictDisp& box = window->pictDisp();
        doc.setViewBandRows(16);  // many bands, the box's rows among them
        for (int i = 0; i < 60; ++i)
            doc.DrawWedge(600, 450, 600 + (i * 37) % 600 - 300, 450 + (i * 53) % 900 - 450, 0);
        const auto viewPixels = [&doc] {
            int32_t stride = 0, height = 0;
            RVGetImageSize(doc.viewImage.handle, &stride, &height);
            std::vector<uint8_t> px(static_cast<size_t>(stride) * height);
            RVGetImagePixels(doc.viewImage.handle, px.data(), stride);
            return px;
        };
        const auto wholeView = [&](int n) {
            doc.buildView(static_cast<int16_t>(n));
            return viewPixels();
        };
        const std::vector<uint8_t> whole1 = wholeView(1), whole2 = wholeView(2);
        enum class Meanwhile { Nothing, ScrollDown, Save, Stroke };
        for (const Meanwhile meanwhile :
             {Meanwhile::Nothing, Meanwhile::ScrollDown, Meanwhile::Save, Meanwhile::Stroke}) {
            for (const int n : {2, 1}) {
                window->CmdZoom_Click(n);
                QVERIFY2(!doc.viewWhole(), "the rows out of sight wait for idle steps");
                const QImage first = box.backing().copy();
                switch (meanwhile) {
                    case Meanwhile::Nothing:
                        break;
                    case Meanwhile::ScrollDown:
                        window->vScroll().setValue(window->vScroll().maximum());
                        break;
                    case Meanwhile::Save:
                        QVERIFY(window->saveDocument(dir_.filePath("meanwhile.ora")));
                        break;
                    case Meanwhile::Stroke:
                        doc.DrawWedge(10, 10, 300, 200, 0);
                        QVERIFY(doc.viewWhole());  // drawn over the whole view
                        break;
                }
                const QImage shown = box.backing().copy();
                QTRY_VERIFY(doc.viewWhole());
                const std::vector<uint8_t> built = viewPixels();
                // What the box showed before completion is what it shows now.
                doc.repaint();
                QCOMPARE(box.backing(), shown);
                if (meanwhile == Meanwhile::Nothing) QCOMPARE(shown, first);
                if (meanwhile == Meanwhile::Stroke) {
                    QCOMPARE(built, wholeView(n));
                } else {
                    QVERIFY(built == (n == 1 ? whole1 : whole2));
                }
            }
        }
    }

    void magnifiedClickLandsOnThePixelUnderThePointer() {
        auto window = scrolledWindow();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        PictDisp& box = window->pictDisp();
        window->magnify(4);
        QVERIFY(window->CmdMagnify[4]->isChecked());
        QCOMPARE(box.innerWidth(), (box.width() + 3) / 4);
        const int ox = doc.viewImage.originX, oy = doc.viewImage.originY;
        QCOMPARE(ox, 100);
        QCOMPARE(oy, 50);

        // View pixel (9, 5) at 4x is picture pixel (2, 1) plus the origin.
        QTest::mouseMove(&box, QPoint(9, 5));
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(9, 5));
        QCOMPARE(doc.ox, ox + 2);
        QCOMPARE(doc.oy, oy + 1);
        QCOMPARE(doc.clickState, ruvel::ClickState::Laying);

        // The asterisk's horizontal line through the centre covers box rows
        // 4 to 7 (picture row oy + 1 as a 4-pixel block), inverted; the rows
        // beside it show the picture.
        const int inverted = kGrey ^ 0xFF;
        for (int row = 4; row <= 7; ++row) QCOMPARE(qBlue(onScreen(box, 60, row)), inverted);
        QCOMPARE(qBlue(onScreen(box, 60, 3)), kGrey);
        QCOMPARE(qBlue(onScreen(box, 60, 8)), kGrey);

        // The pixel under the pointer, not the nearest block corner: box
        // (14, 7) is view (3.5, 1.75), inside picture pixel (3, 1).
        QTest::mouseMove(&box, QPoint(14, 7));
        QCOMPARE(doc.lastX, int16_t(ox + 3));
        QCOMPARE(doc.lastY, int16_t(oy + 1));
        // A stroke goes where the pointer is.
        QTest::mouseMove(&box, QPoint(201, 121));
        QCOMPARE(doc.lastX, int16_t(ox + 50));
        QCOMPARE(doc.lastY, int16_t(oy + 30));
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(201, 121));
        QCOMPARE(doc.startX, ox + 50);
        QVERIFY(doc.strokes.triangleCount > 0);
    }

    void spaceDragPansWithoutLayingAnything() {
        auto window = scrolledWindow();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        PictDisp& box = window->pictDisp();
        box.setFocus();
        const Qt::CursorShape windowShape = window->cursor().shape();

        QTest::keyPress(window.get(), Qt::Key_Space);
        QVERIFY(box.panKeyHeld());
        QCOMPARE(box.cursor().shape(), Qt::OpenHandCursor);
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(box.cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(&box, QPoint(80, 90));
        QTest::mouseMove(&box, QPoint(60, 80));
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
        // The picture follows the hand: 40 and 20 pixels further on.
        QCOMPARE(window->hScroll().value(), 140);
        QCOMPARE(window->vScroll().value(), 70);
        QCOMPARE(doc.baseImage.originX, 140);
        QTest::keyRelease(window.get(), Qt::Key_Space);
        QVERIFY(!box.panKeyHeld());
        QCOMPARE(window->cursor().shape(), windowShape);
        QVERIFY(!box.testAttribute(Qt::WA_SetCursor));
        // Nothing was fixed or laid.
        QCOMPARE(doc.clickState, ruvel::ClickState::None);
        QCOMPARE(doc.strokes.triangleCount, 0);

        // Magnified 4x, the hand's 40 box pixels are 10 view pixels.
        window->magnify(4);
        const int before = window->hScroll().value();
        QTest::keyPress(window.get(), Qt::Key_Space);
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(&box, QPoint(60, 100));
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        QCOMPARE(window->hScroll().value(), before + 10);
        QCOMPARE(doc.clickState, ruvel::ClickState::None);
    }

    // Held Space repeats: Qt flags some repeats; some X servers send a
    // release and a press at the same moment instead. Either way the drag
    // goes on; a real release and a later press does not resume it.
    void spaceRepeatKeepsPanning() {
        struct Case {
            const char* what;
            bool flagged;  // Qt marks the pair as a repeat
            quint64 releaseAt, pressAt;
            bool dragGoesOn;
        } cases[] = {
            {"flagged repeat", true, 5000, 5000, true},
            {"unflagged pair, same time", false, 5000, 5000, true},
            {"unflagged pair, 1 ms apart", false, 5000, 5001, true},
            {"released, pressed again later", false, 5000, 5300, false},
        };
        for (const Case& c : cases) {
            auto window = scrolledWindow();
            QVERIFY2(window, c.what);
            PictDisp& box = window->pictDisp();
            box.setFocus();
            const auto sendKey = [&window](QEvent::Type type, bool flagged, quint64 at) {
                QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, " ", flagged);
                key.setTimestamp(at);
                QApplication::sendEvent(window.get(), &key);
            };
            sendKey(QEvent::KeyPress, false, 4000);
            QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
            QTest::mouseMove(&box, QPoint(80, 90));
            QCOMPARE(window->hScroll().value(), 120);
            sendKey(QEvent::KeyRelease, c.flagged, c.releaseAt);
            sendKey(QEvent::KeyPress, c.flagged, c.pressAt);
            QVERIFY2(box.panKeyHeld(), c.what);
            QTest::mouseMove(&box, QPoint(60, 80));
            QVERIFY2(box.panning() == c.dragGoesOn, c.what);
            QVERIFY2(window->hScroll().value() == (c.dragGoesOn ? 140 : 120), c.what);
            QVERIFY2(window->vScroll().value() == (c.dragGoesOn ? 70 : 60), c.what);
            QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
            sendKey(QEvent::KeyRelease, false, 9000);
            QVERIFY2(!box.panKeyHeld(), c.what);
            QCOMPARE(window->document().strokes.triangleCount, 0);
        }
    }

    void secondShortcutsReachTheCommands() {
        auto window = scrolledWindow();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        doc.DrawWedge(300, 300, 500, 400, 0);
        const int laid = doc.strokes.triangleCount;
        QVERIFY(laid > 0);
        struct Key {
            const char* keys;
            int triangles;
        } keys[] = {{"Ctrl+Z", 0},          {"Ctrl+Y", laid}, {"Ctrl+Z", 0},
                    {"Ctrl+Shift+Z", laid}, {"Ctrl+B", 0},    {"Ctrl+F", laid}};
        for (const Key& k : keys) {
            QTest::keySequence(window.get(), QKeySequence(k.keys));
            QCOMPARE(doc.strokes.triangleCount, k.triangles);
        }
        // The menus show the first keys.
        QCOMPARE(window->CmdBack->shortcut(), QKeySequence("Ctrl+B"));
        QCOMPARE(window->CmdForward->shortcut(), QKeySequence("Ctrl+F"));
        QCOMPARE(window->CmdQuit->shortcut(), QKeySequence("Ctrl+F4"));

        doc.markSaved();  // no close question
        QTest::keySequence(window.get(), QKeySequence("Ctrl+Q"));
        QTRY_VERIFY(!window->isVisible());
    }

    void toolWindowsKeepTheirPlacesFromRunToRun() {
        {
            FormMain window(dialogs_);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Tool windows of the main window: above it, no task-bar entry.
            for (QWidget* tool : {static_cast<QWidget*>(&window.formParam()),
                                  static_cast<QWidget*>(&window.formAuto())}) {
                QCOMPARE(tool->windowType(), Qt::Tool);
                QCOMPARE(tool->parentWidget(), &window);
            }
            window.formAuto().show();
            window.formParam().move(123, 145);
            window.formAuto().move(300, 260);
        }
        {
            FormMain window(dialogs_);
            QCOMPARE(window.formParam().pos(), QPoint(123, 145));
            QCOMPARE(window.formAuto().pos(), QPoint(300, 260));
            // A place on no screen (800 x 800 here) is kept but not used.
            window.formAuto().show();
            window.formAuto().move(5000, 5000);
        }
        FormMain window(dialogs_);
        QVERIFY(window.formAuto().pos() != QPoint(5000, 5000));
        QVERIFY(QGuiApplication::screenAt(window.formAuto().pos() + QPoint(8, 8)) != nullptr);
    }

    // A tool window never shown keeps no place (it would be wherever it was
    // made); a kept place over the main window's menus, or with its title
    // bar off the screens, is not used.
    void placesThatHideTheMenusAreNotUsed() {
        const QList<QRect> screens = {QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)};
        const struct {
            QRect frame;
            QRect keepClear;
            bool usable;
        } cases[] = {
            {{100, 100, 300, 400}, {}, true},
            {{700, 100, 300, 400}, {}, true},             // across two screens
            {{-150, 100, 300, 400}, {}, false},           // title bar's left end off
            {{1700, 100, 300, 400}, {}, false},           // right end off
            {{100, 595, 300, 400}, {}, false},            // title bar below the screen
            {{0, 0, 300, 400}, {0, 20, 640, 22}, false},  // over the menu bar
            {{0, 60, 300, 400}, {0, 20, 640, 22}, true},
        };
        for (const auto& c : cases)
            QVERIFY2(UsablePlace(c.frame, screens, c.keepClear) == c.usable,
                     qPrintable(QString("%1,%2").arg(c.frame.x()).arg(c.frame.y())));

        user_settings::open()->remove("windows");
        user_settings::open()->setValue("windows/param/position", QPoint(0, 0));
        {
            auto window = std::make_unique<FormMain>(dialogs_);
            window->move(0, 0);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTRY_VERIFY(window->formParam().isVisible());
            const QRect menus(window->menuBar()->mapToGlobal(QPoint(0, 0)),
                              window->menuBar()->size());
            QVERIFY(!window->formParam().frameGeometry().intersects(menus));
            // The effect and automatic windows were never shown.
        }
        QVERIFY(!user_settings::open()->contains("windows/effect/position"));
        QVERIFY(!user_settings::open()->contains("windows/auto/position"));
    }

    // A window manager keeps transients above their main window and
    // minimises them with it; the automatic window first opens beside the
    // picture box, clear of the menus.
    void toolWindowsAreTransientsOfTheMainWindow() {
        user_settings::open()->remove("windows");  // no places kept from earlier runs
        auto window = std::make_unique<FormMain>(dialogs_);
        window->move(0, 0);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->openPicture(dir_.filePath("page.bmp")));
        window->resize(420, 320);
        window->formParam().ChkCircleAuto->click();
        QVERIFY(window->formAuto().isVisible());
        for (QWidget* tool : {static_cast<QWidget*>(&window->formParam()),
                              static_cast<QWidget*>(&window->formAuto())}) {
            QVERIFY(tool->windowHandle());
            QCOMPARE(tool->windowHandle()->transientParent(), window->windowHandle());
        }
        const QRect autoFrame = window->formAuto().frameGeometry();
        const QRect menus(window->menuBar()->mapToGlobal(QPoint(0, 0)), window->menuBar()->size());
        const QRect box(window->pictDisp().mapToGlobal(QPoint(0, 0)), window->pictDisp().size());
        QVERIFY(!autoFrame.intersects(menus));
        QVERIFY(!autoFrame.intersects(window->frameGeometry()));
        QCOMPARE(autoFrame.top(), box.top());
        // Closed and opened again, it stays where it was.
        window->formAuto().move(autoFrame.topLeft() + QPoint(5, 7));
        window->formParam().ChkCircleAuto->click();
        window->formParam().ChkCircleAuto->click();
        QCOMPARE(window->formAuto().pos(), autoFrame.topLeft() + QPoint(5, 7));
        window->document().markSaved();
    }

    // A tool window opens beside the box, below the other tool windows it
    // would cover there while it still fits on the screen.
    void toolWindowsOpenClearOfEachOther_data() {
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QPoint>("place");
        const QRect spot(QPoint(601, 60), QSize(200, 300));  // where it goes alone
        QTest::newRow("nothing there") << QList<QRect>{} << QPoint(601, 60);
        QTest::newRow("elsewhere") << QList<QRect>{QRect(0, 700, 100, 100)} << QPoint(601, 60);
        QTest::newRow("on its spot") << QList<QRect>{spot} << QPoint(601, 360);
        QTest::newRow("two, either order")
            << QList<QRect>{QRect(640, 400, 100, 50), QRect(580, 20, 150, 100)} << QPoint(601, 450);
        QTest::newRow("no room below") << QList<QRect>{QRect(601, 60, 200, 700)} << QPoint(601, 60);
    }
    void toolWindowsOpenClearOfEachOther() {
        QFETCH(QList<QRect>, taken);
        QFETCH(QPoint, place);
        const QRect main(0, 0, 601, 500), box(5, 60, 590, 400), screen(0, 0, 1200, 1000);
        QCOMPARE(PlaceBesideBox(main, box, QSize(200, 300), screen, taken), place);
    }

    void statusBarSaysWhatTheNextClickDoes() {
        auto window = std::make_unique<FormMain>(dialogs_);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(shownStatus(*window), QString("画像を開くか貼り付けてください"));
        QVERIFY(window->openPicture(dir_.filePath("page.bmp")));
        PictDisp& box = window->pictDisp();
        FormParam& param = window->formParam();
        const auto click = [&box](QPoint at) {
            QTest::mouseMove(&box, at);
            QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, at);
        };
        QCOMPARE(shownStatus(*window), QString("クリックで中心を決定"));
        click({50, 50});
        QCOMPARE(shownStatus(*window), QString("クリックで集中線を描画"));
        QTest::keyPress(window.get(), Qt::Key_Space);
        QCOMPARE(shownStatus(*window), QString("ドラッグで表示を移動"));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        QCOMPARE(shownStatus(*window), QString("クリックで集中線を描画"));

        param.OptConcent[1]->click();
        QCOMPARE(shownStatus(*window), QString("1 点目: 平行線の向きを決める 2 点をクリック"));
        click({20, 20});
        QCOMPARE(shownStatus(*window),
                 QString("2 点目: 平行線の向きを決めるもう 1 点をクリック (右クリックで戻る)"));
        click({60, 20});
        QCOMPARE(shownStatus(*window), QString("クリックで平行線を描画"));
        param.ChkDelete->click();
        QCOMPARE(shownStatus(*window), QString("消しゴム: クリックで一番近い線を消す"));
        param.ChkDelete->click();  // back to parallel lines, direction kept
        QCOMPARE(shownStatus(*window), QString("クリックで平行線を描画"));

        // A message shown for a moment covers the text; it comes back after.
        window->statusBar()->showMessage("saved", 50);
        QTRY_VERIFY(window->statusBar()->currentMessage().isEmpty());
        QVERIFY(window->statusBar()->findChild<QLabel*>()->isVisible());
    }
};

QTEST_MAIN(DesktopHabitsTest)
#include "ui_desktop_habits.moc"

// The picture box: XOR overlay lines and the repaint protocol over a real view.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/form_main.h"
#include "app/pict_disp.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

class PictDispTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;

    // The main window at the screen's corner with a picture of the given
    // size and grey opened and fitted, its new size arrived and painted.
    std::unique_ptr<FormMain> windowWith(int width, int height, int grey) {
        const QString picture = dir_.filePath(QString("pic%1x%2.bmp").arg(width).arg(height));
        if (!writePicture(picture, width, height, grey)) return nullptr;
        auto window = std::make_unique<FormMain>(dialogs_);
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()) || !window->openPicture(picture))
            return nullptr;
        for (int i = 0; i < 5; ++i) QTest::qWait(20);
        return window;
    }

private slots:
    void xorTwiceLeavesTheBoxUnchanged() {
        PictDisp box;
        box.resize(120, 90);
        box.show();
        QCOMPARE(box.innerWidth(), 120);
        // A patterned background, so inverted pixels are not all alike.
        RVSurface s = box.surface();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.pixels[y * s.bytesPerLine / 4 + x] = 0xFF000000u | uint32_t(x * 2 + y * 300);
        const QImage before = box.backing().copy();

        const int lines[][4] = {{-500, 45, 700, 45}, {60, -300, 60, 400}, {0, 0, 119, 89},
                                {119, 0, 0, 89},     {10, 10, 10, 10},    {-32768, 5, 32767, 80}};
        for (const auto& l : lines) box.xorLine(l[0], l[1], l[2], l[3]);
        const QImage drawn = box.backing().copy();
        QVERIFY(drawn != before);
        // Inverted under the line: white XOR pixel.
        QCOMPARE(drawn.pixel(30, 45) & 0xFFFFFF, ~before.pixel(30, 45) & 0xFFFFFF);
        QCOMPARE(drawn.pixel(10, 10) & 0xFFFFFF, ~before.pixel(10, 10) & 0xFFFFFF);
        QCOMPARE(drawn.pixel(100, 20), before.pixel(100, 20));  // off every line

        for (const auto& l : lines) box.xorLine(l[0], l[1], l[2], l[3]);
        QCOMPARE(box.backing(), before);
    }

    void repaintProtocolKeepsTheLinesOverAFreshView() {
        const auto owner = windowWith(200, 100, 120);
        QVERIFY(owner);
        FormMain& window = *owner;
        ruvel::Document& doc = window.document();
        QCOMPARE(doc.zoom, int16_t(1));
        const QImage plain = window.pictDisp().backing().copy();
        QCOMPARE(greyAt(plain, 50, 50), 120);  // the view is on the box

        doc.AddRubberAsterisk(50, 40);
        doc.XorRubberBand();
        const QImage withLines = window.pictDisp().backing().copy();
        QCOMPARE(greyAt(withLines, 50, 10), 255 - 120);  // the asterisk's vertical line
        QCOMPARE(greyAt(withLines, 20, 40), 255 - 120);  // and its horizontal one

        doc.repaint();  // lines off, fresh view, lines on
        QCOMPARE(window.pictDisp().backing(), withLines);
        doc.XorRubberBand();
        QCOMPARE(window.pictDisp().backing(), plain);
    }

    void overlayLandsWhereTheConversionsSay() {
        // At factor 3 scrolled to view column 10, picture x 40 is box column
        // 3 (40 / 3 - 10 = 3.33) and box column 4 is picture x 42.
        const auto owner = windowWith(3000, 300, 200);
        QVERIFY(owner);
        FormMain& window = *owner;
        window.CmdZoom_Click(3);
        QVERIFY(window.hScroll().isEnabled());
        window.hScroll().setValue(10);
        ruvel::Document& doc = window.document();
        QCOMPARE(doc.viewImage.originX, 10);
        QCOMPARE(doc.baseImage.originX, 30);
        QCOMPARE(doc.ScreenToPictureX(4.0f), int16_t(42));

        const QImage before = window.pictDisp().backing().copy();
        QCOMPARE(greyAt(before, 3, 50), 200);
        doc.AddRubberLine(40, 0, 40, 299);
        doc.XorLastRubberLine();
        const QImage& after = window.pictDisp().backing();
        QCOMPARE(greyAt(after, 3, 50), 255 - 200);
        QCOMPARE(greyAt(after, 2, 50), 200);
        QCOMPARE(greyAt(after, 4, 50), 200);
    }

    // A double click is one click for the picture box: its second press lays
    // nothing and leaves the click state; its release arrives as usual.
    void doubleClickLaysOneStroke() {
        const auto owner = windowWith(400, 300, 200);
        QVERIFY(owner);
        FormMain& window = *owner;
        ruvel::Document& doc = window.document();
        PictDisp& box = window.pictDisp();
        QSignalSpy downs(&box, &PictDisp::mouseDown);
        QSignalSpy ups(&box, &PictDisp::mouseUp);
        const auto send = [&box](QEvent::Type type, QPoint at) {
            QMouseEvent event(type, at, box.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&box, &event);
        };
        QTest::mouseMove(&box, QPoint(40, 40));
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));  // the centre
        QCOMPARE(doc.clickState, ruvel::ClickState::Laying);
        QTest::mouseMove(&box, QPoint(120, 90));
        send(QEvent::MouseButtonPress, QPoint(120, 90));
        send(QEvent::MouseButtonRelease, QPoint(120, 90));
        send(QEvent::MouseButtonDblClick, QPoint(120, 90));
        send(QEvent::MouseButtonRelease, QPoint(120, 90));
        QCOMPARE(doc.strokes.triangleCount, 1);
        QCOMPARE(doc.clickState, ruvel::ClickState::Laying);
        QCOMPARE(downs.size(), 2);  // the centre and the first press
        QCOMPARE(ups.size(), 3);
    }

    void resizedBoxShowsEveryLineExactlyOnce() {
        // A tall view scrolled to its bottom in a box wider than the view:
        // growing the window lowers the scroll range, which moves the bar and
        // repaints, and the resize repaints again. Lines must not cancel
        // where the view does not cover the box.
        const auto owner = windowWith(100, 2000, 150);
        QVERIFY(owner);
        FormMain& window = *owner;
        window.CmdZoom_Click(1);
        for (int i = 0; i < 5; ++i) QTest::qWait(20);
        QVERIFY(window.vScroll().isEnabled());
        QVERIFY(window.pictDisp().innerWidth() > 100);
        window.vScroll().setValue(window.vScroll().maximum());
        ruvel::Document& doc = window.document();
        doc.AddRubberAsterisk(50, 1900);
        doc.XorRubberBand();

        window.resize(window.width() + 40, window.height() + 100);
        for (int i = 0; i < 5; ++i) QTest::qWait(20);
        QCOMPARE(window.vScroll().value(), window.vScroll().maximum());

        doc.XorRubberBand();  // take the lines off: the plain view must remain
        const QImage withoutLines = window.pictDisp().backing().copy();
        window.pictDisp().clearToBackground();
        window.paintImageOnly();
        QCOMPARE(window.pictDisp().backing(), withoutLines);
    }
};

QTEST_MAIN(PictDispTest)
#include "ui_pict_disp.moc"

// The parameter window's box that cuts clicked strokes at a panel: ticked,
// the first click chooses the panel, clicked strokes end at its border in
// the view and in the saved result; the document keeps the box; a new
// picture starts with it cleared.
#include <QCheckBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "app/user_settings.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

class StrokeClipTest : public QObject {
    Q_OBJECT

private:
    static constexpr int kW = 400, kH = 300, kGutter = 200;  // dark x 200 .. 203
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    static QByteArray resultBmp(FormMain& w, const QString& file) {
        if (!w.WriteResult(file)) return {};
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static int blackRightOfGutter(const QByteArray& bmp) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = kGutter + 6; x < kW; ++x) n += bmpPixel(bmp, kW, kH, x, y) == 0;
        return n;
    }
    static int blackLeftOfGutter(const QByteArray& bmp) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kGutter - 2; ++x) n += bmpPixel(bmp, kW, kH, x, y) == 0;
        return n;
    }
    // The view at factor 1 is the picture with the saved result's black on it.
    static bool viewShowsTheResult(FormMain& w, const QByteArray& bmp) {
        ruvel::Document& doc = w.document();
        const QImage view = engineImagePixels(doc.viewImage.handle);
        const QImage picture = engineImagePixels(doc.baseImage.handle);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int expected = bmpPixel(bmp, kW, kH, x, y) == 0 ? 0 : greyAt(picture, x, y);
                if (greyAt(view, x, y) != expected) {
                    qWarning("view differs at %d,%d", x, y);
                    return false;
                }
            }
        return true;
    }
    static void click(PictDisp& box, QPoint at) {
        QTest::mouseMove(&box, at);
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("ruvel-test-stroke-clip");
        QVERIFY(dir_.isValid());
        const RVImageHandle image = RVCreateImage(kW, kH);
        RVFillRectangle(image, 0, 0, kW - 1, kH - 1, 220);
        RVFillRectangle(image, kGutter, 0, kGutter + 3, kH - 1, 0);
        QCOMPARE(RVWriteBitmap(QFile::encodeName(path("panels.bmp")).constData(), image), 0);
        RVFreeImage(image);
        QVERIFY(writePicture(path("plain.bmp"), kW, kH, 200));
        user_settings::open()->clear();
    }

    void clickedStrokesEndAtThePanelOfTheFirstClick() {
        ScriptedDialogs dialogs;
        auto window = std::make_unique<FormMain>(dialogs);
        window->move(0, 0);
        window->show();
        dialogs.openAnswers.push_back(path("panels.bmp"));
        window->CmdOpen_Click();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (int i = 0; i < 5; ++i) QTest::qWait(20);
        ruvel::Document& doc = window->document();
        QCOMPARE(doc.zoom, int16_t(1));
        QCheckBox& box = *window->formParam().ChkPanelClip;
        QVERIFY(!box.isChecked());

        box.click();
        QVERIFY(doc.strokeClip().on);
        QVERIFY(!doc.strokeClip().hasPoint);  // the first click will choose

        PictDisp& picture = window->pictDisp();
        click(picture, QPoint(100, 150));  // the centre, in the left panel
        QCOMPARE(doc.strokeClip(), (ruvel::StrokeClip{true, true, 100, 150}));
        // Strokes from each click outward to the picture's edge, across the gutter.
        for (const QPoint at : {QPoint(150, 120), QPoint(160, 175), QPoint(140, 150)})
            click(picture, at);
        QCOMPARE(doc.strokes.triangleCount > 0, true);

        const QByteArray cut = resultBmp(*window, path("cut.bmp"));
        QVERIFY(!cut.isEmpty());
        QCOMPARE(blackRightOfGutter(cut), 0);
        QVERIFY(blackLeftOfGutter(cut) > 50);
        QVERIFY(viewShowsTheResult(*window, cut));

        // Taken back, and through another factor and back: still the result.
        window->CmdBack_Click();
        const QByteArray less = resultBmp(*window, path("less.bmp"));
        QVERIFY(less != cut);
        QVERIFY(viewShowsTheResult(*window, less));
        window->CmdZoom_Click(2);
        window->CmdZoom_Click(1);
        QVERIFY(viewShowsTheResult(*window, less));
        window->CmdForward->trigger();
        QCOMPARE(resultBmp(*window, path("again.bmp")), cut);

        // Cleared: the strokes run across the gutter again.
        box.click();
        const QByteArray whole = resultBmp(*window, path("whole.bmp"));
        QVERIFY(blackRightOfGutter(whole) > 200);
        QVERIFY(viewShowsTheResult(*window, whole));
        box.click();  // on again during the run: the run's centre
        QCOMPARE(doc.strokeClip(), (ruvel::StrokeClip{true, true, 100, 150}));
        QCOMPARE(resultBmp(*window, path("cut2.bmp")), cut);

        // The document keeps the box; another picture clears it.
        dialogs.saveAnswers.push_back(path("panels.ora"));
        window->saveDocumentFromMenu();
        window.reset();
        ScriptedDialogs dialogs2;
        auto second = std::make_unique<FormMain>(dialogs2);
        second->show();
        dialogs2.openAnswers.push_back(path("panels.ora"));
        second->CmdOpen_Click();
        QVERIFY2(dialogs2.errors.isEmpty(), qPrintable(dialogs2.errors.join('\n')));
        QVERIFY(second->formParam().ChkPanelClip->isChecked());
        QCOMPARE(resultBmp(*second, path("reopened.bmp")), cut);
        dialogs2.openAnswers.push_back(path("plain.bmp"));
        dialogs2.questionAnswers.push_back(Dialogs::Answer::No);
        second->CmdOpen_Click();
        QVERIFY(!second->formParam().ChkPanelClip->isChecked());
        QVERIFY(!second->document().strokeClip().on);
    }
};

QTEST_MAIN(StrokeClipTest)
#include "ui_stroke_clip.moc"

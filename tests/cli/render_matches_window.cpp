// The renderer and the window share one automatic run: the marked sample,
// converted and drawn with the automatic window's buttons and saved, gives
// the same file as ruvel-render with the same parameters and seeds. And
// they draw an effect alike: one shaped with the pointer in the window and
// saved gives the same file as ruvel-render --effect with it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "cli/batch.h"
#include "io/effect_json.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

// Each test drives a real FormMain through ScriptedDialogs, saves a picture from the window, runs
// the RUVEL_RENDER executable on the same input, and requires the two saved files to be
// byte-for-byte equal.
class RenderMatchesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // In the first row the angle spread and auto sliders 1 to 3 are set to 0 in the window, and
    // the renderer gets the matching four spread flags set to 0; in the second row both keep their
    // defaults and agree only through the shared seeds.
    void theSameStrokesAsTheWindowsRun_data() {
        QTest::addColumn<bool>("spreads");
        QTest::newRow("spreads 0") << false;
        QTest::newRow("spreads on, seeded alike") << true;
    }

    void theSameStrokesAsTheWindowsRun() {
        QFETCH(bool, spreads);
        QTemporaryDir dir;
        const QString picture = RUVEL_SAMPLES "/marks.bmp";
        const uint32_t runSeed = 7;

        ScriptedDialogs dialogs;
        FormMain window(dialogs);
        window.show();
        QVERIFY(window.openPicture(picture));
        FormParam& param = window.formParam();
        FormAuto& form = window.formAuto();
        if (!spreads) {
            param.SliderAngleRnd->setValue(0);
            for (int i = 1; i <= 3; ++i) form.SliderAuto[i]->setValue(0);
        }
        window.CmdAutoMode_Click();
        // SeedsFor(7, "marks.bmp") gives the program and engine seeds; the window is seeded with
        // them after entering auto mode and before the convert click, so that the later --seed 7
        // run over marks.bmp can draw the same strokes.
        const auto seeds = ruvel::render::SeedsFor(runSeed, "marks.bmp");
        window.document().seedRandom(seeds.program);
        RVSeedRandom(seeds.engine);
        QTest::mouseClick(form.CmdConvStartEnd, Qt::LeftButton);
        QTest::mouseClick(form.CmdAutoDraw, Qt::LeftButton);
        // More than 50 triangles means the comparison below is not between two almost empty
        // pictures; the count is printed on failure.
        QVERIFY2(window.document().strokes.triangleCount > 50,
                 qPrintable(QString::number(window.document().strokes.triangleCount)));
        // The save dialog's answer has to be queued before CmdSaveAs_Click asks for it.
        dialogs.saveAnswers.push_back(dir.filePath("window.bmp"));
        window.CmdSaveAs_Click();
        QVERIFY(dialogs.errors.isEmpty());

        // Output goes into the same temporary directory, where the renderer names its result
        // marks_c.bmp.
        QStringList args = {"--seed", QString::number(runSeed), "--quiet", "-o", dir.path()};
        if (!spreads)
            args << "--angle-spread"
                 << "0"
                 << "--auto-step-spread"
                 << "0"
                 << "--start-spread"
                 << "0"
                 << "--end-spread"
                 << "0";
        QProcess render;
        render.start(RUVEL_RENDER, args << picture);
        // Waits up to 120 seconds; a timeout or a non-zero exit fails the row before any bytes are
        // compared.
        QVERIFY(render.waitForFinished(120000));
        QCOMPARE(render.exitCode(), 0);

        QFile a(dir.filePath("window.bmp")), b(dir.filePath("marks_c.bmp"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(b.open(QIODevice::ReadOnly));
        const QByteArray windowBytes = a.readAll();
        QVERIFY(windowBytes.size() > 1078);
        QVERIFY(windowBytes == b.readAll());
    }

    void theSameEffectAsTheWindowShapedIt_data() {
        QTest::addColumn<bool>("parallel");
        QTest::newRow("radial") << false;
        QTest::newRow("parallel") << true;
    }

    void theSameEffectAsTheWindowShapedIt() {
        QFETCH(bool, parallel);
        QTemporaryDir dir;
        // No marks at all: the page has no centre, and the effect has its own.
        const QString picture = dir.filePath("page.bmp");
        QVERIFY(writePicture(picture, 500, 400, 250));

        ScriptedDialogs dialogs;
        FormMain window(dialogs);
        window.show();
        QVERIFY(window.openPicture(picture));
        // The parallel row clicks the second OptConcent option; the radial row keeps the window's
        // default.
        if (parallel) window.formParam().OptConcent[1]->click();
        window.formParam().ChkEffect->click();
        PictDisp& box = window.pictDisp();
        // The drag goes from (180,140) to (260,200) in four equal steps of (20,15): (200,155),
        // (220,170), (240,185), (260,200), then a release at the end point.
        const QPoint from(180, 140), to(260, 200);
        QTest::mouseMove(&box, from);
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(&box, from + (to - from) * i / 4);
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, to);
        // The drag must leave exactly one effect, and that effect is the one written to JSON
        // below.
        QCOMPARE(window.document().effects().size(), std::size_t(1));
        dialogs.saveAnswers.push_back(dir.filePath("window.bmp"));
        window.CmdSaveAs_Click();
        QVERIFY(dialogs.errors.isEmpty());

        QFile json(dir.filePath("effect.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        // The renderer gets the window's effect only through EffectToJson, so the equality also
        // covers how the effect is written.
        json.write(ruvel::io::EffectToJson(window.document().effects()[0]));
        json.close();
        // The renderer writes into out/, where its result for page.bmp is named page_c.bmp.
        QDir().mkpath(dir.filePath("out"));
        QProcess render;
        render.start(RUVEL_RENDER,
                     {"--quiet", "--effect", json.fileName(), "-o", dir.filePath("out"), picture});
        QVERIFY(render.waitForFinished(120000));
        QCOMPARE(render.exitCode(), 0);

        QFile a(dir.filePath("window.bmp")), b(dir.filePath("out/page_c.bmp"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(b.open(QIODevice::ReadOnly));
        const QByteArray windowBytes = a.readAll();
        QVERIFY(windowBytes.size() > 1078);
        int dark = 0;
        // Counts the zero bytes from offset 1078 to the end of the window's file; more than 500
        // are required.
        for (int i = 1078; i < windowBytes.size(); ++i) dark += windowBytes.at(i) == 0;
        QVERIFY(dark > 500);  // the effect is there, not an empty page
        QVERIFY(windowBytes == b.readAll());
    }
};

QTEST_MAIN(RenderMatchesWindowTest)
#include "render_matches_window.moc"

// The parameter file through the real windows: written from the File menu,
// read while the main window loads, applied through the tool windows'
// controls.
#include <sys/stat.h>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "scripted_dialogs.h"

// Each slot builds a fresh FormMain on this parameter file, so a window reads whatever the test
// wrote beforehand while it is constructed, and a save from the File menu writes back to the same
// path.
class ParameterFileTest : public QObject {
    Q_OBJECT

private:
    // The temporary folder lives as long as the test object, so the file path stays valid across
    // all slots and the folder goes away with the object.
    QTemporaryDir dir_;
    QString file() const { return dir_.filePath("ruvel.cfg"); }

    // Truncating makes shorter text replace a longer earlier file entirely; a failed open makes
    // QVERIFY return from this helper only, marking the test failed while the caller goes on.
    void writeFile(const QByteArray& text) {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // An empty result stands for a file that could not be opened, so a missing file never compares
    // equal to the saved text.
    QByteArray readFile() {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    // The bytes a save writes for the initial parameters: CR LF line ends, numbers padded with
    // spaces, a boolean as False; built once as a function-local static.
    static const QByteArray& initialText() {
        static const QByteArray text =
            " 0 \r\n 1  .5  10  10 \r\n 0 \r\nFalse\r\n 0 \r\n 0 \r\n 0 \r\n 50  50 \r\n"
            " 50 \r\n 15 \r\n 10 \r\n 10 \r\n";
        return text;
    }

private slots:
    // Runs before every test slot, so no slot sees a file left by an earlier one.
    void init() { QFile::remove(file()); }

    void withoutAFileTheInitialParametersHold() {
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        const ruvel::LineParams& p = window.formParam().params();
        QCOMPARE(p.modeWidth, int16_t(0));
        QCOMPARE(p.angle, 1.0f);
        QCOMPARE(p.anglernd, 0.5f);
        QCOMPARE(p.haba, int16_t(10));
        QCOMPARE(window.formAuto().params().autoAngle, 5.0f);
        QVERIFY(dialogs.errors.isEmpty());

        window.CmdSaveParam_Click();  // the initial parameters as the file holds them
        QCOMPARE(readFile(), initialText());
        window.CmdSaveParam_Click();  // twice without a change: the same file
        QCOMPARE(readFile(), initialText());
    }

    // The first value 1 is held as modeWidth -1 and selects OptHaba[1]; the values after it are
    // absent, so the rest keep their initial values, such as kneePos 50.
    void aFileWithOnlyTheFirstValue() {
        writeFile(" 1 \r\n");
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        const ruvel::LineParams& p = window.formParam().params();
        QCOMPARE(p.modeWidth, int16_t(-1));
        QVERIFY(window.formParam().OptHaba[1]->isChecked());
        QCOMPARE(p.angle, 1.0f);
        QCOMPARE(p.kneePos, int16_t(50));
    }

    // The angle slider holds the angle times ten: 1.23 gives 12.3, shown as 12 and read back as
    // 1.2, while halves round to even (2.5 to 2, 3.5 to 4). Rows also cover commas or newlines as
    // separators, True in any case, and values out of range or not numbers leaving the initial
    // ones.
    void valuesComeBackThroughTheirControls_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("angleSlider");
        QTest::addColumn<float>("angle");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("modeWidth");
        QTest::newRow("1.23 rounds to 1.2")
            << QByteArray(" 0 \r\n 1.23  .5  10  10 \r\n") << 12 << 1.2f << 0 << 0;
        QTest::newRow("0.25: 2.5 to even 2") << QByteArray(" 0 \r\n .25 ") << 2 << 0.2f << 0 << 0;
        QTest::newRow("0.35: 3.5 to even 4") << QByteArray(" 0 \r\n .35 ") << 4 << 0.4f << 0 << 0;
        QTest::newRow("-1 keeps the angle mode") << QByteArray("-1 \r\n") << 10 << 1.0f << 0 << 0;
        QTest::newRow("True selects the diamond")
            << QByteArray(" 0 \r\n 1 .5 10 10\r\n 0 \r\nTrue\r\n") << 10 << 1.0f << 1 << 0;
        QTest::newRow("commas") << QByteArray("1,2.5,.5,10,10,0,false") << 25 << 2.5f << 0 << -1;
        QTest::newRow("one per line")
            << QByteArray("1\n2.5\n.5\n10\n10\n0\nTRUE\n") << 25 << 2.5f << 1 << -1;
        QTest::newRow("out of range is skipped")
            << QByteArray(" 0 \r\n 12.5 ") << 10 << 1.0f << 0 << 0;
        QTest::newRow("words are skipped") << QByteArray("abc, xyz, 3") << 10 << 1.0f << 0 << 0;
    }

    // Comparing both the slider and the parameter record catches a value that reaches only one of
    // them.
    void valuesComeBackThroughTheirControls() {
        QFETCH(QByteArray, text);
        QFETCH(int, angleSlider);
        QFETCH(float, angle);
        QFETCH(int, shape);
        QFETCH(int, modeWidth);
        writeFile(text);
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        const ruvel::LineParams& p = window.formParam().params();
        QCOMPARE(window.formParam().SliderAngle->value(), angleSlider);
        QCOMPARE(p.angle, angle);
        // The int casts let the int16_t fields compare with the int data columns.
        QCOMPARE(int(p.shapeWedge), shape);
        QCOMPARE(int(p.modeWidth), modeWidth);
    }

    // Lines 3 and 7 tick their boxes for any non-zero value, as a box's
    // value (0, 1 or 2) would.
    void boxValuesTickForAnyNonZero_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("0") << QByteArray(" 0 ") << false;
        QTest::newRow("1") << QByteArray(" 1 ") << true;
        QTest::newRow("2") << QByteArray(" 2 ") << true;
        QTest::newRow("-1") << QByteArray("-1 ") << true;
    }

    // Whatever non-zero number ticked the boxes, 2 or -1 alike, the border reads back as 1 and the
    // knee mode as -1.
    void boxValuesTickForAnyNonZero() {
        QFETCH(QByteArray, value);
        QFETCH(bool, ticked);
        writeFile(" 0 \r\n 1  .5  10  10 \r\n" + value + "\r\nFalse\r\n 0 \r\n 0 \r\n" + value +
                  "\r\n");
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        QCOMPARE(window.formParam().ChkBorder->isChecked(), ticked);
        QCOMPARE(window.formParam().borderValue(), ticked ? 1 : 0);
        QCOMPARE(window.formParam().ChkKnee->isChecked(), ticked);
        QCOMPARE(window.formParam().params().kneeMode, int16_t(ticked ? -1 : 0));
    }

    // Once start-up has ended every automatic box shows its slider's value,
    // whether the file moved that slider or not, and with no file at all.
    void automaticBoxesAreFilledAtStartUp_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("sliders");
        QTest::newRow("no file") << QByteArray() << QList<int>{50, 15, 10, 10};
        // The pattern matches only the line just before " 15", so the paired "50  50" line stays
        // as it was and only the first automatic slider moves to 30.
        QTest::newRow("first slider moved")
            << QByteArray(initialText()).replace(" 50 \r\n 15", " 30 \r\n 15")
            << QList<int>{30, 15, 10, 10};
        QTest::newRow("file ends early") << QByteArray(" 1 \r\n") << QList<int>{50, 15, 10, 10};
    }

    // The first two boxes show a tenth of their slider (30 shows "3"), the other two the slider
    // itself; autoAngle follows the same division, 30 giving 3.0.
    void automaticBoxesAreFilledAtStartUp() {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, sliders);
        if (!text.isEmpty()) writeFile(text);
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        const FormAuto& form = window.formAuto();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(form.SliderAuto[i]->value(), sliders[i]);
            const QString expected =
                i < 2 ? QString::number(sliders[i] / 10.0) : QString::number(sliders[i]);
            QCOMPARE(form.TextAuto[i]->text(), expected);
        }
        QCOMPARE(form.params().autoAngle, sliders[0] / 10.0f);
    }

    // Something other than a small regular file where the file should be:
    // the program starts at once with the initial parameters.
    void onlyASmallRegularFileIsRead() {
        // Each window lives in its own scope, so it is destroyed before the file under it is
        // replaced.
        QVERIFY(QFile::link("/dev/zero", file()));
        {
            ScriptedDialogs dialogs;
            FormMain window(dialogs, file());  // would never finish reading
            QCOMPARE(window.formParam().params().angle, 1.0f);
        }
        QFile::remove(file());
        // A named pipe with no writer: opening it for reading would block.
        QCOMPARE(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
        {
            ScriptedDialogs dialogs;
            FormMain window(dialogs, file());  // would wait for a writer forever
            QCOMPARE(window.formParam().params().angle, 1.0f);
        }
        QFile::remove(file());
        // The content begins with " 1 ", which would set modeWidth to -1 if read, so modeWidth 0
        // shows the oversized file was ignored.
        writeFile(" 1 \r\n" + QByteArray(70000, ' '));  // far larger than any parameter file
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        QCOMPARE(window.formParam().params().modeWidth, int16_t(0));
    }

    // The status bar message names the path the parameters went to.
    void savingTheParametersSaysSo() {
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        window.CmdSaveParam_Click();
        QVERIFY(window.messageBar().currentMessage().contains(file()));
    }

    // A 3 on the sixth line selects OptPoint[3] and sets useAutoStartEnd to -1; with no picture
    // opened the view handle stays 0.
    void pointOptionThreeAtStartUpDrawsNothing() {
        writeFile(" 0 \r\n 1  .5  10  10 \r\n 0 \r\nFalse\r\n 0 \r\n 3 \r\n");
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        QCOMPARE(window.formParam().params().useAutoStartEnd, int16_t(-1));
        QVERIFY(window.formParam().OptPoint[3]->isChecked());
        QCOMPARE(window.document().viewImage.handle, 0);  // no picture: nothing redrawn
    }

    // The first window saves and is destroyed before the second one reads the file at
    // construction. In the saved text, ticked boxes are written as 1, the draw mode as True, point
    // option 2 as " 2 ", and the offset as "-7 " with the sign in the space's place.
    void savedParametersComeBackInTheNextRun() {
        {
            ScriptedDialogs dialogs;
            FormMain window(dialogs, file());
            FormParam& fp = window.formParam();
            fp.OptHaba[1]->setChecked(true);
            fp.SliderHaba->setValue(25);
            fp.SliderOffset->setValue(-7);
            fp.ChkBorder->setChecked(true);
            fp.OptDrawMode[1]->setChecked(true);
            fp.OptPoint[2]->setChecked(true);
            fp.ChkKnee->setChecked(true);
            fp.SliderKneeRate->setValue(80);
            // Automatic slider 30 comes back as autoAngle 3.0, slider 120 as autoEndRnd 120.
            window.formAuto().SliderAuto[0]->setValue(30);
            window.formAuto().SliderAuto[3]->setValue(120);
            window.CmdSaveParam_Click();
        }
        ScriptedDialogs dialogs;
        FormMain window(dialogs, file());
        const FormParam& fp = window.formParam();
        const ruvel::LineParams& p = fp.params();
        QCOMPARE(p.modeWidth, int16_t(-1));
        QCOMPARE(p.haba, int16_t(25));
        QCOMPARE(p.offset, int16_t(-7));
        QCOMPARE(fp.borderValue(), 1);
        QCOMPARE(p.shapeWedge, int16_t(1));
        QCOMPARE(p.withEndPoint, int16_t(-1));
        QCOMPARE(p.reverseDraw, int16_t(-1));
        QCOMPARE(p.kneeMode, int16_t(-1));
        QCOMPARE(p.kneeRate, int16_t(80));
        QCOMPARE(window.formAuto().params().autoAngle, 3.0f);
        QCOMPARE(window.formAuto().params().autoEndRnd, int16_t(120));
        QVERIFY(readFile().startsWith(" 1 \r\n 1  .5  25  10 \r\n 1 \r\nTrue\r\n-7 \r\n 2 \r\n"));
    }

    // The window gets a path under no-such-folder; a plain file with that name makes the folders
    // below it impossible to create, so the save fails and exactly one error dialog is recorded.
    void aFileThatCannotBeWrittenIsReported() {
        ScriptedDialogs dialogs;
        FormMain window(dialogs, dir_.filePath("no-such-folder/and/a/file/in/a/file"));
        QFile blocker(dir_.filePath("no-such-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder would be
        blocker.close();
        window.CmdSaveParam_Click();
        QCOMPARE(dialogs.errors.size(), 1);
        QFile::remove(dir_.filePath("no-such-folder"));
    }
};

// The generated main creates the application object and runs every private slot in order, calling
// init before each.
QTEST_MAIN(ParameterFileTest)
#include "ui_parameter_file.moc"

// The automatic drawing window on the offscreen platform: its controls, the
// slider and text-box rules, the paint-mode options, its commands, and the
// main window's switch between manual and automatic mode.
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "app/editor_commands.h"
#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "fake_document_host.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

namespace {

// The main window as the tool window sees it, counting the commands.
class FakeEditor : public EditorCommands {
public:
    // Fixture's constructor points this at its document; hasPicture and document both read through
    // it, so it has to point at a live document before either is called.
    ruvel::Document* doc = nullptr;
    // Counts CmdBackAll_Click calls, which is how commandsReachTheDocument sees the delete-all
    // button reach the main window's command.
    int backAlls = 0;
    // The other commands do nothing here, so only the form's and the document's own changes show
    // in the checks.
    void CmdRedraw_Click() override {}
    void CmdBackAll_Click() override { ++backAlls; }
    void CmdModeConcent_Click() override {}
    void CmdModeLine_Click() override {}
    void DeleteMode(int16_t) override {}
    void CmdAutoMode_Click() override {}
    void CmdManualMode_Click() override {}
    bool hasPicture() const override { return doc->hasPicture(); }
    ruvel::Document& document() override { return *doc; }
};

// A window with a 200 x 100 picture document that reads its parameters.
struct Fixture {
    // Members are built in the order they are declared: form needs editor, and doc's initializer
    // reads form.params(), so form must come before doc.
    FakeEditor editor;
    FormAuto form{editor};
    ruvel::testing::FakeHost host;
    ruvel::LineParams lineParams = ruvel::initialLineParams();
    ruvel::Document doc{host, lineParams, form.params()};
    Fixture() {
        editor.doc = &doc;
        // The lambda keeps this Fixture's address, so a Fixture must stay where it was built. Each
        // automatic-zoom request from the document rebuilds its view with buildView(1), with no
        // main window involved.
        host.onAutoZoom = [this] { doc.buildView(1); };
        // The 200 x 100 image is created before SetUpDocument, which sets the document up from
        // baseImage.
        doc.baseImage.handle = RVCreateImage(200, 100);
        doc.SetUpDocument();
    }
};

// Converts twips to pixels at 15 twips a pixel (1440 per inch at 96 dpi), truncating; for example
// twips(120, 120, 615, 255) gives (8, 8, 41, 17).
QRect twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Clearing first makes the keys replace the box's text. With enter false the text is typed but not
// committed, so a check can see the box's filtering before the member changes.
void typeInto(QLineEdit* box, const QString& keys, bool enter) {
    box->clear();
    QTest::keyClicks(box, keys);
    if (enter) QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

// Each private slot is run in turn; initTestCase writes the shared page.bmp that later slots open.
class FormAutoTest : public QObject {
    Q_OBJECT

private:
    // Holds page.bmp and one-pixel-centre.png; the folder is removed with the test object.
    QTemporaryDir dir_;

    // The picture box shows the view with exactly the listed overlay lines.
    static bool screenMatchesOverlay(FormMain& window) {
        // Takes a deep copy of what is shown, rebuilds the box from the view image plus the XORed
        // rubber-band lines, and compares. A line drawn but no longer listed, or listed but not
        // drawn, makes the two images differ. The box is left showing the rebuilt picture.
        PictDisp& box = window.pictDisp();
        const QImage shown = box.backing().copy();
        box.clearToBackground();
        window.paintImageOnly();
        window.document().XorRubberBand();
        return box.backing() == shown;
    }

private slots:
    void initTestCase() {
        // The engine is set up before any RV call made by the slots below.
        RVInit();
        QVERIFY(dir_.isValid());
        // A 200 x 100 page; 180 is the value switchingTheAutomaticModeOnAndOff expects to read
        // from the view at the start mark once manual mode is back.
        QVERIFY(writePicture(dir_.filePath("page.bmp"), 200, 100, 180));
    }

    void windowAndControls() {
        FakeEditor editor;
        FormAuto form(editor);
        QCOMPARE(form.windowTitle(), QString("ruvel自動描画パラメータ"));
        QCOMPARE(form.windowType(), Qt::Tool);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.size(), QSize(325, 233));  // tall enough for the last label (3495 twips)
        // Every child must lie inside the window; on failure the message names the child's object
        // name and class.
        for (QWidget* child : form.findChildren<QWidget*>())
            QVERIFY2(QRect(QPoint(0, 0), form.size()).contains(child->geometry()),
                     qPrintable(child->objectName() + child->metaObject()->className()));
        QVERIFY(form.maximumSize() != form.minimumSize());  // sizable

        struct Control {
            QWidget* widget;
            QString caption;
            QRect rect;
        };
        // Geometry is relative to the parent, so OptDrawMode[0], a child of the frame, is checked
        // at (120, 240) inside it, while the other two options sit at window coordinates.
        const Control controls[] = {
            {form.Label[0], "間隔", twips(120, 120, 615, 255)},
            {form.SliderAuto[0], "", twips(1080, 120, 2535, 255)},
            {form.TextAuto[0], "", twips(3600, 120, 735, 270)},
            {form.Label[4], "度", twips(4440, 120, 255, 255)},
            {form.Label[1], "間隔揺らぎ", twips(120, 480, 1095, 255)},
            {form.SliderAuto[1], "", twips(1080, 480, 2535, 255)},
            {form.TextAuto[1], "", twips(3600, 480, 735, 270)},
            {form.Label[5], "度", twips(4440, 480, 255, 255)},
            {form.Label[2], "始点揺らぎ", twips(120, 840, 975, 255)},
            {form.SliderAuto[2], "", twips(1080, 840, 2535, 255)},
            {form.TextAuto[2], "", twips(3600, 840, 735, 270)},
            {form.Label[6], "画素", twips(4440, 840, 375, 255)},
            {form.Label[3], "終点揺らぎ", twips(120, 1200, 855, 255)},
            {form.SliderAuto[3], "", twips(1080, 1200, 2535, 255)},
            {form.TextAuto[3], "", twips(3600, 1200, 735, 270)},
            {form.Label[7], "画素", twips(4440, 1200, 375, 255)},
            {form.FrameDrawMode, "", twips(120, 1440, 3735, 615)},
            {form.OptDrawMode[0], "始点描画", twips(120, 240, 1095, 255)},
            {form.OptDrawMode[1], "終点描画", twips(1560, 1680, 1095, 255)},
            {form.OptDrawMode[2], "消しごむ", twips(2640, 1680, 1095, 255)},
            {form.CmdAutoDraw, "集中線描画", twips(120, 2160, 1095, 375)},
            {form.CmdAutoDeleteAll, "集中線全削除", twips(1320, 2160, 1455, 375)},
            {form.CmdClearStartEnd, "始点終点全消去", twips(3360, 2160, 1455, 375)},
            {form.CmdConvStartEnd, "グレースケール始点終点変換", twips(1320, 2640, 1455, 615)},
            {form.Label1, "中心点　30%(190未満)", twips(2880, 2640, 1935, 255)},
            {form.Label2, "始点　　20%(216未満)", twips(2880, 2880, 1815, 375)},
            {form.Label3, "終点　　10%(242未満)", twips(2880, 3120, 1815, 375)},
        };
        for (const Control& c : controls) {
            QVERIFY(c.widget);
            QCOMPARE(c.widget->geometry(), c.rect);
            // Sliders and the frame have no text, so their expected caption is empty; the number
            // boxes are still empty because the form has not been shown.
            QString caption;
            if (auto* label = qobject_cast<QLabel*>(c.widget)) caption = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) caption = button->text();
            if (auto* box = qobject_cast<QLineEdit*>(c.widget)) caption = box->text();
            QCOMPARE(caption, c.caption);
        }
        // Only the first option sits in the frame.
        QCOMPARE(form.OptDrawMode[0]->parentWidget(), form.FrameDrawMode);
        QCOMPARE(form.OptDrawMode[1]->parentWidget(), &form);
        QCOMPARE(form.OptDrawMode[2]->parentWidget(), &form);
        QVERIFY(form.OptDrawMode[0]->isChecked());
        // Full-width characters twice as wide as digits, so the three
        // percentages line up.
        for (QLabel* label : {form.Label1, form.Label2, form.Label3}) {
            // QFontInfo reports the family actually resolved, so this fails when IPAGothic is not
            // available rather than passing on the requested name.
            QCOMPARE(QFontInfo(label->font()).family(), QString("IPAGothic"));
            QCOMPARE(label->font().pointSize(), 9);
            const QFontMetrics m(label->font());
            QCOMPARE(m.horizontalAdvance(label->text().left(4)), 4 * m.horizontalAdvance("00"));
        }

        struct Range {
            int minimum, maximum, single, page, tick, value;
        };
        // One row per slider index. The first two sliders count tenths: 50 gives an autoAngle of
        // 5.0 and 15 gives an autoAngleRnd of 1.5. The last two take pixels as they are, so 10
        // gives 10.
        const Range ranges[] = {{1, 100, 1, 2, 10, 50},
                                {0, 50, 1, 2, 10, 15},
                                {0, 300, 1, 5, 30, 10},
                                {0, 300, 1, 5, 30, 10}};
        for (int i = 0; i < 4; ++i) {
            const QSlider* s = form.SliderAuto[i];
            QCOMPARE(s->orientation(), Qt::Horizontal);
            QCOMPARE(s->minimum(), ranges[i].minimum);
            QCOMPARE(s->maximum(), ranges[i].maximum);
            QCOMPARE(s->singleStep(), ranges[i].single);
            QCOMPARE(s->pageStep(), ranges[i].page);
            QCOMPARE(s->tickInterval(), ranges[i].tick);
            // Any tick position is accepted as long as ticks are shown.
            QVERIFY(s->tickPosition() != QSlider::NoTicks);
            QCOMPARE(s->value(), ranges[i].value);
        }
        // The members hold the sliders' values before any activation.
        QCOMPARE(form.params().autoAngle, 5.0f);
        QCOMPARE(form.params().autoAngleRnd, 1.5f);
        QCOMPARE(form.params().autoStartRnd, int16_t(10));
        QCOMPARE(form.params().autoEndRnd, int16_t(10));
        QCOMPARE(form.params().autoDrawMode, int16_t(0));
    }

    void firstActivationFillsTheBoxesOnce() {
        FakeEditor editor;
        FormAuto form(editor);
        for (QLineEdit* box : form.TextAuto) QVERIFY(box->text().isEmpty());
        // A slider set from code (as the parameter file does) fills its own box.
        form.SliderAuto[2]->setValue(40);
        QCOMPARE(form.params().autoStartRnd, int16_t(40));
        QCOMPARE(form.TextAuto[2]->text(), QString("40"));
        QVERIFY(form.TextAuto[0]->text().isEmpty());

        // The first show fills every box from the members: 5 and 1.5 from the tenths sliders, 40
        // from the earlier change and 10.
        form.show();
        QCOMPARE(form.TextAuto[0]->text(), QString("5"));
        QCOMPARE(form.TextAuto[1]->text(), QString("1.5"));
        QCOMPARE(form.TextAuto[2]->text(), QString("40"));
        QCOMPARE(form.TextAuto[3]->text(), QString("10"));

        // Later activations leave the boxes alone.
        form.TextAuto[1]->setText("7");
        form.hide();
        form.show();
        form.activateWindow();
        QCOMPARE(form.TextAuto[1]->text(), QString("7"));
        QCOMPARE(form.params().autoAngleRnd, 1.5f);
    }

    void slidersAndBoxes() {
        FakeEditor editor;
        FormAuto form(editor);
        form.show();
        const ruvel::AutoParams& p = form.params();

        // 30 tenths gives 3.0, shown as "3" without a trailing fraction.
        form.SliderAuto[1]->setValue(30);
        QCOMPARE(p.autoAngleRnd, 3.0f);
        QCOMPARE(form.TextAuto[1]->text(), QString("3"));
        form.SliderAuto[0]->setValue(1);
        QCOMPARE(p.autoAngle, 0.1f);
        QCOMPARE(form.TextAuto[0]->text(), QString("0.1"));

        // A zero step becomes 0.1; the box keeps what was typed.
        form.SliderAuto[0]->setValue(50);
        typeInto(form.TextAuto[0], "0", true);
        QCOMPARE(p.autoAngle, 0.1f);
        QCOMPARE(form.SliderAuto[0]->value(), 1);
        QCOMPARE(form.TextAuto[0]->text(), QString("0"));

        // Beyond the slider: the member keeps the typed value.
        typeInto(form.TextAuto[0], "20", true);
        QCOMPARE(p.autoAngle, 20.0f);
        QCOMPARE(form.SliderAuto[0]->value(), 100);
        QCOMPARE(form.TextAuto[0]->text(), QString("20"));
        // The slider moves the member again afterwards.
        form.SliderAuto[0]->setValue(25);
        QCOMPARE(p.autoAngle, 2.5f);
        QCOMPARE(form.TextAuto[0]->text(), QString("2.5"));

        // No point in the spreads in pixels, nothing but digits anywhere.
        typeInto(form.TextAuto[2], "12.5", false);
        QCOMPARE(form.TextAuto[2]->text(), QString("125"));
        QCOMPARE(p.autoStartRnd, int16_t(10));  // only Enter commits
        QTest::keyClick(form.TextAuto[2], Qt::Key_Return);
        QCOMPARE(p.autoStartRnd, int16_t(125));
        QCOMPARE(form.SliderAuto[2]->value(), 125);
        // Letters, the minus sign and the comma are all refused; only the 7 is kept.
        typeInto(form.TextAuto[3], "a-7x,", false);
        QCOMPARE(form.TextAuto[3]->text(), QString("7"));
        // Delete edits; a paste of something not a number and the context
        // menu are kept out.
        QGuiApplication::clipboard()->setText("5x");
        QTest::keySequence(form.TextAuto[3], QKeySequence::Paste);
        QCOMPARE(form.TextAuto[3]->text(), QString("7"));
        // Home then Delete removes the single digit, showing that deleting is not blocked the way
        // a bad paste is.
        QTest::keyClick(form.TextAuto[3], Qt::Key_Home);
        QTest::keyClick(form.TextAuto[3], Qt::Key_Delete);
        QCOMPARE(form.TextAuto[3]->text(), QString(""));
        QCOMPARE(form.TextAuto[3]->contextMenuPolicy(), Qt::NoContextMenu);
        typeInto(form.TextAuto[3], "7", false);
        QTest::keyClick(form.TextAuto[3], Qt::Key_End);
        QTest::keyClick(form.TextAuto[3], Qt::Key_Backspace);
        QCOMPARE(form.TextAuto[3]->text(), QString(""));
        // The angle-spread box accepts a point, unlike the pixel boxes; 0.35 is 3.5 tenths on the
        // slider.
        typeInto(form.TextAuto[1], "0.35", true);
        QCOMPARE(p.autoAngleRnd, 0.35f);
        QCOMPARE(form.SliderAuto[1]->value(), 4);  // 3.5 to even

        // Text that is no number changes nothing.
        typeInto(form.TextAuto[0], ".", true);
        QCOMPARE(p.autoAngle, 2.5f);
        QCOMPARE(form.SliderAuto[0]->value(), 25);
    }

    // OptDrawMode[0] has a different parent from the other two, and Qt's auto-exclusivity works
    // only among buttons with the same parent. These checks therefore cover exclusion across the
    // frame and the window.
    void paintModeOptionsExcludeEachOther() {
        FakeEditor editor;
        FormAuto form(editor);
        form.show();
        QTest::mouseClick(form.OptDrawMode[2], Qt::LeftButton);
        QVERIFY(form.OptDrawMode[2]->isChecked());
        QVERIFY(!form.OptDrawMode[0]->isChecked());
        QVERIFY(!form.OptDrawMode[1]->isChecked());
        QCOMPARE(form.params().autoDrawMode, int16_t(2));
        // A click on the chosen option keeps it.
        QTest::mouseClick(form.OptDrawMode[2], Qt::LeftButton);
        QVERIFY(form.OptDrawMode[2]->isChecked());
        QCOMPARE(form.params().autoDrawMode, int16_t(2));
        QTest::mouseClick(form.OptDrawMode[1], Qt::LeftButton);
        QVERIFY(form.OptDrawMode[1]->isChecked());
        QVERIFY(!form.OptDrawMode[2]->isChecked());
        QCOMPARE(form.params().autoDrawMode, int16_t(1));
        // Selected from code: the same handling.
        form.OptDrawMode[0]->setChecked(true);
        QVERIFY(!form.OptDrawMode[1]->isChecked());
        QVERIFY(!form.OptDrawMode[2]->isChecked());
        QCOMPARE(form.params().autoDrawMode, int16_t(0));
    }

    void autoModeEnableLeavesButtonsAndLegend() {
        FakeEditor editor;
        FormAuto form(editor);
        // 0 disables and -1 enables the parameter controls; the command buttons and the three
        // legend labels stay enabled in both states.
        form.AutoModeEnable(0);
        QList<QWidget*> switched = {form.FrameDrawMode};
        for (QWidget* w : form.SliderAuto) switched << w;
        for (QWidget* w : form.TextAuto) switched << w;
        for (QWidget* w : form.Label) switched << w;
        for (QWidget* w : form.OptDrawMode) switched << w;
        const QList<QWidget*> kept = {
            form.CmdAutoDraw,     form.CmdAutoDeleteAll, form.CmdClearStartEnd,
            form.CmdConvStartEnd, form.Label1,           form.Label2,
            form.Label3};
        for (QWidget* w : switched) QVERIFY(!w->isEnabled());
        for (QWidget* w : kept) QVERIFY(w->isEnabled());
        form.AutoModeEnable(-1);
        for (QWidget* w : switched) QVERIFY(w->isEnabled());
        int16_t x = 0, y = 0;
        // From (10, 20), an angle of 90 and a length of 5 move only y, by 5, giving (10, 25).
        form.GetAnglePoint(10, 20, 90, 5, x, y);
        QCOMPARE(x, int16_t(10));
        QCOMPARE(y, int16_t(25));
    }

    void commandsReachTheDocument() {
        Fixture f;
        f.form.show();
        // Rays a quarter turn apart, no spreads: a stroke per ray that
        // meets the ring of start marks around the centre.
        typeInto(f.form.TextAuto[0], "90", true);
        typeInto(f.form.TextAuto[1], "0", true);
        typeInto(f.form.TextAuto[2], "0", true);
        // The centre is put in the middle of the 200 x 100 page.
        f.doc.ox = 100;
        f.doc.oy = 50;
        const RVImageHandle marker = f.doc.ensureMarkerImage();
        // A black 21 x 21 square is filled, then its inside is whitened, leaving a one-pixel ring.
        // The horizontal ray to the right meets the ring at x 110, ten pixels from ox, where
        // strokes[0] is expected to start.
        RVFillRectangle(marker, 90, 39, 110, 59, 0);
        RVFillRectangle(marker, 91, 40, 109, 58, 255);
        QTest::mouseClick(f.form.CmdAutoDraw, Qt::LeftButton);
        QCOMPARE(f.doc.strokes.triangleCount, 4);
        QCOMPARE(f.doc.strokes[0].x0, int16_t(110));

        QTest::mouseClick(f.form.CmdAutoDeleteAll, Qt::LeftButton);
        QCOMPARE(f.editor.backAlls, 1);

        // The marker commands rebuild the view through the document's host,
        // which is the main window's redraw command.
        const auto redraws = [&f] {
            return std::count(f.host.calls.begin(), f.host.calls.end(),
                              ruvel::testing::RedrawCall());
        };
        f.host.calls.clear();
        QTest::mouseClick(f.form.CmdClearStartEnd, Qt::LeftButton);
        QCOMPARE(redraws(), 1);
        // (90, 50) lay on the ring's left side, and it is white after the clear.
        QCOMPARE(engineImagePixels(marker).pixel(90, 50), qRgb(255, 255, 255));

        RVFillRectangle(f.doc.baseImage.handle, 19, 78, 20, 79, 100);  // a centre dot
        QTest::mouseClick(f.form.CmdConvStartEnd, Qt::LeftButton);
        // The expected oy of 20 equals 100 - 1 - 79, the same bottom-up row flip that
        // aOnePixelCentreMarkIsDrawnFrom applies to the engine's y.
        QCOMPARE(f.doc.ox, 20);
        QCOMPARE(f.doc.oy, 20);
        QCOMPARE(redraws(), 2);
    }

    // An anti-aliased page: its edge greys read as centre greys, so the
    // convert button takes no centre and says why in the status bar, and
    // the draw button draws nothing; a page with one real mark is drawn.
    void anAmbiguousCentreMarkIsReportedAndNotDrawn() {
        const struct {
            const char* page;
            bool ambiguous;
        } cases[] = {
            {"art-no-centre.pgm", true}, {"art-centre.pgm", true}, {"marks-centre.pgm", false}};
        for (const auto& c : cases) {
            ScriptedDialogs dialogs;
            FormMain window(dialogs);
            window.show();
            // RUVEL_SAMPLES is a build-time path; the pages live in the centre folder beside the
            // samples.
            QVERIFY(window.openPicture(RUVEL_SAMPLES "/../tests/data/centre/" + QString(c.page)));
            // Switches to automatic mode before the automatic window's buttons are pressed.
            window.CmdAutoMode_Click();
            QTest::mouseClick(window.formAuto().CmdConvStartEnd, Qt::LeftButton);
            const QString message = window.messageBar().currentMessage();
            const ruvel::Document& doc = window.document();
            if (c.ambiguous) {
                QVERIFY2(message.startsWith("中心点の印があいまいです："), qPrintable(message));
                QVERIFY2(message.endsWith(QString("%1 個の離れた領域（最大 %2 画素）")
                                              .arg(doc.ambiguousCentre.count)
                                              .arg(doc.ambiguousCentre.largest)),
                         qPrintable(message));
                // More than two separate regions and a non-empty largest one, so the message's
                // numbers are not trivial.
                QVERIFY(doc.ambiguousCentre.count > 2);
                QVERIFY(doc.ambiguousCentre.largest > 0);
            } else {
                QVERIFY2(message.isEmpty(), qPrintable(message));
            }
            // Cleared so the draw button's own message is checked on its own.
            window.messageBar().clearMessage();
            QTest::mouseClick(window.formAuto().CmdAutoDraw, Qt::LeftButton);
            // When the centre is ambiguous the draw button leaves no strokes and a message;
            // otherwise it draws and stays silent.
            QCOMPARE(doc.strokes.triangleCount > 0, !c.ambiguous);
            QCOMPARE(window.messageBar().currentMessage().isEmpty(), !c.ambiguous);
        }
    }

    // A centre mark of one pixel, alone on the page, is the centre: the
    // window's convert and draw buttons give exactly the strokes of a run
    // from the pixel the engine's conversion reports.
    void aOnePixelCentreMarkIsDrawnFrom() {
        QImage page = QImage(RUVEL_SAMPLES "/marks.bmp").convertToFormat(QImage::Format_Grayscale8);
        QPoint mark;
        // Each grey-150 pixel is whitened and the last one found is kept in mark; the setPixel
        // after the loop puts that pixel back. If the page had none, mark would stay at (0, 0).
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) == 150) {
                    mark = QPoint(x, y);
                    page.setPixel(x, y, qRgb(255, 255, 255));
                }
        page.setPixel(mark, qRgb(150, 150, 150));
        const QString path = dir_.filePath("one-pixel-centre.png");
        QVERIFY(page.save(path));

        const auto run = [&](bool throughTheButton) {
            ScriptedDialogs dialogs;
            FormMain window(dialogs);
            window.show();
            // QVERIFY returns from the function it sits in, and run returns a pair, so each check
            // is wrapped in a lambda that returns void.
            [&] { QVERIFY(window.openPicture(path)); }();
            window.CmdAutoMode_Click();
            ruvel::Document& doc = window.document();
            // Both runs use the same document and engine seeds, so their strokes can only differ
            // if their centres differ.
            doc.seedRandom(11);
            RVSeedRandom(12);
            if (throughTheButton) {
                QTest::mouseClick(window.formAuto().CmdConvStartEnd, Qt::LeftButton);
            } else {
                // The conversion as the engine does it, its centre taken as it is.
                int32_t cx = 0, cy = 0;
                RVConvStartEnd(doc.baseImage.handle, doc.ensureMarkerImage(), &cx, &cy);
                doc.ox = cx;
                // The engine's y counts rows the other way, so it is flipped against the image
                // height: in a 100-row image, row 79 becomes 20.
                doc.oy = doc.baseImage.height - 1 - cy;
            }
            QTest::mouseClick(window.formAuto().CmdAutoDraw, Qt::LeftButton);
            [&] {
                QVERIFY2(window.messageBar().currentMessage().isEmpty(),
                         qPrintable(window.messageBar().currentMessage()));
            }();
            std::vector<ruvel::TriangleRecord> strokes;
            for (int32_t i = 0; i < doc.strokes.triangleCount; ++i)
                strokes.push_back(doc.strokes[i]);
            // Returns the centre the run drew from, together with a copy of every stroke.
            return std::make_pair(QPoint(doc.ox, doc.oy), strokes);
        };
        const auto button = run(true);
        const auto engine = run(false);
        QCOMPARE(button.first, mark);
        QCOMPARE(engine.first, mark);
        // More than 50 strokes, so the equality below compares real output rather than two empty
        // lists.
        QVERIFY(button.second.size() > 50);
        QVERIFY(button.second == engine.second);
    }

    void switchingTheAutomaticModeOnAndOff() {
        ScriptedDialogs dialogs;
        FormMain window(dialogs);
        window.show();
        // The scripted dialog answers the open request with page.bmp.
        dialogs.openAnswers.push_back(dir_.filePath("page.bmp"));
        window.CmdOpen_Click();
        ruvel::Document& doc = window.document();
        FormAuto& form = window.formAuto();
        QVERIFY(doc.hasPicture());
        QVERIFY(!form.isVisible());
        // A black 5 x 5 start mark; it is later read at (62, 62) in marker rows, which is row 100
        // - 1 - 62 in the view.
        RVFillRectangle(doc.ensureMarkerImage(), 60, 60, 64, 64, 0);  // a start mark

        // A centre and a moving line to the pointer.
        doc.PointerMove(0, 0, 50, 40);
        doc.PointerDown(1);
        doc.PointerMove(0, 0, 150, 80);
        QCOMPARE(doc.clickState, ruvel::ClickState::Laying);
        QCOMPARE(doc.rubber.rubberCount, 5);

        window.CmdAutoMode_Click();
        QVERIFY(doc.autoMode);
        QVERIFY(form.isVisible());
        QVERIFY(window.formParam().isVisible());
        QVERIFY(form.SliderAuto[0]->isEnabled());
        QCOMPARE(doc.rubber.rubberCount, 4);  // the moving line is gone from list and box
        QVERIFY(screenMatchesOverlay(window));
        // In automatic mode the view shows the start mark black.
        QCOMPARE(greyAt(engineImagePixels(doc.viewImage.handle), 62, 100 - 1 - 62), 0);

        window.CmdManualMode_Click();
        QVERIFY(!doc.autoMode);
        QVERIFY(!form.isVisible());
        QVERIFY(window.formParam().isVisible());
        QVERIFY(!form.SliderAuto[0]->isEnabled());
        QVERIFY(!form.OptDrawMode[0]->isEnabled());
        QVERIFY(form.CmdAutoDraw->isEnabled());
        QCOMPARE(doc.rubber.rubberCount, 5);
        // The last of the five lines is the restored moving line, collapsed onto the centre (50,
        // 40) at both ends.
        const int last = 4;
        QCOMPARE(doc.rubber.rubberX0[last], int16_t(50));
        QCOMPARE(doc.rubber.rubberY0[last], int16_t(40));
        QCOMPARE(doc.rubber.rubberX1[last], int16_t(50));
        QCOMPARE(doc.rubber.rubberY1[last], int16_t(40));
        QVERIFY(screenMatchesOverlay(window));
        // Back in manual mode the mark is hidden and the page's grey of 180 shows instead.
        QCOMPARE(greyAt(engineImagePixels(doc.viewImage.handle), 62, 100 - 1 - 62), 180);

        // Without a centre there is no moving line to drop or restore.
        window.CmdOrigin_Click();
        QCOMPARE(doc.rubber.rubberCount, 0);
        window.CmdAutoMode_Click();
        QCOMPARE(doc.rubber.rubberCount, 0);
        window.CmdManualMode_Click();
        QCOMPARE(doc.rubber.rubberCount, 0);
    }
};

QTEST_MAIN(FormAutoTest)
#include "ui_form_auto.moc"

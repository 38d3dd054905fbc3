// The line parameter window on the offscreen platform, against a fake main
// window: start-up values, the text boxes' key filter and Enter, the options'
// and check boxes' handlers, the knee diagram and the activation rule.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>
#include <memory>

#include "app/editor_commands.h"
#include "app/form_param.h"
#include "app/knee_diagram.h"

namespace {

// Records every call of the window with the concentMode in force at the
// moment of the call, so tests see both the order and the state.
class FakeEditor : public EditorCommands {
public:
    // Each entry reads "Name concentMode=N". Tests compare either the whole list or only its last
    // entry, and init empties it before every test.
    QStringList calls;
    // hasPicture returns this flag. Tests flip it to decide whether ChkCircleAuto comes back
    // enabled when concentration lines are chosen again.
    bool pictureLoaded = false;
    // shown sets this and cleanup clears it. While it is null, record writes -9 in place of a
    // concentMode.
    const FormParam* form = nullptr;

    void CmdRedraw_Click() override { record("Redraw"); }
    void CmdBackAll_Click() override { record("BackAll"); }
    void CmdModeConcent_Click() override { record("ModeConcent"); }
    void CmdModeLine_Click() override { record("ModeLine"); }
    void DeleteMode(int16_t mode) override { record(QString("DeleteMode(%1)").arg(mode)); }
    void CmdAutoMode_Click() override { record("AutoMode"); }
    void CmdManualMode_Click() override { record("ManualMode"); }
    bool hasPicture() const override { return pictureLoaded; }
    // qFatal stops the whole run, so any path in which the window asks for a document fails at
    // once instead of passing by accident.
    ruvel::Document& document() override { qFatal("the line parameter window has no document"); }

private:
    // The concentMode is read at the moment of the call, not afterwards. For example,
    // "DeleteMode(-1) concentMode=2" shows that the window had already stored 2 before calling the
    // editor.
    void record(const QString& call) {
        calls << QString("%1 concentMode=%2").arg(call).arg(form ? form->params().concentMode : -9);
    }
};

// The seven numeric parameters by index, in the window's order.
enum Box { Angle, AngleRnd, Haba, HabaRnd, Offset, KneePos, KneeRate };

// The array order must match the Box enum, because the enum value is used directly as the index.
// Callers only pass Box values.
QLineEdit* textOf(FormParam& f, int box) {
    QLineEdit* const boxes[] = {f.TextAngle,  f.TextAngleRnd, f.TextHaba,    f.TextHabaRnd,
                                f.TextOffset, f.TextKneePos,  f.TextKneeRate};
    return boxes[box];
}

// These are the sliders in the same Box order as textOf, so one index selects a matching slider
// and text box.
QSlider* sliderOf(FormParam& f, int box) {
    QSlider* const sliders[] = {f.SliderAngle,  f.SliderAngleRnd, f.SliderHaba,    f.SliderHabaRnd,
                                f.SliderOffset, f.SliderKneePos,  f.SliderKneeRate};
    return sliders[box];
}

// Float and int16 members are both widened to double, so one QCOMPARE against a double works for
// all seven. Any index past KneePos lands on kneeRate.
double memberOf(const FormParam& f, int box) {
    const ruvel::LineParams& p = f.params();
    switch (box) {
        case Angle:
            return p.angle;
        case AngleRnd:
            return p.anglernd;
        case Haba:
            return p.haba;
        case HabaRnd:
            return p.habarnd;
        case Offset:
            return p.offset;
        case KneePos:
            return p.kneePos;
        default:
            return p.kneeRate;
    }
}

// Replaces the box's text by typing, then presses Enter.
void typeAndEnter(QLineEdit* text, const QString& typed) {
    // The box needs focus before the key clicks. Select-all and Backspace then empty it by keys,
    // so the old text is removed through the same key handling as the new text.
    text->setFocus();
    text->selectAll();
    // When the typed string is empty, the box is left empty here and Return fires on an empty box,
    // which is what the "empty" row of unreadableTextChangesNothing needs.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClicks(text, typed);
    // Return is what commits the text. Without it the member and the slider keep their old values.
    QTest::keyClick(text, Qt::Key_Return);
}

}  // namespace

class FormParamTest : public QObject {
    Q_OBJECT

private:
    // The fake lives as long as the test object, so calls from one test would carry into the next
    // if init did not clear them.
    FakeEditor editor_;
    // A fresh window is built by shown for each test that uses one, and cleanup destroys it.
    std::unique_ptr<FormParam> form_;

    // The fake is pointed at the window before show, so any call made while the window is being
    // shown records that window's concentMode rather than -9.
    FormParam& shown() {
        form_ = std::make_unique<FormParam>(editor_);
        editor_.form = form_.get();
        form_->show();
        return *form_;
    }

    // These are the six knee widgets, which are enabled only while ChkKnee is ticked (see
    // startsWithTheSlidersValues and kneeBoxAndSliders).
    std::array<QWidget*, 6> kneeControls() const {
        return {form_->SliderKneePos, form_->SliderKneeRate, form_->TextKneePos,
                form_->TextKneeRate,  form_->LabelKneePos,   form_->LabelKneeRate};
    }

private slots:
    // QtTest runs this before each test function and before each data row, so every row starts
    // with no recorded calls and no picture.
    void init() {
        editor_.calls.clear();
        editor_.pictureLoaded = false;
    }
    // QtTest runs this after each test function and data row.
    void cleanup() {
        form_.reset();
        editor_.form = nullptr;
    }

    void windowAndSliders() {
        FormParam& f = shown();
        QCOMPARE(f.windowTitle(), QString("ruvel パラメータ"));
        QVERIFY(f.windowFlags() & Qt::Tool);
        QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // At 15 twips per pixel (1440 per inch at 96 DPI), the window works out as 1365/15 = 91,
        // 1410/15 = 94, 5010/15 = 334 and 4080/15 = 272.
        QCOMPARE(f.geometry(), QRect(91, 94, 334, 272));  // 1365, 1410, 5010 x 4080 twips
        // A minimum size equal to the maximum size means the window cannot be resized.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.TextOffset->geometry(), QRect(216, 104, 49, 18));
        QCOMPARE(f.SliderAngle->geometry(), QRect(32, 16, 177, 17));
        // The two frames occupy the same rectangle. Only one is visible at a time, switched by the
        // width options (see settingControlsFromCodeRunsTheirHandlers).
        QCOMPARE(f.Frame[1]->geometry(), f.Frame[0]->geometry());

        // minimum, maximum, large step, tick interval, initial value
        const int table[7][5] = {{0, 100, 2, 10, 10}, {0, 100, 2, 10, 5},   {0, 50, 2, 10, 10},
                                 {0, 100, 2, 10, 10}, {-50, 50, 10, 20, 0}, {0, 100, 2, 10, 50},
                                 {0, 100, 2, 10, 50}};
        // The table has one row per Box value, so table[box] lines up with sliderOf(f, box).
        for (int box = Angle; box <= KneeRate; ++box) {
            const QSlider* s = sliderOf(f, box);
            const int got[5] = {s->minimum(), s->maximum(), s->pageStep(), s->tickInterval(),
                                s->value()};
            // Each column is compared on its own, so a failure reports the single column that
            // differs.
            for (int i = 0; i < 5; ++i) QCOMPARE(got[i], table[box][i]);
            QCOMPARE(s->singleStep(), 1);
            QCOMPARE(s->orientation(), Qt::Horizontal);
            QVERIFY(s->tickPosition() != QSlider::NoTicks);
        }
    }

    void startsWithTheSlidersValues() {
        // This window is built without shown, so the fake's form stays null. That is harmless here
        // only because no call at all is expected.
        form_ = std::make_unique<FormParam>(editor_);
        // Before the window is shown the members already hold the sliders'
        // values, and the boxes are empty.
        QCOMPARE(form_->params().angle, 1.0f);
        QCOMPARE(form_->params().haba, int16_t(10));
        QVERIFY(form_->TextOffset->text().isEmpty());

        form_->show();
        // On show, the two angle boxes get their slider value divided by ten. The other five boxes
        // show their slider value unchanged.
        const char* const texts[] = {"1", "0.5", "10", "10", "0", "50", "50"};
        const double members[] = {1.0, 0.5, 10, 10, 0, 50, 50};
        for (int box = Angle; box <= KneeRate; ++box) {
            QCOMPARE(textOf(*form_, box)->text(), QString(texts[box]));
            QCOMPARE(memberOf(*form_, box), members[box]);
        }
        const ruvel::LineParams& p = form_->params();
        QCOMPARE(p.modeWidth, int16_t(0));
        QCOMPARE(p.concentMode, int16_t(0));
        QCOMPARE(p.kneeMode, int16_t(0));
        QCOMPARE(p.shapeWedge, int16_t(0));
        for (QWidget* w : kneeControls()) QVERIFY(!w->isEnabled());
        QVERIFY(form_->Frame[0]->isVisible());
        QVERIFY(!form_->Frame[1]->isVisible());
        QCOMPARE(form_->borderValue(), 0);

        // A plain wedge: the knee points halfway along the straight edges.
        const KneeDiagram::Lines& l = form_->kneeDiagram->lines();
        // With kneePos 50, the knee lies halfway along each edge: x = 840 + 600/2 = 1140 and y =
        // 3360 + 300/2 = 3510. The lower edge mirrors this, giving 3960 − 150 = 3810.
        QCOMPARE(l.LineBase, QLineF(840, 3360, 840, 3960));
        QCOMPARE(l.LineL1, QLineF(840, 3360, 1140, 3510));
        QCOMPARE(l.LineL2, QLineF(1140, 3510, 1440, 3660));
        QCOMPARE(l.LineR1, QLineF(840, 3960, 1140, 3810));
        QCOMPARE(l.LineR2, QLineF(1140, 3810, 1440, 3660));
        QVERIFY(editor_.calls.isEmpty());  // the main window is still loading then
    }

    void diagramIsDrawnAtItsPixels() {
        FormParam& f = shown();
        // grab renders the widget into a pixmap even on the offscreen platform, so each pixel can
        // be checked.
        const QImage image = f.kneeDiagram->grab().toImage();
        // The base is 600 twips tall, which is 40 pixels, and the tip lies 600 twips right and 300
        // twips down, which is (40, 20). The knee at (1140, 3510) becomes (20, 10).
        QCOMPARE(f.kneeDiagram->pos(), QPoint(56, 224));  // 840, 3360 twips
        // Base ends, the knee points and the tip, in the diagram's pixels.
        for (const QPoint at : {QPoint(0, 0), QPoint(0, 40), QPoint(20, 10), QPoint(20, 30),
                                QPoint(40, 20), QPoint(0, 20)})
            QCOMPARE(image.pixelColor(at), QColor(Qt::black));
        // (30, 20) lies on the midline between the two edges but on no drawn line, so it must stay
        // unpainted.
        QVERIFY(image.pixelColor(30, 20) != QColor(Qt::black));  // inside the wedge
    }

    void enterCommitsTheTypedValue_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("member");
        QTest::addColumn<int>("slider");
        // The member keeps 12.5 while the slider stops at its maximum of 100, which is 10.0 in
        // tenths.
        QTest::newRow("angle beyond the slider") << int(Angle) << "12.5" << 12.5 << 100;
        // 7.04 is 70.4 tenths, which rounds down to 70. The member is compared as a float widened
        // to double, hence double(7.04f).
        QTest::newRow("angle rounds down") << int(Angle) << "7.04" << double(7.04f) << 70;
        // 0.25 is 2.5 tenths, and the slider gets 2, not 3.
        QTest::newRow("angle half to even") << int(Angle) << "0.25" << 0.25 << 2;
        // The member becomes 0.01 rather than 0, but the slider still shows 0.
        QTest::newRow("angle 0 becomes 0.01") << int(Angle) << "0" << double(0.01f) << 0;
        QTest::newRow("spread finer than a step") << int(AngleRnd) << "1.23" << double(1.23f) << 12;
        QTest::newRow("width 0 becomes 1") << int(Haba) << "0" << 1.0 << 1;
        QTest::newRow("width beyond the slider") << int(Haba) << "60" << 60.0 << 50;
        QTest::newRow("width spread beyond the slider") << int(HabaRnd) << "120" << 120.0 << 100;
        QTest::newRow("offset below the slider") << int(Offset) << "-80" << -80.0 << -50;
        QTest::newRow("offset above the slider") << int(Offset) << "70" << 70.0 << 50;
        // Unlike the other boxes, the knee position member itself is limited to 100, not just its
        // slider.
        QTest::newRow("knee position clamped") << int(KneePos) << "150" << 100.0 << 100;
        QTest::newRow("knee rate 0") << int(KneeRate) << "0" << 0.0 << 0;
    }
    void enterCommitsTheTypedValue() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(double, member);
        QFETCH(int, slider);
        FormParam& f = shown();
        // The knee boxes accept keys only while the box is ticked, so rows for every box need it.
        f.ChkKnee->setChecked(true);
        // The width rows select the second width option, which shows Frame[1] and hides Frame[0],
        // so they run with that frame in view.
        if (box == Haba || box == HabaRnd) f.OptHaba[1]->setChecked(true);

        typeAndEnter(textOf(f, box), typed);
        QCOMPARE(memberOf(f, box), member);
        QCOMPARE(sliderOf(f, box)->value(), slider);
        QCOMPARE(textOf(f, box)->text(), typed);  // as typed, not the slider's value
    }

    void unreadableTextChangesNothing_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << int(Angle) << "";
        QTest::newRow("lone point") << int(AngleRnd) << ".";
        QTest::newRow("lone minus") << int(Offset) << "-";
        // 40000 is above the int16 maximum of 32767.
        QTest::newRow("beyond int16") << int(Haba) << "40000";
        // -32769 is one below the int16 minimum of -32768.
        QTest::newRow("offset beyond int16") << int(Offset) << "-32769";
    }
    void unreadableTextChangesNothing() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        FormParam& f = shown();
        // The member and slider are recorded before typing so the test can show that Enter changed
        // neither.
        const double member = memberOf(f, box);
        const int slider = sliderOf(f, box)->value();
        typeAndEnter(textOf(f, box), typed);
        // The box still shows the rejected text; only the member and the slider keep their values.
        QCOMPARE(textOf(f, box)->text(), typed);
        QCOMPARE(memberOf(f, box), member);
        QCOMPARE(sliderOf(f, box)->value(), slider);
    }

    void keyFilter_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The width box takes digits only, so "1a.-2 x" keeps just 1 and 2.
        QTest::newRow("width: letters, point, minus") << int(Haba) << "1a.-2 x"
                                                      << "12";
        // The offset box takes a minus but no point.
        QTest::newRow("offset: minus") << int(Offset) << "-4.5"
                                       << "-45";
        // The angle box takes a point but neither a minus nor letters.
        QTest::newRow("angle: point") << int(Angle) << "1.5-e"
                                      << "1.5";
        QTest::newRow("knee: digits only") << int(KneeRate) << "7.5%"
                                           << "75";
    }
    void keyFilter() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        FormParam& f = shown();
        f.ChkKnee->setChecked(true);  // the knee boxes take keys only then
        QLineEdit* text = textOf(f, box);
        // Clearing from code bypasses the key filter, so typing starts from an empty box.
        text->clear();
        QTest::keyClicks(text, typed);
        QCOMPARE(text->text(), kept);
        // Backspace must get past the filter too, removing exactly the last kept character, which
        // kept.chop(1) mirrors.
        QTest::keyClick(text, Qt::Key_Backspace);
        kept.chop(1);
        QCOMPARE(text->text(), kept);
    }

    // The usual editing keys work in every box; only characters the box
    // accepts ever get in, by typing or by a paste.
    void editingKeysAndNumberPaste() {
        // Standard keys such as Copy map to the platform's usual shortcuts, while the rest name
        // raw keys and modifiers.
        const QKeySequence selectAll(QKeySequence::SelectAll), copy(QKeySequence::Copy),
            cut(QKeySequence::Cut), paste(QKeySequence::Paste), del(Qt::Key_Delete),
            home(Qt::Key_Home), end(Qt::Key_End), left(Qt::Key_Left),
            shiftEnd(Qt::SHIFT | Qt::Key_End), shiftInsert(Qt::SHIFT | Qt::Key_Insert),
            ctrlZ(Qt::CTRL | Qt::Key_Z), two(Qt::Key_2), minus(Qt::Key_Minus);
        // before is set from code and clipboard is placed before the keys. after is the expected
        // text, and clipboardAfter shows whether copy or cut wrote to the clipboard and that paste
        // left it unchanged.
        struct Case {
            const char* what;
            int box;
            const char* before;
            const char* clipboard;
            QList<QKeySequence> keys;
            const char* after;
            const char* clipboardAfter;
        } cases[] = {
            {"Ctrl+A then a digit replaces", Offset, "5", "", {selectAll, two}, "2", ""},
            {"Delete at the start", Haba, "123", "", {home, del}, "23", ""},
            {"Delete before the last", Haba, "123", "", {end, left, del}, "12", ""},
            {"Shift+End selects for Delete", Angle, "12.5", "", {home, shiftEnd, del}, "", ""},
            {"Ctrl+C copies", KneePos, "37", "x", {selectAll, copy}, "37", "37"},
            {"Ctrl+X cuts", Offset, "-8", "x", {selectAll, cut}, "", "-8"},
            {"paste a number", Offset, "5", "-42", {selectAll, paste}, "-42", "-42"},
            {"paste drops blanks", HabaRnd, "", " 17\n", {paste}, "17", " 17\n"},
            {"Shift+Insert pastes", Angle, "1", "2.5", {end, shiftInsert}, "12.5", "2.5"},
            {"no letters by paste", Offset, "0", "99abc", {selectAll, paste}, "0", "99abc"},
            {"no point in the offset", Offset, "3", "4.5", {end, paste}, "3", "4.5"},
            {"no minus in a width", Haba, "3", "-4", {end, paste, minus}, "3", "-4"},
            {"no undo", Haba, "3", "", {end, two, ctrlZ}, "32", ""},
        };
        FormParam& f = shown();
        f.ChkKnee->setChecked(true);  // the knee boxes take keys only then
        QClipboard* clipboard = QGuiApplication::clipboard();
        for (const Case& c : cases) {
            QLineEdit* text = textOf(f, c.box);
            text->setText(c.before);
            clipboard->setText(c.clipboard);
            text->setFocus();
            // Each sequence is sent in turn to the focused box.
            for (const QKeySequence& keys : c.keys) QTest::keySequence(text, keys);
            // On failure the message names the case and the text the box actually holds.
            QVERIFY2(text->text() == c.after,
                     qPrintable(QString("%1: %2").arg(c.what, text->text())));
            QVERIFY2(clipboard->text() == c.clipboardAfter, c.what);
        }
        // With no context menu, the box offers no mouse route to paste or undo.
        QCOMPARE(f.TextOffset->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void eraserThenConcentrationLines() {
        FormParam& f = shown();
        // A loaded picture is what lets ChkCircleAuto come back enabled at the end of this test.
        editor_.pictureLoaded = true;
        f.OptConcent[1]->setChecked(true);
        // The recorded concentMode=1 shows the member is updated before the editor is called.
        QCOMPARE(editor_.calls, QStringList{"ModeLine concentMode=1"});
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.LabelOffset, f.SliderOffset, f.TextOffset})
            QVERIFY(!w->isEnabled());

        f.ChkDelete->setChecked(true);
        // Ticking the eraser stores 2 in concentMode.
        QCOMPARE(f.params().concentMode, int16_t(2));
        // The list is cleared so the next comparison sees only the calls made by the line-kind
        // switch.
        editor_.calls.clear();

        f.OptConcent[0]->setChecked(true);
        // The eraser goes first, back to parallel lines, then the new kind.
        QCOMPARE(editor_.calls,
                 (QStringList{"DeleteMode(0) concentMode=1", "ModeConcent concentMode=0"}));
        // The eraser box is unticked as part of switching.
        QVERIFY(!f.ChkDelete->isChecked());
        QCOMPARE(f.params().concentMode, int16_t(0));
        for (QWidget* w : std::initializer_list<QWidget*>{f.LabelOffset, f.SliderOffset,
                                                          f.TextOffset, f.ChkCircleAuto})
            QVERIFY(w->isEnabled());
    }

    void eraserRemembersTheLineKind() {
        FormParam& f = shown();
        f.ChkDelete->setChecked(true);
        // The eraser sends -1 and stores 2 before the call.
        QCOMPARE(editor_.calls, QStringList{"DeleteMode(-1) concentMode=2"});
        f.ChkDelete->setChecked(false);
        // Unticking sends 0 and restores the kind that was in force before the eraser, here 0.
        QCOMPARE(editor_.calls.last(), QString("DeleteMode(0) concentMode=0"));
        QCOMPARE(f.params().concentMode, int16_t(0));
    }

    void parallelLinesDisableButKeepTheAutomaticBox() {
        FormParam& f = shown();
        editor_.pictureLoaded = true;
        f.ChkCircleAuto->setChecked(true);
        // Ticking the box calls AutoMode once, with concentration lines (kind 0) in force.
        QCOMPARE(editor_.calls, QStringList{"AutoMode concentMode=0"});

        f.OptConcent[1]->setChecked(true);
        QVERIFY(!f.ChkCircleAuto->isEnabled());
        // Disabling the box keeps its tick, and no ManualMode call goes out.
        QVERIFY(f.ChkCircleAuto->isChecked());
        QVERIFY(!editor_.calls.join(' ').contains("ManualMode"));

        // Back to concentration lines: enabled only once a picture is loaded.
        editor_.pictureLoaded = false;
        f.OptConcent[0]->setChecked(true);
        // Without a picture, returning to concentration lines leaves the box disabled.
        QVERIFY(!f.ChkCircleAuto->isEnabled());
        f.OptConcent[1]->setChecked(true);
        editor_.pictureLoaded = true;
        f.OptConcent[0]->setChecked(true);
        // The same return with a picture loaded enables it.
        QVERIFY(f.ChkCircleAuto->isEnabled());

        f.ChkCircleAuto->setChecked(false);
        // Unticking the enabled box calls ManualMode.
        QCOMPARE(editor_.calls.last(), QString("ManualMode concentMode=0"));
    }

    void activationWithAnEmptyOffsetBoxResynchronises() {
        FormParam& f = shown();
        // A second window lets the test take activation away and give it back.
        QWidget other;
        other.show();
        // 25 is beyond the slider, so the member is 25 while the slider sits at 100. The next line
        // makes the width member and slider 1.
        typeAndEnter(f.TextAngle, "25");
        typeAndEnter(f.TextHaba, "0");
        QCOMPARE(f.params().angle, 25.0f);

        // With text in the offset box, activation leaves everything alone.
        other.activateWindow();
        // Activation is asynchronous, so the test waits until the window manager reports it.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.params().angle, 25.0f);

        f.TextOffset->setFocus();
        // Moving the cursor to the end without selecting lets one Backspace delete the single "0".
        f.TextOffset->end(false);
        QTest::keyClick(f.TextOffset, Qt::Key_Backspace);
        QVERIFY(f.TextOffset->text().isEmpty());
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));

        // Every member takes its slider's value again.
        QCOMPARE(f.params().angle, 10.0f);  // the slider stopped at 100
        // The width slider was moved to 1 when 0 was entered, so resynchronising gives 1.
        QCOMPARE(f.params().haba, int16_t(1));
        QCOMPARE(f.TextAngle->text(), QString("10"));
        QCOMPARE(f.TextHaba->text(), QString("1"));
        QCOMPARE(f.TextOffset->text(), QString("0"));
    }

    void kneeBoxAndSliders() {
        FormParam& f = shown();
        // A copy is kept, since l below is a live reference to the diagram's lines.
        const KneeDiagram::Lines before = f.kneeDiagram->lines();
        f.ChkKnee->setChecked(true);
        QCOMPARE(f.params().kneeMode, int16_t(-1));
        for (QWidget* w : kneeControls()) QVERIFY(w->isEnabled());
        const KneeDiagram::Lines& l = f.kneeDiagram->lines();
        // With both knee sliders at 50, the knee points equal the plain wedge's, so ticking alone
        // moves nothing.
        for (const auto line : {&KneeDiagram::Lines::LineBase, &KneeDiagram::Lines::LineL1,
                                &KneeDiagram::Lines::LineL2, &KneeDiagram::Lines::LineR1,
                                &KneeDiagram::Lines::LineR2})
            QCOMPARE(l.*line, before.*line);

        // A rate of 100 puts the knee points at the base's y, 3360 and 3960, while kneePos 50
        // keeps x at 1140.
        f.SliderKneeRate->setValue(100);
        QCOMPARE(f.params().kneeRate, int16_t(100));
        QCOMPARE(f.TextKneeRate->text(), QString("100"));
        QCOMPARE(l.LineL1.p2(), QPointF(1140, 3360));
        QCOMPARE(l.LineL2.p1(), QPointF(1140, 3360));
        QCOMPARE(l.LineR1.p2(), QPointF(1140, 3960));
        QCOMPARE(l.LineR2.p1(), QPointF(1140, 3960));

        // Enter in a knee box moves the diagram too (its slider's handler
        // stays out of it).
        typeAndEnter(f.TextKneePos, "20");
        // kneePos 20 gives x = 840 + 20% of 600 = 960, with y still at the base because the rate
        // is 100.
        QCOMPARE(l.LineL1.p2(), QPointF(960, 3360));
        QCOMPARE(l.LineR2.p1(), QPointF(960, 3960));
        // The second segments still end at the tip.
        QCOMPARE(l.LineL2.p2(), QPointF(1440, 3660));

        // Unticked: a plain wedge whatever the sliders say.
        f.ChkKnee->setChecked(false);
        QCOMPARE(f.params().kneeMode, int16_t(0));
        // The member keeps 20; only the diagram returns to the plain wedge.
        QCOMPARE(f.params().kneePos, int16_t(20));
        for (QWidget* w : kneeControls()) QVERIFY(!w->isEnabled());
        QCOMPARE(l.LineL1.p2(), QPointF(1140, 3510));
        QCOMPARE(l.LineR1.p2(), QPointF(1140, 3810));
    }

    void settingControlsFromCodeRunsTheirHandlers() {
        FormParam& f = shown();
        // The slider counts tenths, so 25 gives 2.5 in both the member and the text.
        f.SliderAngle->setValue(25);
        QCOMPARE(f.params().angle, 2.5f);
        QCOMPARE(f.TextAngle->text(), QString("2.5"));
        f.SliderOffset->setValue(-30);
        QCOMPARE(f.params().offset, int16_t(-30));
        QCOMPARE(f.TextOffset->text(), QString("-30"));

        f.OptHaba[1]->setChecked(true);
        QCOMPARE(f.params().modeWidth, int16_t(-1));
        QVERIFY(f.Frame[1]->isVisible());
        QVERIFY(!f.Frame[0]->isVisible());
        f.OptHaba[0]->setChecked(true);
        QCOMPARE(f.params().modeWidth, int16_t(0));
        QVERIFY(f.Frame[0]->isVisible());
        QVERIFY(!f.Frame[1]->isVisible());

        f.OptDrawMode[1]->setChecked(true);
        QCOMPARE(f.params().shapeWedge, int16_t(1));
        f.setBorderValue(1);
        QCOMPARE(f.borderValue(), 1);
        f.ChkKnee->setChecked(true);
        QCOMPARE(f.params().kneeMode, int16_t(-1));
        // None of these controls calls the editor.
        QVERIFY(editor_.calls.isEmpty());

        // withEndPoint, reverseDraw, useAutoStartEnd for each point option.
        const int16_t flags[4][3] = {{0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, 0, -1}};
        // Each selection differs from the previous one, so each one changes state and fires
        // exactly one Redraw.
        for (int i : {3, 2, 1, 0}) {
            editor_.calls.clear();
            f.OptPoint[i]->setChecked(true);
            const ruvel::LineParams& p = f.params();
            QCOMPARE(p.withEndPoint, flags[i][0]);
            QCOMPARE(p.reverseDraw, flags[i][1]);
            QCOMPARE(p.useAutoStartEnd, flags[i][2]);
            QCOMPARE(editor_.calls, QStringList{"Redraw concentMode=0"});
        }
    }

    void aClickRunsItsHandlerOnce() {
        FormParam& f = shown();
        // The click needs the window exposed so that it reaches a visible button.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.OptPoint[1], Qt::LeftButton);
        QVERIFY(f.OptPoint[1]->isChecked());
        QCOMPARE(editor_.calls, QStringList{"Redraw concentMode=0"});
        QTest::mouseClick(f.OptPoint[1], Qt::LeftButton);  // already selected
        // A selected radio button stays selected when clicked again, so no handler runs.
        QCOMPARE(editor_.calls.size(), 1);
        QTest::mouseClick(f.ChkDelete, Qt::LeftButton);
        QCOMPARE(editor_.calls.last(), QString("DeleteMode(-1) concentMode=2"));
        // The click on the eraser box added exactly one call.
        QCOMPARE(editor_.calls.size(), 2);
    }

    void closingHidesAndKeepsEverything() {
        FormParam& f = shown();
        f.SliderHaba->setValue(33);
        // close hides the window instead of destroying it, so form_ remains valid.
        f.close();
        QVERIFY(f.isHidden());
        f.show();
        // Member, slider and text all keep 33 after the window is shown again.
        QCOMPARE(f.params().haba, int16_t(33));
        QCOMPARE(f.SliderHaba->value(), 33);
        QCOMPARE(f.TextHaba->text(), QString("33"));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(FormParamTest)
#include "ui_form_param.moc"

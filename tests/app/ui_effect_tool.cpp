// Effects shaped in the main window: the effect pointer mode driven by
// synthesised mouse events (drags make effects, handles change them, clicks
// select, Delete removes), the one undo/redo history of clicked strokes and
// effect changes behind Ctrl+Z / Ctrl+Shift+Z, the guides shown over the
// view, and the window's signal that the effects changed.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "app/status_captions.h"
#include "core/effect_handles.h"
#include "core/status_text.h"
#include "scripted_dialogs.h"
#include "tests/shared/effect_builders.h"
#include "ui_test_support.h"

namespace {

// A radial burst with fixed 40 by 25 radii and width 6. The seed is derived from the count, so
// bursts of different counts differ: 60 lines gives seed 420.
ruvel::Effect burst(double x, double y, int32_t count) {
    return ruvel::testing::RadialBurst({.centre = {x, y},
                                        .rx = 40,
                                        .ry = 25,
                                        .count = count,
                                        .width = 6,
                                        .seed = static_cast<uint32_t>(count) * 7});
}

// Copies only the first triangleCount records. Strokes taken back and waiting to be restored are
// left out, so states compare by what is live.
std::vector<ruvel::TriangleRecord> liveRecords(const ruvel::Document& doc) {
    std::vector<ruvel::TriangleRecord> out;
    for (int32_t i = 0; i < doc.strokes.triangleCount; ++i) out.push_back(doc.strokes[i]);
    return out;
}

// Empty when the file cannot be opened, which is why callers first check that a result is not
// empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Fixture for the effect pointer mode. All windows in every slot share dialogs_, so any error
// message collected during the run stays in it.
class EffectToolTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Placed at the corner and waited on until active, so key sequences sent to the window reach
    // it. Returns null if activation or opening page.bmp fails.
    std::unique_ptr<FormMain> windowWithPicture() {
        auto window = std::make_unique<FormMain>(dialogs_);
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()) || !window->openPicture(path("page.bmp")))
            return nullptr;
        return window;
    }

    // Box and picture positions at the window's factor and scroll.
    static ruvel::PointD pictureAt(FormMain& w, QPoint box) {
        const ruvel::Document& d = w.document();
        return ruvel::BoxToPicture({double(box.x()), double(box.y())}, d.zoom, d.viewImage.originX,
                                   d.viewImage.originY);
    }
    // The inverse of pictureAt, rounded to the nearest widget pixel.
    static QPoint boxAt(FormMain& w, ruvel::PointD picture) {
        const ruvel::Document& d = w.document();
        const ruvel::PointD b =
            ruvel::PictureToBox(picture, d.zoom, d.viewImage.originX, d.viewImage.originY);
        return QPoint(static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)));
    }
    // Picture size and zoom, as the shaping and handle functions take them.
    static ruvel::ShapingFrame frameOf(FormMain& w) {
        const ruvel::Document& d = w.document();
        return {d.baseImage.width, d.baseImage.height, d.zoom};
    }

    // A press, four moves and a release, as a hand drags.
    static void drag(FormMain& w, QPoint from, QPoint to,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The pointer is moved to the start before pressing. Each move covers a quarter of the
        // way: from (150,100) to (210,140) it passes (165,110), (180,120), (195,130) and
        // (210,140).
        PictDisp& box = w.pictDisp();
        QTest::mouseMove(&box, from);
        QTest::mousePress(&box, Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(&box, from + (to - from) * i / 4);
        QTest::mouseRelease(&box, Qt::LeftButton, modifiers, to);
    }

    // A click where a hand would click: after moving there.
    static void click(FormMain& w, QPoint at) {
        QTest::mouseMove(&w.pictDisp(), at);
        QTest::mouseClick(&w.pictDisp(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // A 400 by 300 page in grey 190.
        QVERIFY(writePicture(path("page.bmp"), 400, 300, 190));
    }

    // Strokes and effect changes, then Ctrl+Z all the way back and
    // Ctrl+Shift+Z all the way forward: each key brings the state before or
    // after one action; the result saved at the end is the one a window
    // given the final strokes and effects directly saves.
    void keysWalkAMixedHistory() {
        auto window = windowWithPicture();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        struct State {
            std::vector<ruvel::TriangleRecord> strokes;
            std::vector<ruvel::Effect> effects;
        };
        // states[0] is the empty start, and each action adds one state after it.
        std::vector<State> states{{liveRecords(doc), doc.effects()}};
        const std::function<void()> actions[] = {
            [&] { doc.DrawWedge(50, 50, 350, 250, 0); },
            [&] { doc.createEffect(burst(200, 150, 60)); },
            [&] { doc.DrawWedge(350, 40, 30, 260, 0); },
            [&] {
                ruvel::Effect e = doc.effects()[0];
                e.ellipseRx = 90;
                e.centre = {180, 140};
                doc.changeEffect(0, e);
            },
            [&] { doc.createEffect(burst(100, 80, 25)); },
            [&] { doc.DrawWedge(20, 280, 380, 20, 0); },
            [&] { doc.deleteEffect(0); },
        };
        for (const auto& act : actions) {
            act();
            states.push_back({liveRecords(doc), doc.effects()});
            // Every action has to change strokes or effects, so each undo step below is
            // observable.
            QVERIFY(states.back().strokes != states[states.size() - 2].strokes ||
                    states.back().effects != states[states.size() - 2].effects);
        }
        // Starts at the second-to-last state: with seven actions and eight states, i runs 6 down
        // to 0.
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            QVERIFY(window->CmdUndo->isEnabled());
            QTest::keySequence(window.get(), QKeySequence("Ctrl+Z"));
            QVERIFY2(liveRecords(doc) == states[i].strokes, qPrintable(QString::number(i)));
            QVERIFY2(doc.effects() == states[i].effects, qPrintable(QString::number(i)));
        }
        QVERIFY(!doc.canUndo());
        for (std::size_t i = 1; i < states.size(); ++i) {
            // Odd steps use Ctrl+Shift+Z and even steps Ctrl+Y, so both redo keys are tried.
            QTest::keySequence(window.get(), QKeySequence(i % 2 ? "Ctrl+Shift+Z" : "Ctrl+Y"));
            QVERIFY2(liveRecords(doc) == states[i].strokes, qPrintable(QString::number(i)));
            QVERIFY2(doc.effects() == states[i].effects, qPrintable(QString::number(i)));
        }
        QVERIFY(!doc.canRedo());
        // Take back and restore keep their keys and touch strokes only.
        QTest::keySequence(window.get(), QKeySequence("Ctrl+B"));
        QCOMPARE(doc.effects(), states.back().effects);
        // Ctrl+B takes back a stroke and leaves effects unchanged. Ctrl+F restores it.
        QVERIFY(liveRecords(doc) != states.back().strokes);
        QTest::keySequence(window.get(), QKeySequence("Ctrl+F"));
        QVERIFY(liveRecords(doc) == states.back().strokes);

        QVERIFY(window->WriteResult(path("walked.bmp")));
        auto fresh = windowWithPicture();
        QVERIFY(fresh);
        ruvel::Document& other = fresh->document();
        // The fresh window is given the final strokes and effects directly, with no history, and
        // its result has to match byte for byte.
        for (const ruvel::TriangleRecord& t : states.back().strokes)
            other.strokes.AddTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.strokeSize, t.shape);
        QVERIFY(other.setEffects(states.back().effects));
        QVERIFY(fresh->WriteResult(path("fresh.bmp")));
        const QByteArray walked = fileBytes(path("walked.bmp"));
        QVERIFY(!walked.isEmpty());
        QVERIFY(walked == fileBytes(path("fresh.bmp")));
        QVERIFY(dialogs_.errors.isEmpty());
    }

    // Declared here and defined after the class. The _data functions feed the rows QFETCH reads.
    void dragsMakeTheEffectsTheyDescribe_data();
    void dragsMakeTheEffectsTheyDescribe();
    void eachHandleChangesItsParameter_data();
    void eachHandleChangesItsParameter();
    void mouseMadeHistoryWalksBackAndForth();
    void clicksSelectAndDeleteRemovesOne();
    void guidesShowOverTheViewWithoutTouchingIt();
    void theStatusBarSaysWhatADragDoes();

    void theWindowSignalsEveryEffectChange() {
        auto window = windowWithPicture();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        QSignalSpy spy(window.get(), &FormMain::effectsChanged);
        QVERIFY(spy.isValid());
        struct Step {
            const char* what;
            std::function<void()> act;
            bool signalled;
        };
        // Selection changes are signalled too. A stroke and its undo are not. Because the stroke
        // was the last step, the second Ctrl+Z undoes the effect's creation, which shows that
        // selecting adds no history step.
        const Step steps[] = {
            {"create", [&] { doc.createEffect(burst(200, 150, 30)); }, true},
            {"select none", [&] { doc.selectEffect(-1); }, true},
            {"select", [&] { doc.selectEffect(0); }, true},
            {"a stroke", [&] { doc.DrawWedge(10, 10, 300, 200, 0); }, false},
            {"undo the stroke", [&] { QTest::keySequence(window.get(), QKeySequence("Ctrl+Z")); },
             false},
            {"undo the effect", [&] { QTest::keySequence(window.get(), QKeySequence("Ctrl+Z")); },
             true},
            {"redo it", [&] { QTest::keySequence(window.get(), QKeySequence("Ctrl+Shift+Z")); },
             true},
            {"delete", [&] { doc.deleteEffect(0); }, true},
            {"a new picture",
             [&] {
                 doc.markSaved();  // no question
                 QVERIFY(window->openPicture(path("page.bmp")));
             },
             true},
        };
        for (const Step& s : steps) {
            spy.clear();
            s.act();
            QVERIFY2((spy.count() > 0) == s.signalled, s.what);
        }
    }
};

void EffectToolTest::dragsMakeTheEffectsTheyDescribe_data() {
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Two drags, each with and without Shift, for radial and parallel effects.
    QTest::newRow("radial") << false << false << QPoint(150, 100) << QPoint(210, 140);
    QTest::newRow("radial, Shift: a circle")
        << false << true << QPoint(150, 100) << QPoint(210, 140);
    QTest::newRow("parallel") << true << false << QPoint(60, 150) << QPoint(300, 90);
    QTest::newRow("parallel, Shift: 45 degrees")
        << true << true << QPoint(60, 150) << QPoint(300, 90);
}

void EffectToolTest::dragsMakeTheEffectsTheyDescribe() {
    QFETCH(bool, parallel);
    QFETCH(bool, shift);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    auto window = windowWithPicture();
    QVERIFY(window);
    ruvel::Document& doc = window->document();
    FormParam& param = window->formParam();
    // OptConcent[1] selects the parallel kind before the effect mode is turned on.
    if (parallel) param.OptConcent[1]->click();
    param.ChkEffect->click();
    QVERIFY(window->effectTool().active());
    drag(*window, from, to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(doc.effects().size(), std::size_t(1));
    QCOMPARE(doc.selectedEffect(), 0);
    // The expected effect uses a default base with seed 1, so the tool's first effect is expected
    // to carry seed 1.
    ruvel::Effect base;
    base.seed = 1;
    const ruvel::Effect want = ruvel::EffectFromDrag(
        parallel ? ruvel::EffectKind::Parallel : ruvel::EffectKind::Radial, base,
        pictureAt(*window, from), pictureAt(*window, to), shift, frameOf(*window));
    QVERIFY(doc.effects()[0] == want);
    QCOMPARE(doc.strokes.triangleCount, 0);
    // Off again: presses lay strokes as before.
    param.ChkEffect->click();
    QVERIFY(!window->effectTool().active());
    // With the mode off, clicks lay strokes again. A parallel stroke needs a second click for the
    // direction before the stroke point.
    click(*window, QPoint(200, 150));  // the centre (parallel: the direction's first point)
    if (parallel) click(*window, QPoint(260, 150));
    click(*window, QPoint(250, 120));
    QVERIFY(doc.strokes.triangleCount > 0);
    QCOMPARE(doc.effects().size(), std::size_t(1));
}

void EffectToolTest::eachHandleChangesItsParameter_data() {
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<int>("handle");
    // Four handles for each of the two kinds gives eight rows.
    for (bool parallel : {false, true})
        for (ruvel::EffectHandle h : {ruvel::EffectHandle::Centre, ruvel::EffectHandle::SideX,
                                      ruvel::EffectHandle::SideY, ruvel::EffectHandle::Rotation})
            QTest::addRow("%s handle %d", parallel ? "parallel" : "radial", int(h))
                << parallel << int(h);
}

void EffectToolTest::eachHandleChangesItsParameter() {
    QFETCH(bool, parallel);
    QFETCH(int, handle);
    auto window = windowWithPicture();
    QVERIFY(window);
    ruvel::Document& doc = window->document();
    if (parallel) window->formParam().OptConcent[1]->click();
    window->formParam().ChkEffect->click();
    drag(*window, QPoint(170, 120), QPoint(230, 160));
    QCOMPARE(doc.effects().size(), std::size_t(1));
    const ruvel::Effect before = doc.effects()[0];
    const auto h = static_cast<ruvel::EffectHandle>(handle);
    ruvel::PointD place;
    // Looks up where the wanted handle sits on the freshly made effect, then drags it 23 by 31
    // widget pixels.
    for (const ruvel::HandlePlace& p : ruvel::EffectHandlePlaces(before, frameOf(*window)))
        if (p.handle == h) place = p.at;
    const QPoint from = boxAt(*window, place);
    const QPoint to = from + QPoint(23, 31);

    // While dragging, the view shows the effect as it would be; the
    // document keeps the stored one.
    PictDisp& box = window->pictDisp();
    QTest::mouseMove(&box, from);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&box, to);
    QVERIFY(doc.previewedEffect(0) != nullptr);
    QVERIFY(doc.effects()[0] == before);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, to);

    // The expected change is computed from the same picture points the drag passed.
    const ruvel::Effect want = ruvel::DragHandle(before, h, pictureAt(*window, from),
                                                 pictureAt(*window, to), false, frameOf(*window));
    QVERIFY(!(want == before));
    QVERIFY(doc.effects()[0] == want);
    QVERIFY(doc.previewedEffect(0) == nullptr);
    // Two effect steps in the history: the creation and this change.
    QCOMPARE(doc.history().effectSteps(), std::size_t(2));
    // The view is what a fresh redraw shows.
    const QImage shown = engineImagePixels(doc.viewImage.handle);
    window->CmdRedraw_Click();
    QVERIFY(shown == engineImagePixels(doc.viewImage.handle));
}

// Clicked strokes and effect drags, in turns; Ctrl+Z all the way back and
// Ctrl+Shift+Z all the way forward pass every state; the saved result is
// what a fresh window given the final state saves.
void EffectToolTest::mouseMadeHistoryWalksBackAndForth() {
    auto window = windowWithPicture();
    QVERIFY(window);
    ruvel::Document& doc = window->document();
    FormParam& param = window->formParam();
    struct State {
        std::vector<ruvel::TriangleRecord> strokes;
        std::vector<ruvel::Effect> effects;
    };
    // Each record() adds a state after an action that should be one undo step.
    std::vector<State> states{{liveRecords(doc), doc.effects()}};
    const auto record = [&] { states.push_back({liveRecords(doc), doc.effects()}); };
    click(*window, QPoint(200, 150));  // the centre
    click(*window, QPoint(240, 110));
    record();
    click(*window, QPoint(120, 200));
    record();
    param.ChkEffect->click();
    drag(*window, QPoint(90, 80), QPoint(140, 110));
    record();
    drag(*window, QPoint(300, 220), QPoint(340, 250));
    record();
    // Starts just inside the first effect, near its centre at (90,80), so this drag moves that
    // effect instead of making a new one.
    drag(*window, QPoint(95, 82), QPoint(60, 60));  // the first moved by its inside
    record();
    param.ChkEffect->click();
    click(*window, QPoint(200, 150));  // the centre again: the mode started afresh
    click(*window, QPoint(330, 40));
    record();
    param.ChkEffect->click();
    // A click at the second effect's centre selects it, and Delete removes it.
    click(*window, QPoint(300, 220));  // select the second
    QTest::keyClick(window.get(), Qt::Key_Delete);
    record();
    for (std::size_t i = 1; i < states.size(); ++i)
        QVERIFY2(states[i].strokes != states[i - 1].strokes ||
                     states[i].effects != states[i - 1].effects,
                 qPrintable(QString::number(i)));

    for (std::size_t i = states.size() - 1; i-- > 0;) {
        QTest::keySequence(window.get(), QKeySequence("Ctrl+Z"));
        QVERIFY2(liveRecords(doc) == states[i].strokes, qPrintable(QString::number(i)));
        QVERIFY2(doc.effects() == states[i].effects, qPrintable(QString::number(i)));
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        QTest::keySequence(window.get(), QKeySequence("Ctrl+Shift+Z"));
        QVERIFY2(liveRecords(doc) == states[i].strokes, qPrintable(QString::number(i)));
        QVERIFY2(doc.effects() == states[i].effects, qPrintable(QString::number(i)));
    }
    QVERIFY(window->WriteResult(path("mouse.bmp")));
    auto fresh = windowWithPicture();
    QVERIFY(fresh);
    for (const ruvel::TriangleRecord& t : states.back().strokes)
        fresh->document().strokes.AddTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.strokeSize,
                                              t.shape);
    QVERIFY(fresh->document().setEffects(states.back().effects));
    QVERIFY(fresh->WriteResult(path("mouse_fresh.bmp")));
    const QByteArray saved = fileBytes(path("mouse.bmp"));
    QVERIFY(!saved.isEmpty());
    QVERIFY(saved == fileBytes(path("mouse_fresh.bmp")));
}

void EffectToolTest::clicksSelectAndDeleteRemovesOne() {
    auto window = windowWithPicture();
    QVERIFY(window);
    ruvel::Document& doc = window->document();
    window->formParam().ChkEffect->click();
    // Three effects, each made by a 30 by 20 drag from its centre. The last one made stays
    // selected.
    const QPoint centres[] = {QPoint(80, 70), QPoint(200, 150), QPoint(320, 230)};
    for (const QPoint& c : centres) drag(*window, c, c + QPoint(30, 20));
    QCOMPARE(doc.effects().size(), std::size_t(3));
    QCOMPARE(doc.selectedEffect(), 2);
    struct Step {
        QPoint at;
        int selected;
    };
    // A click on a centre selects that effect, and a click on empty picture selects none (-1).
    const Step steps[] = {{centres[0], 0}, {QPoint(20, 280), -1}, {centres[1], 1}};
    for (const Step& s : steps) {
        click(*window, s.at);
        QCOMPARE(doc.selectedEffect(), s.selected);
    }
    const std::vector<ruvel::Effect> three = doc.effects();
    QTest::keyClick(window.get(), Qt::Key_Delete);
    QCOMPARE(doc.effects().size(), std::size_t(2));
    // Deleting index 1 keeps the first and third effects in order.
    QVERIFY(doc.effects()[0] == three[0]);
    QVERIFY(doc.effects()[1] == three[2]);
    QCOMPARE(doc.selectedEffect(), -1);
    QTest::keyClick(window.get(), Qt::Key_Delete);  // nothing selected: nothing goes
    QCOMPARE(doc.effects().size(), std::size_t(2));
    // One Ctrl+Z brings all three back, so the Delete with nothing selected left no step behind.
    QTest::keySequence(window.get(), QKeySequence("Ctrl+Z"));
    QVERIFY(doc.effects() == three);
}

// The guides are painted over the view on the screen; the backing image
// (the view and the XOR lines) stays exactly the view.
void EffectToolTest::guidesShowOverTheViewWithoutTouchingIt() {
    auto window = windowWithPicture();
    QVERIFY(window);
    ruvel::Document& doc = window->document();
    window->formParam().ChkEffect->click();
    // The drag gives an ellipse with radii 60 and 40 around (200,150).
    drag(*window, QPoint(200, 150), QPoint(260, 190));
    PictDisp& box = window->pictDisp();
    QVERIFY(!box.previewShapes().empty());
    const QImage view = engineImagePixels(doc.viewImage.handle);
    const QImage backing = box.backing();
    // Sampled every seven pixels over the area both images cover.
    for (int y = 0; y < view.height() && y < backing.height(); y += 7)
        for (int x = 0; x < view.width() && x < backing.width(); x += 7)
            QCOMPARE(backing.pixel(x, y), view.pixel(x, y));
    // Grabbed and converted to RGB32 so its pixels compare with qRgb values.
    const QImage screen = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The selected guide passes through the ellipse at 45 degrees; the
    // handle squares sit on their places, white inside.
    const QPoint onGuide = boxAt(*window, {200 + 60 * std::sqrt(0.5), 150 + 40 * std::sqrt(0.5)});
    bool guide = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            guide = guide || screen.pixel(onGuide + QPoint(dx, dy)) == PictDisp::selectedColour();
    // The side handle sits at the centre plus rx along x: (260,150).
    const QPoint side = boxAt(*window, {260, 150});
    QCOMPARE(screen.pixel(side), qRgb(255, 255, 255));
    bool border = false;  // the square's edge, wherever the raster puts it
    // The edge is looked for at half the handle size and one pixel beyond, since rasterisation can
    // put it on either.
    for (int dx = PictDisp::kHandleSize / 2; dx <= PictDisp::kHandleSize / 2 + 1; ++dx)
        border = border || screen.pixel(side + QPoint(dx, 0)) == PictDisp::guideColour();
    QVERIFY(border);
    QVERIFY(guide);
    // At another factor the handles keep their size on the screen: the
    // rotation handle's reach follows the factor.
    window->CmdZoom_Click(2);
    QCOMPARE(doc.zoom, int16_t(2));
    ruvel::PointD turn;
    // At zoom 2 the rotation handle's place is recomputed, and a Handle preview shape has to start
    // there.
    for (const ruvel::HandlePlace& p :
         ruvel::EffectHandlePlaces(doc.effects()[0], frameOf(*window)))
        if (p.handle == ruvel::EffectHandle::Rotation) turn = p.at;
    bool found = false;
    for (const ruvel::PreviewShape& s : doc.previewShapes())
        found = found || (s.kind == ruvel::PreviewShape::Kind::Handle && s.points[0] == turn);
    QVERIFY(found);
    // Off: no shapes.
    window->formParam().ChkEffect->click();
    QVERIFY(box.previewShapes().empty());
}

// Creates the application object and runs every slot of EffectToolTest, including the one defined
// below, which is declared in the class.
QTEST_MAIN(EffectToolTest)
// The status bar follows the pointer mode: in the effect mode it names
// what a drag does (and the clip rectangle while the effect window waits
// for one), not what a click does to strokes.
void EffectToolTest::theStatusBarSaysWhatADragDoes() {
    auto window = windowWithPicture();
    QVERIFY(window);
    // The first QLabel in the status bar carries the caption.
    const QLabel* status = window->statusBar()->findChild<QLabel*>();
    QVERIFY(status);
    const QString strokes = status->text();
    // The window starts in stroke mode, asking for the centre to be fixed.
    QCOMPARE(strokes, StatusCaption(ruvel::StatusText::FixCentre));
    window->formParam().ChkEffect->click();
    QCOMPARE(status->text(), StatusCaption(ruvel::StatusText::ShapeEffects));
    drag(*window, QPoint(200, 150), QPoint(260, 190));
    QCOMPARE(status->text(), StatusCaption(ruvel::StatusText::ShapeEffects));
    // Once a clip rectangle is awaited, a pointer move is enough to switch the caption. The drag
    // that lays the rectangle brings back the effect caption.
    window->document().startClipRectangleDrag();
    QTest::mouseMove(&window->pictDisp(), QPoint(120, 100));
    QCOMPARE(status->text(), StatusCaption(ruvel::StatusText::DragClipRectangle));
    drag(*window, QPoint(120, 100), QPoint(300, 240));
    QCOMPARE(status->text(), StatusCaption(ruvel::StatusText::ShapeEffects));
    window->formParam().ChkEffect->click();
    QCOMPARE(status->text(), strokes);
}

#include "ui_effect_tool.moc"

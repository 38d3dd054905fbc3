// The effect window in the main window, on a real document: it shows the
// selected effect, a drag re-renders the view live and its release is one
// undo step, the seed, the clip choice and a preset each one step too, the
// menu item shows and hides it and its place is kept between runs.
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include "app/effect_list.h"
#include "app/form_effect.h"
#include "app/form_main.h"
#include "core/effect_controls.h"
#include "io/effect_json.h"
#include "scripted_dialogs.h"
#include "tests/shared/effect_builders.h"
#include "ui_test_support.h"

using ruvel::Effect;

namespace {

Effect burst() {
    return ruvel::testing::RadialBurst(
        {.centre = {200, 150}, .rx = 60, .ry = 40, .count = 60, .width = 5, .seed = 11});
}

QPoint handleAt(QSlider* slider, int position) {
    const int handle = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
    const int x = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), position,
                                                  slider->width() - handle) +
                  handle / 2;
    return QPoint(x, slider->height() / 2);
}

void enter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QImage resultPixels(ruvel::Document& doc) {
    const RVImageHandle result = doc.renderResult(false);
    return result ? engineImagePixels(result) : QImage();
}

}  // namespace

class EffectWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString picture_;

    // A main window on the picture with one effect made and selected.
    std::unique_ptr<FormMain> open(ScriptedDialogs& dialogs) {
        auto window = std::make_unique<FormMain>(dialogs);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
        if (!window->openPicture(picture_)) return nullptr;
        if (window->document().createEffect(burst()) != 0) return nullptr;
        window->CmdEffectWindow->trigger();
        return window;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        picture_ = dir_.filePath("page.bmp");
        QVERIFY(writePicture(picture_, 400, 300, 255));
    }

    void followsTheSelection() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        FormEffect& form = window->formEffect();
        QVERIFY(form.isVisible());
        QVERIFY(form.effectArea->isEnabled());
        QCOMPARE(form.row("count")->box->text(), "60");
        ruvel::Document& doc = window->document();
        Effect second = burst();
        second.count = 33;
        QCOMPARE(doc.createEffect(second), 1);
        QCOMPARE(form.row("count")->box->text(), "33");
        doc.selectEffect(-1);
        QVERIFY(!form.effectArea->isEnabled());
        QCOMPARE(form.row("count")->box->text(), QString());  // no stale values
        doc.selectEffect(0);
        QVERIFY(form.effectArea->isEnabled());
        QCOMPARE(form.row("count")->box->text(), "60");
        // Undoing the second effect's creation leaves the first shown.
        doc.undo();
        QCOMPARE(doc.effects().size(), size_t(1));
        QCOMPARE(form.row("count")->box->text(), "60");

        // Another picture: nothing of the old effect shows, and without a
        // preset chosen no preset button acts.
        doc.markSaved();
        QVERIFY(window->openPicture(picture_));
        QVERIFY(!form.effectArea->isEnabled());
        QCOMPARE(form.row("count")->box->text(), QString());
        QCOMPARE(form.seedBox->text(), QString());
        form.presetList->setCurrentRow(0);
        form.presetList->clearSelection();
        QVERIFY(!form.exportPresetButton->isEnabled());
        QVERIFY(!form.applyPresetButton->isEnabled());
        form.presetList->setCurrentRow(0);
        QCOMPARE(form.exportPresetButton->isEnabled(), !form.presets().isEmpty());
    }

    // A drag shows the effect live and stores nothing; letting go stores it
    // as one undo step, and the view then shows what the drag showed.
    void aDragPreviewsThenIsOneUndoStep() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        FormEffect& form = window->formEffect();
        const QImage before = engineImagePixels(doc.viewImage.handle);
        const Effect stored = doc.effects()[0];

        QSlider* width = form.row("width")->slider;
        const int from = width->value();
        QTest::mousePress(width, Qt::LeftButton, {}, handleAt(width, from));
        QTest::mouseMove(width, handleAt(width, from + 800));
        QTest::mouseMove(width, handleAt(width, from + 1600));
        const int to = width->value();
        QVERIFY(to > from);
        QVERIFY(doc.previewedEffect(0) != nullptr);
        QCOMPARE(doc.previewedEffect(0)->width,
                 ruvel::EffectSliderValue(*form.row("width")->field, to));
        QVERIFY(doc.effects()[0] == stored);
        QCOMPARE(form.row("width")->box->text(),
                 QString::fromStdString(ruvel::EffectFieldText(doc.previewedEffect(0)->width)));
        const QImage live = engineImagePixels(doc.viewImage.handle);
        QVERIFY(live != before);
        QTest::mouseRelease(width, Qt::LeftButton, {}, handleAt(width, to));
        QVERIFY(doc.previewedEffect(0) == nullptr);
        QCOMPARE(doc.effects()[0].width, ruvel::EffectSliderValue(*form.row("width")->field, to));
        QCOMPARE(engineImagePixels(doc.viewImage.handle), live);

        doc.undo();
        QVERIFY(doc.effects()[0] == stored);
        QCOMPARE(form.row("width")->box->text(), "5");
        QCOMPARE(engineImagePixels(doc.viewImage.handle), before);
        doc.redo();
        QCOMPARE(doc.effects()[0].width, ruvel::EffectSliderValue(*form.row("width")->field, to));
    }

    // The centre's sliders run over the picture pixel by pixel; a value
    // typed beyond it is kept and pins the slider at its end.
    void placeSlidersSpanThePicture() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        FormEffect& form = window->formEffect();
        QSlider* x = form.row("centre[0]")->slider;
        ruvel::EffectPage page;
        page.width = doc.baseImage.width;
        page.height = doc.baseImage.height;
        QCOMPARE(ruvel::EffectSliderValue(*form.row("centre[0]")->field, x->maximum(), page),
                 double(doc.baseImage.width - 1));
        x->setValue(x->value() + 1);  // a key press: one pixel, one step
        QCOMPARE(doc.effects()[0].centre.x, burst().centre.x + 1);
        enter(form.row("centre[0]")->box, "20000");
        QCOMPARE(doc.effects()[0].centre.x, 20000.0);
        QCOMPARE(x->value(), x->maximum());
    }

    // Every finished change from the window is exactly one step, and the
    // result equals a fresh document given the final effect.
    void eachChangeIsOneStep() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        FormEffect& form = window->formEffect();
        std::vector<Effect> states{doc.effects()[0]};
        enter(form.row("count")->box, "150");
        states.push_back(doc.effects()[0]);
        QCOMPARE(states.back().count, 150);
        QTest::mouseClick(form.newSeedButton, Qt::LeftButton);
        states.push_back(doc.effects()[0]);
        QVERIFY(states.back().seed != states[1].seed);
        form.colourBox->activated(form.colourBox->findData(int(ruvel::EffectColour::White)));
        states.push_back(doc.effects()[0]);
        QCOMPARE(states.back().colour, ruvel::EffectColour::White);
        // The panel waits for a click inside it on the picture.
        QTest::mouseClick(form.clipPanel, Qt::LeftButton, {},
                          QPoint(6, form.clipPanel->height() / 2));
        QCOMPARE(doc.clipPick(), ruvel::Document::ClipPick::Panel);
        QVERIFY(doc.finishPanelPick({20, 20}));
        states.push_back(doc.effects()[0]);
        QCOMPARE(states.back().clip, ruvel::EffectClip::Polygon);
        // A rectangle waits for the drag on the picture.
        QTest::mouseClick(form.clipRectangle, Qt::LeftButton, {},
                          QPoint(6, form.clipRectangle->height() / 2));
        QVERIFY(doc.clipRectangleDragPending());
        QVERIFY(doc.effects()[0] == states.back());
        doc.cancelClipRectangleDrag();

        const QImage finalResult = resultPixels(doc);
        {
            ScriptedDialogs other;
            FormMain fresh(other);
            QVERIFY(fresh.openPicture(picture_));
            QCOMPARE(fresh.document().createEffect(states.back()), 0);
            QCOMPARE(resultPixels(fresh.document()), finalResult);
        }
        // Walked back one step at a time, through every state.
        for (size_t i = states.size() - 1; i > 0; --i) {
            QVERIFY(doc.canUndo());
            doc.undo();
            QVERIFY(doc.effects()[0] == states[i - 1]);
        }
        QCOMPARE(form.row("count")->box->text(), "60");
    }

    void aPresetIsOneStepKeepingThePlace() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        QTemporaryDir builtIn, user;
        Effect speed;
        speed.kind = ruvel::EffectKind::Parallel;
        speed.count = 40;
        QFile f(QDir(builtIn.path()).filePath("speed.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ruvel::io::EffectToJson(speed));
        f.close();
        FormEffect& form = window->formEffect();
        form.setPresetLibrary(ruvel::io::PresetLibrary(builtIn.path(), user.path()));
        form.presetList->setCurrentRow(0);
        QTest::mouseClick(form.applyPresetButton, Qt::LeftButton);
        ruvel::Document& doc = window->document();
        QCOMPARE(doc.effects()[0].kind, ruvel::EffectKind::Radial);  // the look only
        QCOMPARE(doc.effects()[0].count, 40);
        QVERIFY(doc.effects()[0].centre == burst().centre);
        QCOMPARE(doc.effects()[0].ellipseRx, burst().ellipseRx);
        doc.undo();
        QVERIFY(doc.effects()[0] == burst());
    }

    // An effect cut away whole (its clip inside its guide) says so in the
    // status bar and the effect window, and a save or a copy that would
    // leave it out asks first: No writes nothing.
    void anEffectThatShowsNothingIsNamedBeforeASave() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        Effect inside = burst();
        inside.clip = ruvel::EffectClip::Rect;
        inside.clipX = 195;
        inside.clipY = 145;
        inside.clipWidth = inside.clipHeight = 10;
        QCOMPARE(doc.createEffect(inside), 1);
        const QString why = "集中線 2 は描かれません：切り抜きの中に線が残りません";
        QCOMPARE(window->messageBar().currentMessage(), why);
        QCOMPARE(window->formEffect().message->text(), why);

        const QString path = dir_.filePath("left-out.png");
        dialogs.questionAnswers.push_back(Dialogs::Answer::No);
        QVERIFY(!window->WriteResult(path));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY2(dialogs.questions[0].contains(why), qPrintable(dialogs.questions[0]));
        dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
        QVERIFY(window->WriteResult(path));
        QVERIFY(QFileInfo::exists(path));

        // Drawn again, it is named nowhere.
        doc.selectEffect(0);
        QVERIFY(window->formEffect().message->text().isEmpty());
        doc.deleteEffect(1);
        dialogs.questions.clear();
        QVERIFY(window->WriteResult(path));
        QVERIFY(dialogs.questions.isEmpty());
        doc.markSaved();
    }

    // The list names every effect, top layer first; choosing a row selects
    // it, and the list renames, hides, reorders, copies and locks effects,
    // each one step.
    void theListArrangesTheEffects() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        EffectList& list = *window->formEffect().effectList;
        Effect second = burst();
        second.centre = {100, 80};
        second.kind = ruvel::EffectKind::Parallel;
        QCOMPARE(doc.createEffect(second), 1);
        QCOMPARE(list.list->count(), 2);
        QCOMPARE(list.list->item(0)->text(), QString("流線"));  // drawn last, listed first
        QCOMPARE(list.list->currentRow(), 0);

        list.list->setCurrentRow(1);
        QCOMPARE(doc.selectedEffect(), 0);
        list.list->item(1)->setText("burst");
        QCOMPARE(doc.effects()[0].name, std::string("burst"));
        list.list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(doc.effects()[0].hidden);
        QCOMPARE(list.list->item(1)->text(), QString("burst"));

        QTest::mouseClick(list.raiseButton, Qt::LeftButton);  // burst on top
        QCOMPARE(doc.effects()[1].name, std::string("burst"));
        QCOMPARE(doc.selectedEffect(), 1);
        QCOMPARE(list.list->item(0)->text(), QString("burst"));
        QVERIFY(!list.raiseButton->isEnabled());
        QTest::mouseClick(list.duplicateButton, Qt::LeftButton);
        QCOMPARE(doc.effects().size(), size_t(3));
        QCOMPARE(doc.effects()[2].name, std::string("burst"));
        QVERIFY(doc.effects()[2].seed != doc.effects()[1].seed);

        QTest::mouseClick(list.lockButton, Qt::LeftButton);
        QVERIFY(doc.effects()[2].locked);
        QVERIFY(!window->formEffect().effectArea->isEnabled());
        QTest::mouseClick(list.lockButton, Qt::LeftButton);
        QVERIFY(window->formEffect().effectArea->isEnabled());

        // Every change one step: back to the two effects as made.
        for (int i = 0; i < 6; ++i) doc.undo();
        QCOMPARE(doc.effects().size(), size_t(2));
        QVERIFY(doc.effects()[0] == burst());
        doc.markSaved();
    }

    // The display menu's item shows and hides it; its place is kept.
    void theMenuItemAndThePlace() {
        ScriptedDialogs dialogs;
        {
            const auto window = open(dialogs);
            QVERIFY(window);
            QVERIFY(window->MenuDisp->actions().contains(window->CmdEffectWindow));
            QVERIFY(window->formEffect().isVisible());
            window->CmdEffectWindow->trigger();
            QVERIFY(!window->formEffect().isVisible());
            window->CmdEffectWindow->trigger();
            QVERIFY(window->formEffect().isVisible());
            window->formEffect().move(131, 97);
        }
        FormMain again(dialogs);
        QCOMPARE(again.formEffect().pos(), QPoint(131, 97));
        QVERIFY(!again.formEffect().isVisible());
    }

    // On a screen shorter than all its parameters (this one) the window
    // opens within the screen; every parameter scrolls into sight and the
    // presets stay in the window.
    void itFitsTheScreenAndItsParametersScroll() {
        ScriptedDialogs dialogs;
        const auto window = open(dialogs);
        QVERIFY(window);
        FormEffect& form = window->formEffect();
        const QRect screen = form.screen()->availableGeometry();
        QVERIFY(form.sizeHint().height() > screen.height());
        QVERIFY(form.frameGeometry().height() <= screen.height());
        auto* scroll = form.findChild<QScrollArea*>();
        QVERIFY(scroll);
        const QWidget* viewport = scroll->viewport();
        for (QSlider* slider : form.effectArea->findChildren<QSlider*>()) {
            if (slider->isHidden()) continue;
            scroll->ensureWidgetVisible(slider);
            const QRect shown(slider->mapTo(viewport, QPoint(0, 0)), slider->size());
            QVERIFY2(viewport->rect().contains(shown), qPrintable(slider->objectName()));
        }
        // Short enough for any screen: on 1366 x 768 at twice the scale
        // (384 logical pixels, less a panel and a title bar) everything,
        // the presets and their buttons too, is reached by scrolling.
        QVERIFY2(form.minimumSizeHint().height() <= 240,
                 qPrintable(QString::number(form.minimumSizeHint().height())));
        for (QWidget* w : {static_cast<QWidget*>(form.findChild<QListWidget*>()),
                           static_cast<QWidget*>(form.savePresetButton)}) {
            QVERIFY(w);
            scroll->ensureWidgetVisible(w);
            const QRect shown(w->mapTo(viewport, QPoint(0, 0)), w->size());
            QVERIFY2(viewport->rect().intersects(shown), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(EffectWindowTest)
#include "ui_effect_window.moc"

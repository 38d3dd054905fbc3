// The effect window on the offscreen platform, against a recording document:
// which controls show, that a drag previews and a finished change is one
// change, the seed, the clip choice and the presets (applied, saved,
// deleted, imported, exported, damaged).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include "app/effect_target.h"
#include "app/form_effect.h"
#include "core/effect_controls.h"
#include "io/effect_json.h"
#include "io/presets.h"
#include "scripted_dialogs.h"
#include "tests/shared/effect_builders.h"

using ruvel::Effect;

namespace {

// Holds the effects as a document would and records every call.
class RecordingTarget : public EffectTarget {
public:
    std::vector<Effect> effects;
    int32_t selected = -1;
    std::vector<Effect> previews;
    std::vector<Effect> changes;
    int previewsEnded = 0;
    int clipDrags = 0;

    int32_t selectedEffect() const override { return selected; }
    std::optional<Effect> effectAt(int32_t index) const override {
        if (index < 0 || index >= int32_t(effects.size())) return std::nullopt;
        return effects[size_t(index)];
    }
    void previewEffect(int32_t index, const Effect& e) override {
        QCOMPARE_EQ(index, selected);
        previews.push_back(e);
    }
    void endEffectPreview() override { ++previewsEnded; }
    bool changeEffect(int32_t index, const Effect& e) override {
        if (index != selected || !e.hasCentre || ruvel::ValidateEffect(e)) return false;
        changes.push_back(e);
        effects[size_t(index)] = e;
        return true;
    }
    void startClipRectangleDrag() override { ++clipDrags; }
    void startPanelPick() override { ++panelPicks; }
    void startClipPolygon() override { ++polygonPicks; }
    int panelPicks = 0, polygonPicks = 0;
};

Effect placed() {
    // A radius between the slider's steps of 100.
    return ruvel::testing::RadialBurst({.centre = {120, 80}, .rx = 150});
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Enter in a number box commits it.
void enter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The point on the slider's groove where `position` lies.
QPoint handleAt(QSlider* slider, int position) {
    const int handle = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
    const int x = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), position,
                                                  slider->width() - handle) +
                  handle / 2;
    return QPoint(x, slider->height() / 2);
}

// A click on an option's mark (its text may end well before its edge).
void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

int rowOf(const FormEffect& form, const QString& name, bool builtIn) {
    for (int i = 0; i < form.presets().size(); ++i)
        if (form.presets()[i].name == name && form.presets()[i].builtIn == builtIn) return i;
    return -1;
}

}  // namespace

class FormEffectTest : public QObject {
    Q_OBJECT

    RecordingTarget target;
    ScriptedDialogs dialogs;
    std::unique_ptr<FormEffect> form;
    std::unique_ptr<QTemporaryDir> builtIn, user;

    QString userFolder() const { return user->filePath("presets"); }

private slots:
    void init() {
        target = RecordingTarget();
        target.effects = {placed()};
        target.selected = 0;
        dialogs = ScriptedDialogs();
        builtIn = std::make_unique<QTemporaryDir>();
        user = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(userFolder()));
        Effect flash;
        flash.colour = ruvel::EffectColour::White;
        flash.count = 300;
        flash.seed = 44;
        writeText(QDir(builtIn->path()).filePath("flash.json"), ruvel::io::EffectToJson(flash));
        Effect speed;
        speed.kind = ruvel::EffectKind::Parallel;
        speed.direction = 90;
        speed.count = 90;
        speed.width = 3;
        speed.colour = ruvel::EffectColour::White;
        speed.hasCentre = true;  // a centre in a preset is not where the effect goes
        speed.centre = {5, 5};
        writeText(QDir(builtIn->path()).filePath("speed.json"), ruvel::io::EffectToJson(speed));
        writeText(QDir(userFolder()).filePath("broken.json"),
                  "{\"kind\": \"radial\", \"count\": 0}");
        form = std::make_unique<FormEffect>(target, dialogs);
        form->setPresetLibrary(ruvel::io::PresetLibrary(builtIn->path(), userFolder()));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void showsTheSelectedEffectOrNothing() {
        QVERIFY(form->effectArea->isEnabled());
        QCOMPARE(form->row("width")->box->text(), "6");
        QCOMPARE(form->row("count")->slider->value(), 180);
        QCOMPARE(form->row("ellipse.rx")->box->text(), "150");
        QCOMPARE(form->row("centre[0]")->box->text(), "120");
        QCOMPARE(form->seedBox->text(), "1");
        QVERIFY(form->clipNone->isChecked());
        QCOMPARE(form->kindBox->currentText(), form->tr("集中線"));

        target.selected = -1;
        form->showSelectedEffect();
        QVERIFY(!form->effectArea->isEnabled());
        QVERIFY(!form->savePresetButton->isEnabled());
        form->presetList->setCurrentRow(rowOf(*form, "flash", true));
        QVERIFY(!form->applyPresetButton->isEnabled());
        QVERIFY(form->exportPresetButton->isEnabled());  // needs no effect
        form->applyPreset();
        QVERIFY(target.changes.empty());

        // A window that has never shown an effect shows one kind's rows.
        RecordingTarget empty;
        FormEffect blank(empty, dialogs);
        blank.show();
        QVERIFY(QTest::qWaitForWindowExposed(&blank));
        QVERIFY(!blank.effectArea->isEnabled());
        QVERIFY(blank.row("ellipse.rx")->slider->isVisible());
        QVERIFY(!blank.row("rect.width")->slider->isVisible());
        QVERIFY(!blank.row("direction")->label->isVisible());

        // Another effect selected: its values show.
        Effect other = placed();
        other.width = 42.5;
        other.seed = 4000000000u;
        target.effects.push_back(other);
        target.selected = 1;
        form->showSelectedEffect();
        QVERIFY(form->effectArea->isEnabled());
        QCOMPARE(form->row("width")->box->text(), "42.5");
        QCOMPARE(form->seedBox->text(), "4000000000");
    }

    // Each kind shows its own guide; a new kind is one change.
    void theKindChoosesTheControls() {
        const auto visible = [this](const char* name) {
            return form->row(name)->slider->isVisible() && form->row(name)->box->isVisible() &&
                   form->row(name)->label->isVisible();
        };
        QVERIFY(visible("ellipse.rx") && visible("arc[0]") && visible("count"));
        QVERIFY(!visible("rect.width") && !form->row("direction")->label->isVisible());
        form->kindBox->activated(form->kindBox->findData(int(ruvel::EffectKind::Parallel)));
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(target.changes[0].kind, ruvel::EffectKind::Parallel);
        Effect expected = placed();
        expected.kind = ruvel::EffectKind::Parallel;
        QVERIFY(target.changes[0] == expected);
        QVERIFY(visible("rect.width") && visible("direction") && visible("count"));
        QVERIFY(!visible("ellipse.rx") && !form->row("arc[1]")->box->isVisible());
        // Colour likewise.
        form->colourBox->activated(form->colourBox->findData(int(ruvel::EffectColour::White)));
        QCOMPARE(target.changes.size(), size_t(2));
        QCOMPARE(target.changes[1].colour, ruvel::EffectColour::White);
        QCOMPARE(target.changes[1].kind, ruvel::EffectKind::Parallel);
    }

    // Dragging a slider re-renders at every step it passes and records one
    // change, with the value where it was let go.
    void aSliderDragPreviewsAndRecordsOnce() {
        QSlider* slider = form->row("count")->slider;
        const int from = slider->value();
        QTest::mousePress(slider, Qt::LeftButton, {}, handleAt(slider, from));
        QVERIFY(slider->isSliderDown());
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(slider, handleAt(slider, from + step * 1500));
        QVERIFY(target.previews.size() >= 2);
        QVERIFY(target.changes.empty());
        const int to = slider->value();
        QVERIFY(to > from + 3000);
        QCOMPARE(target.previews.back().count, to);
        QCOMPARE(form->row("count")->box->text(), QString::number(to));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handleAt(slider, to));
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(target.changes[0].count, to);
        Effect expected = placed();
        expected.count = to;
        QVERIFY(target.changes[0] == expected);

        // A click on the handle that does not move it changes nothing, not
        // even a value between the slider's steps.
        QSlider* rx = form->row("ellipse.rx")->slider;
        const size_t previews = target.previews.size();
        QTest::mousePress(rx, Qt::LeftButton, {}, handleAt(rx, rx->value()));
        QTest::mouseRelease(rx, Qt::LeftButton, {}, handleAt(rx, rx->value()));
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(target.previews.size(), previews);
        QCOMPARE(target.effects[0].ellipseRx, 150.0);

        // A key on the slider is a finished change at once.
        rx->setFocus();
        QTest::keyClick(rx, Qt::Key_Right);
        QCOMPARE(target.changes.size(), size_t(2));
        QCOMPARE(target.changes[1].ellipseRx,
                 ruvel::EffectSliderValue(*form->row("ellipse.rx")->field, rx->value()));
        QCOMPARE(target.previews.size(), previews);
    }

    void aNumberEnteredIsOneChangeAndARefusedOneNone() {
        QLineEdit* width = form->row("width")->box;
        enter(width, "12.5");
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(target.changes[0].width, 12.5);
        QCOMPARE(form->row("width")->slider->value(), 125);
        // Out of range: nothing changes, the box shows the value again and
        // the message names the range.
        enter(width, "900");
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(width->text(), "12.5");
        QVERIFY2(form->message->text().contains("500"), qPrintable(form->message->text()));
        // The same value again is no change.
        enter(width, "12.5");
        QCOMPARE(target.changes.size(), size_t(1));
        // An arc end given makes the arc.
        enter(form->row("arc[1]")->box, "-90");
        QCOMPARE(target.changes.size(), size_t(2));
        QVERIFY(target.changes[1].hasArc);
        QCOMPARE(target.changes[1].arcTo, -90.0);
        // A whole number only where one is needed.
        enter(form->row("bundle.size")->box, "2.5");
        QCOMPARE(target.changes.size(), size_t(2));
    }

    void theSeedIsTypedOrDrawnAnew() {
        enter(form->seedBox, "4294967295");
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(target.changes[0].seed, 4294967295u);
        enter(form->seedBox, "4294967296");
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(form->seedBox->text(), "4294967295");
        for (int i = 0; i < 3; ++i) {
            const Effect before = target.effects[0];
            QTest::mouseClick(form->newSeedButton, Qt::LeftButton);
            QCOMPARE(target.changes.size(), size_t(2 + i));
            const Effect after = target.changes.back();
            QVERIFY(after.seed != before.seed);
            Effect same = after;
            same.seed = before.seed;
            QVERIFY(same == before);
            QCOMPARE(form->seedBox->text(), QString::number(after.seed));
        }
    }

    // The panel, the rectangle and the polygon are each picked on the
    // picture, which makes the change; "none" changes at once.
    void theClipChoice() {
        Effect clipped = placed();
        clipped.clip = ruvel::EffectClip::Rect;
        clipped.clipWidth = clipped.clipHeight = 50;
        target.effects[0] = clipped;
        form->showSelectedEffect();
        clickOption(form->clipPanel);
        QCOMPARE(target.panelPicks, 1);
        QVERIFY(form->clipPanel->isChecked());
        clickOption(form->clipRectangle);
        QCOMPARE(target.clipDrags, 1);
        QVERIFY(form->clipRectangle->isChecked());
        QVERIFY(form->clipPolygon->isEnabled());
        clickOption(form->clipPolygon);
        QCOMPARE(target.polygonPicks, 1);
        QVERIFY(target.changes.empty());  // the picture makes the change
        clickOption(form->clipNone);
        QCOMPARE(target.changes.size(), size_t(1));
        QCOMPARE(target.changes[0].clip, ruvel::EffectClip::None);
        // An effect clipped to a rectangle or a polygon shows it.
        clipped = placed();
        clipped.clip = ruvel::EffectClip::Rect;
        clipped.clipWidth = clipped.clipHeight = 50;
        target.effects[0] = clipped;
        form->showSelectedEffect();
        QVERIFY(form->clipRectangle->isChecked());
        clipped.clip = ruvel::EffectClip::Polygon;
        clipped.clipPolygon = {{0, 0}, {50, 0}, {0, 50}};
        target.effects[0] = clipped;
        form->showSelectedEffect();
        QVERIFY(form->clipPolygon->isChecked());
    }

    // A preset brings its look and leaves the effect where, as large and of
    // the kind it is; a damaged one is listed as damaged and never applied.
    void presetsApplyKeepingThePlace() {
        QCOMPARE(form->presets().size(), 3);
        const int speed = rowOf(*form, "speed", true);
        QVERIFY(speed >= 0);
        form->presetList->setCurrentRow(speed);
        QVERIFY(form->applyPresetButton->isEnabled());
        QTest::mouseClick(form->applyPresetButton, Qt::LeftButton);
        QCOMPARE(target.changes.size(), size_t(1));
        const Effect& applied = target.changes[0];
        QCOMPARE(applied.count, 90);
        QCOMPARE(applied.width, 3.0);
        QCOMPARE(applied.colour, ruvel::EffectColour::White);
        QCOMPARE(applied.kind, ruvel::EffectKind::Radial);
        QCOMPARE(applied.ellipseRx, placed().ellipseRx);
        QVERIFY(applied.centre == placed().centre);

        const int broken = rowOf(*form, "broken", false);
        QVERIFY(broken >= 0);
        QVERIFY(form->presets()[broken].damaged);
        QVERIFY(!form->presets()[broken].error.isEmpty());
        QVERIFY(form->presetList->item(broken)->text().contains(form->presets()[broken].error));
        form->presetList->setCurrentRow(broken);
        QVERIFY(!form->applyPresetButton->isEnabled());
        QVERIFY(!form->exportPresetButton->isEnabled());
        QVERIFY(form->deletePresetButton->isEnabled());
        form->applyPreset();  // as a double click would
        QCOMPARE(target.changes.size(), size_t(1));
        QVERIFY(form->message->text().contains("broken"));
        // A preset put in the folder while the window was hidden is listed
        // when it shows again.
        form->hide();
        writeText(QDir(userFolder()).filePath("later.json"), ruvel::io::EffectToJson(Effect()));
        QCOMPARE(rowOf(*form, "later", false), -1);
        form->show();
        QVERIFY(rowOf(*form, "later", false) >= 0);
        // A built-in preset cannot be deleted.
        form->presetList->setCurrentRow(rowOf(*form, "flash", true));
        QVERIFY(!form->deletePresetButton->isEnabled());
    }

    void theEffectIsSavedAsAPresetAndDeleted() {
        Effect mine = placed();
        mine.count = 77;
        mine.outerTaper = 0.25;
        target.effects[0] = mine;
        form->showSelectedEffect();
        form->presetNameBox->setText("mine");
        QTest::mouseClick(form->savePresetButton, Qt::LeftButton);
        const ruvel::io::PresetLibrary library(builtIn->path(), userFolder());
        std::optional<Effect> kept = library.load("mine");
        QVERIFY(kept);
        QVERIFY(!kept->hasCentre);  // takes the place of what it is applied to
        QVERIFY(ruvel::ApplyEffectPreset(mine, *kept) == mine);
        const int row = rowOf(*form, "mine", false);
        QVERIFY(row >= 0);
        QCOMPARE(form->presetList->currentRow(), row);

        // The same name again asks first; No keeps the old one.
        target.effects[0].count = 99;
        form->showSelectedEffect();
        dialogs.questionAnswers = {Dialogs::Answer::No};
        QTest::mouseClick(form->savePresetButton, Qt::LeftButton);
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(library.load("mine")->count, 77);
        dialogs.questionAnswers = {Dialogs::Answer::Yes};
        QTest::mouseClick(form->savePresetButton, Qt::LeftButton);
        QCOMPARE(library.load("mine")->count, 99);
        // A name the library refuses says so and writes nothing.
        form->presetNameBox->setText("../escape");
        QTest::mouseClick(form->savePresetButton, Qt::LeftButton);
        QVERIFY(!form->message->text().isEmpty());
        QVERIFY(!QFile::exists(user->filePath("escape.json")));

        // Deleting asks; No keeps it, Yes removes it from the folder and list.
        form->presetList->setCurrentRow(rowOf(*form, "mine", false));
        dialogs.questionAnswers = {Dialogs::Answer::No};
        QTest::mouseClick(form->deletePresetButton, Qt::LeftButton);
        QVERIFY(library.load("mine"));
        dialogs.questionAnswers = {Dialogs::Answer::Yes};
        QTest::mouseClick(form->deletePresetButton, Qt::LeftButton);
        QVERIFY(!library.load("mine"));
        QCOMPARE(rowOf(*form, "mine", false), -1);
        QVERIFY(target.changes.empty());  // presets kept, the effect untouched
    }

    void presetFilesAreImportedAndExported() {
        QTemporaryDir outside;
        Effect wide;
        wide.width = 40;
        wide.count = 64;
        const QString good = outside.filePath("wide.json");
        writeText(good, ruvel::io::EffectToJson(wide));
        dialogs.openAnswers = {good};
        QTest::mouseClick(form->importPresetButton, Qt::LeftButton);
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        const int row = rowOf(*form, "wide", false);
        QVERIFY(row >= 0);
        QCOMPARE(form->presetList->currentRow(), row);
        QCOMPARE(form->presets()[row].effect.count, 64);

        // A damaged file of the same name: a clear error, the preset kept.
        const QString bad = QDir(outside.path()).filePath("sub/wide.json");
        QVERIFY(QDir().mkpath(outside.filePath("sub")));
        writeText(bad, "{\"kind\": \"radial\", \"width\": 9000}");
        dialogs.openAnswers = {bad};
        QTest::mouseClick(form->importPresetButton, Qt::LeftButton);
        QCOMPARE(dialogs.errors.size(), 1);
        QString why;
        QVERIFY(!ruvel::io::ReadEffectFile(bad, &why));
        QVERIFY2(dialogs.errors[0].contains(why) && dialogs.errors[0].contains(bad),
                 qPrintable(dialogs.errors[0]));
        QVERIFY(dialogs.questions.isEmpty());
        const ruvel::io::PresetLibrary library(builtIn->path(), userFolder());
        QCOMPARE(library.load("wide")->count, 64);
        // Cancelled: nothing asked, nothing changed.
        QTest::mouseClick(form->importPresetButton, Qt::LeftButton);
        QCOMPARE(dialogs.errors.size(), 1);

        // Export the built-in one: the file reads back as the same effect.
        form->presetList->setCurrentRow(rowOf(*form, "flash", true));
        const QString out = outside.filePath("flash-copy.json");
        dialogs.saveAnswers = {out};
        QTest::mouseClick(form->exportPresetButton, Qt::LeftButton);
        QCOMPARE(dialogs.saveInitialPaths.constLast(), "flash.json");
        QString error;
        const std::optional<Effect> back = ruvel::io::ReadEffectFile(out, &error);
        QVERIFY2(back, qPrintable(error));
        QVERIFY(*back == form->presets()[rowOf(*form, "flash", true)].effect);
        QCOMPARE(back->seed, 44u);
        // Where it cannot be written: said so.
        dialogs.saveAnswers = {outside.filePath("no/such/folder/x.json")};
        QTest::mouseClick(form->exportPresetButton, Qt::LeftButton);
        QCOMPARE(dialogs.errors.size(), 2);
        QVERIFY(target.changes.empty());
    }
};

QTEST_MAIN(FormEffectTest)
#include "ui_form_effect.moc"

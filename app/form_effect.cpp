/*
 * The effect window lists the target's effects and shows the selected one's kind, colour, numbers,
 * seed and clip in controls that can edit it. Each edit reads the stored effect through stored(),
 * changes one part of it and passes the result to commit, which asks the target to change it and
 * then redraws every control from the stored effect in showSelectedEffect. filling_ is set while
 * showSelectedEffect writes the controls, so their signals do not commit anything back. A slider
 * drag only previews; the release records the step. Presets come from library_ through
 * ChoosablePresets into presets_, whose indices match the list's rows.
 */
#include "app/form_effect.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <cstring>

#include "app/dialogs.h"
#include "app/effect_list.h"
#include "app/effect_target.h"
#include "app/effect_trouble_text.h"
#include "app/number_box.h"
#include "core/effect_controls.h"

using ruvel::Effect;
using ruvel::EffectNumberField;
using ruvel::io::PresetEntry;

namespace {

// Asks for its whole contents (and room for its scroll bar), so the window
// opens at full size where the screen allows and scrolls only where not.
class ParameterScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Reports the content's full size plus room for the vertical scroll bar, so the layout asks
    // for enough space to show everything.
    QSize sizeHint() const override { return around(widget() ? widget()->sizeHint() : QSize()); }
    // Narrower, the captions would be cut: only the height gives way.
    QSize minimumSizeHint() const override {
        // Width comes from the content's minimum; height comes from QScrollArea's own, small
        // minimum, so only the height can shrink into scrolling.
        return QSize(around(widget() ? widget()->minimumSizeHint() : QSize()).width(),
                     QScrollArea::minimumSizeHint().height());
    }

private:
    QSize around(QSize inside) const {
        return inside +
               QSize(verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 2 * frameWidth());
    }
};

// The numbers' captions, by their names in EffectNumberFields().
struct Caption {
    const char* field;
    const char* text;
};
// Marked with the FormEffect context so that FormEffect::tr in captionOf finds their translations.
const Caption kCaptions[] = {
    {"centre[0]", QT_TRANSLATE_NOOP("FormEffect", "中心 X")},
    {"centre[1]", QT_TRANSLATE_NOOP("FormEffect", "中心 Y")},
    {"ellipse.rx", QT_TRANSLATE_NOOP("FormEffect", "楕円の横半径")},
    {"ellipse.ry", QT_TRANSLATE_NOOP("FormEffect", "楕円の縦半径")},
    {"ellipse.rotation", QT_TRANSLATE_NOOP("FormEffect", "楕円の回転")},
    {"rect.width", QT_TRANSLATE_NOOP("FormEffect", "枠の長さ")},
    {"rect.height", QT_TRANSLATE_NOOP("FormEffect", "枠の幅")},
    {"direction", QT_TRANSLATE_NOOP("FormEffect", "方向")},
    {"count", QT_TRANSLATE_NOOP("FormEffect", "本数")},
    {"arc[0]", QT_TRANSLATE_NOOP("FormEffect", "範囲の始め")},
    {"arc[1]", QT_TRANSLATE_NOOP("FormEffect", "範囲の終わり")},
    {"spacingJitter", QT_TRANSLATE_NOOP("FormEffect", "間隔の揺らぎ")},
    {"width", QT_TRANSLATE_NOOP("FormEffect", "太さ")},
    {"widthJitter", QT_TRANSLATE_NOOP("FormEffect", "太さの揺らぎ")},
    {"startJitter", QT_TRANSLATE_NOOP("FormEffect", "始点の揺らぎ")},
    {"bundle.size", QT_TRANSLATE_NOOP("FormEffect", "束の本数")},
    {"bundle.tightness", QT_TRANSLATE_NOOP("FormEffect", "束の詰まり")},
    {"outerTaper", QT_TRANSLATE_NOOP("FormEffect", "外端の細り")},
};

// A linear search by name; a field without an entry shows its raw name.
QString captionOf(const EffectNumberField& field) {
    for (const Caption& c : kCaptions)
        if (std::strcmp(c.field, field.name) == 0) return FormEffect::tr(c.text);
    return QString::fromLatin1(field.name);  // a number added later, still reachable
}

// Boxes and range messages both format numbers through the core's EffectFieldText, so they look
// alike.
QString shown(double value) {
    return QString::fromStdString(ruvel::EffectFieldText(value));
}

}  // namespace

FormEffect::FormEffect(EffectTarget& target, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      target_(target),
      dialogs_(dialogs) {
    setWindowTitle(tr("エフェクト"));
    auto* layout = new QVBoxLayout(this);
    // The parameters and the presets scroll on a screen too short for them
    // all (a laptop at twice the scale); the messages stay in sight.
    auto* scroll = new ParameterScroll(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    effectList = new EffectList(target_, content);
    contentLayout->addWidget(effectList);
    effectArea = new QWidget(content);
    buildParameters(effectArea);
    contentLayout->addWidget(effectArea);
    contentLayout->addWidget(buildPresets());
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    message = new QLabel(this);
    message->setWordWrap(true);
    layout->addWidget(message);
    // Both calls run after every control exists. library_ is still the default here, and
    // setPresetLibrary fills the list again later.
    showSelectedEffect();
    refreshPresets();
}

QString FormEffect::menuCaption() {
    return tr("エフェクトウィンドウ(&E)");
}

void FormEffect::setPresetLibrary(const ruvel::io::PresetLibrary& library) {
    library_ = library;
    refreshPresets();
}

void FormEffect::buildParameters(QWidget* area) {
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    int line = 0;

    kindBox = new QComboBox(area);
    kindBox->addItem(tr("集中線"), int(ruvel::EffectKind::Radial));
    kindBox->addItem(tr("流線"), int(ruvel::EffectKind::Parallel));
    grid->addWidget(new QLabel(tr("種類"), area), line, 0);
    grid->addWidget(kindBox, line++, 1, 1, 2);
    colourBox = new QComboBox(area);
    colourBox->addItem(tr("黒"), int(ruvel::EffectColour::Black));
    colourBox->addItem(tr("白"), int(ruvel::EffectColour::White));
    grid->addWidget(new QLabel(tr("色"), area), line, 0);
    grid->addWidget(colourBox, line++, 1, 1, 2);
    // Connects to activated, which fires only on the user's choice and not on setCurrentIndex; the
    // item's data value is applied to a copy of the stored effect and committed.
    const auto choose = [this](QComboBox* box, auto apply) {
        connect(box, &QComboBox::activated, this, [this, box, apply](int index) {
            if (filling_) return;
            if (std::optional<Effect> e = stored()) {
                apply(*e, box->itemData(index).toInt());
                commit(*e);
            }
        });
    };
    choose(kindBox, [](Effect& e, int v) { e.kind = static_cast<ruvel::EffectKind>(v); });
    choose(colourBox, [](Effect& e, int v) { e.colour = static_cast<ruvel::EffectColour>(v); });

    // Every number either kind shows; those of the other kind hide.
    for (const EffectNumberField& f : ruvel::EffectNumberFields()) {
        // The seed gets its own box and button below, not a slider row.
        if (std::strcmp(f.name, "seed") == 0) continue;
        FieldRow r;
        r.field = &f;
        r.label = new QLabel(captionOf(f), area);
        // The first range has no page; showSelectedEffect sets each slider's range again from the
        // current page.
        const ruvel::EffectSliderRange range = ruvel::EffectSliderPositions(f);
        r.slider = new QSlider(Qt::Horizontal, area);
        r.slider->setRange(range.first, range.last);
        r.slider->setMinimumWidth(160);
        // A page is a twentieth of the range, at least 1: 0 to 1000 gives 50, and 0 to 10 gives 10
        // / 20 = 0, so 1.
        r.slider->setPageStep(std::max(1, (range.last - range.first) / 20));
        r.box = new QLineEdit(area);
        r.box->setMaximumWidth(90);
        grid->addWidget(r.label, line, 0);
        grid->addWidget(r.slider, line, 1);
        grid->addWidget(r.box, line++, 2);
        rows.push_back(r);
    }
    // Connected in a second loop: push_back may move rows' elements, so pointers to them are taken
    // only once rows is complete, and rows must not grow afterwards.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FieldRow* r = &rows[i];
        connect(r->slider, &QSlider::valueChanged, this, [this, r](int p) { sliderMoved(*r, p); });
        connect(r->slider, &QSlider::sliderReleased, this, [this, r] { sliderReleased(*r); });
        // A minus sign is accepted only where the field's minimum is negative.
        new NumberBoxFilter(r->box, r->field->minimum < 0 ? ".-" : ".",
                            [this, r] { boxEntered(*r); });
    }

    seedBox = new QLineEdit(area);
    new NumberBoxFilter(seedBox, "", [this] { seedEntered(); });
    newSeedButton = new QPushButton(tr("別の乱数"), area);
    // A new 64-bit value from the global generator replaces the seed, and the result goes through
    // commit like any other edit.
    connect(newSeedButton, &QPushButton::clicked, this, [this] {
        if (std::optional<Effect> e = stored())
            commit(ruvel::WithNewSeed(*e, QRandomGenerator::global()->generate64()));
    });
    grid->addWidget(new QLabel(tr("乱数の種"), area), line, 0);
    auto* seedLine = new QHBoxLayout;
    seedLine->addWidget(seedBox, 1);
    seedLine->addWidget(newSeedButton);
    grid->addLayout(seedLine, line++, 1, 1, 2);

    auto* clip = new QGroupBox(tr("切り抜き"), area);
    auto* clipLayout = new QGridLayout(clip);
    clipNone = new QRadioButton(tr("なし"), clip);
    clipRectangle = new QRadioButton(tr("矩形をドラッグ"), clip);
    clipPanel = new QRadioButton(tr("パネルに合わせる"), clip);
    clipPolygon = new QRadioButton(tr("多角形"), clip);
    clipLayout->addWidget(clipNone, 0, 0);
    clipLayout->addWidget(clipRectangle, 0, 1);
    clipLayout->addWidget(clipPanel, 1, 0);
    clipLayout->addWidget(clipPolygon, 1, 1);
    // Button ids are the EffectClip values, so clipChosen can cast the id straight back.
    clipGroup_ = new QButtonGroup(this);
    clipGroup_->addButton(clipNone, int(ruvel::EffectClip::None));
    clipGroup_->addButton(clipRectangle, int(ruvel::EffectClip::Rect));
    clipGroup_->addButton(clipPanel, int(ruvel::EffectClip::Panel));
    clipGroup_->addButton(clipPolygon, int(ruvel::EffectClip::Polygon));
    // idClicked fires only on clicks, so the setChecked in showSelectedEffect does not reach
    // clipChosen.
    connect(clipGroup_, &QButtonGroup::idClicked, this, &FormEffect::clipChosen);
    grid->addWidget(clip, line++, 0, 1, 3);
}

QGroupBox* FormEffect::buildPresets() {
    auto* group = new QGroupBox(tr("プリセット"), this);
    auto* layout = new QVBoxLayout(group);
    presetList = new QListWidget(group);
    presetList->setMinimumHeight(120);
    layout->addWidget(presetList);
    auto* buttons = new QHBoxLayout;
    applyPresetButton = new QPushButton(tr("適用"), group);
    deletePresetButton = new QPushButton(tr("削除"), group);
    importPresetButton = new QPushButton(tr("読み込み..."), group);
    exportPresetButton = new QPushButton(tr("書き出し..."), group);
    for (QPushButton* b :
         {applyPresetButton, deletePresetButton, importPresetButton, exportPresetButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    auto* saveLine = new QHBoxLayout;
    presetNameBox = new QLineEdit(group);
    presetNameBox->setPlaceholderText(tr("プリセット名"));
    presetNameBox->setMaxLength(100);
    savePresetButton = new QPushButton(tr("現在のエフェクトを保存"), group);
    saveLine->addWidget(presetNameBox, 1);
    saveLine->addWidget(savePresetButton);
    layout->addLayout(saveLine);

    connect(applyPresetButton, &QPushButton::clicked, this, &FormEffect::applyPreset);
    connect(deletePresetButton, &QPushButton::clicked, this, &FormEffect::deletePreset);
    connect(importPresetButton, &QPushButton::clicked, this, &FormEffect::importPreset);
    connect(exportPresetButton, &QPushButton::clicked, this, &FormEffect::exportPreset);
    connect(savePresetButton, &QPushButton::clicked, this, &FormEffect::savePreset);
    connect(presetNameBox, &QLineEdit::returnPressed, this, &FormEffect::savePreset);
    // Both the current row and the selection feed chosenPreset, so a change to either updates the
    // buttons.
    connect(presetList, &QListWidget::itemActivated, this, &FormEffect::applyPreset);
    connect(presetList, &QListWidget::currentRowChanged, this, &FormEffect::updatePresetButtons);
    connect(presetList, &QListWidget::itemSelectionChanged, this, &FormEffect::updatePresetButtons);
    return group;
}

// Returns nullptr for a name without a row, such as "seed".
const FormEffect::FieldRow* FormEffect::row(const char* fieldName) const {
    for (const FieldRow& r : rows)
        if (std::strcmp(r.field->name, fieldName) == 0) return &r;
    return nullptr;
}

// Gives nullopt when nothing is selected (negative index) and otherwise whatever effectAt returns
// for that index.
std::optional<Effect> FormEffect::stored() const {
    const int32_t index = target_.selectedEffect();
    return index < 0 ? std::nullopt : target_.effectAt(index);
}

void FormEffect::showSelectedEffect() {
    const std::optional<Effect> e = stored();
    effectList->refresh();
    // A locked effect's numbers are shown, not changed.
    effectArea->setEnabled(e.has_value() && !e->locked);
    updatePresetButtons();
    filling_ = true;
    if (e) {
        kindBox->setCurrentIndex(kindBox->findData(int(e->kind)));
        colourBox->setCurrentIndex(colourBox->findData(int(e->colour)));
    }
    // Without an effect the rows of the kind last shown stay, disabled.
    const auto kind = static_cast<ruvel::EffectKind>(kindBox->currentData().toInt());
    const std::vector<const EffectNumberField*> shownFields = ruvel::EffectWindowFields(kind);
    for (FieldRow& r : rows) {
        const bool visible =
            std::find(shownFields.begin(), shownFields.end(), r.field) != shownFields.end();
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.slider),
                           static_cast<QWidget*>(r.box)})
            w->setVisible(visible);
    }
    if (!e) {
        // Only a trouble message is cleared here; a message that commit or showRange has just set
        // stays.
        if (troubleShown_) message->clear();
        troubleShown_ = false;
        // No values of an effect no longer shown (another picture opened,
        // the selection dropped).
        for (FieldRow& r : rows) r.box->clear();
        seedBox->clear();
        filling_ = false;
        return;
    }
    // Slider ranges and positions depend on the page, so they are worked out again for each effect
    // shown.
    const ruvel::EffectPage page = target_.page();
    for (FieldRow& r : rows) {
        const double value = r.field->get(*e);
        // A slider held down stays where the hand has it.
        if (!r.slider->isSliderDown()) {
            const ruvel::EffectSliderRange range = ruvel::EffectSliderPositions(*r.field, page);
            r.slider->setRange(range.first, range.last);
            r.slider->setPageStep(std::max(1, (range.last - range.first) / 20));
            // Happens under filling_, so the valueChanged it emits is ignored by sliderMoved.
            r.slider->setValue(ruvel::EffectSliderPosition(*r.field, value, page));
        }
        r.box->setText(shown(value));
    }
    seedBox->setText(QString::number(e->seed));
    // A clip value without a button leaves the check as it was.
    if (QAbstractButton* b = clipGroup_->button(int(e->clip))) b->setChecked(true);
    filling_ = false;
    // An effect that shows nothing says why, as long as it does.
    const int32_t index = target_.selectedEffect();
    const ruvel::EffectTrouble trouble = target_.troubleOf(index);
    if (trouble != ruvel::EffectTrouble::None) {
        message->setText(UndrawnEffectText(*e, index, trouble));
        troubleShown_ = true;
    } else if (troubleShown_) {
        message->clear();
        troubleShown_ = false;
    }
}

// Works on the effect selected at call time; the stored copy is read before the change so an
// unchanged result records nothing.
void FormEffect::commit(const Effect& e) {
    const int32_t index = target_.selectedEffect();
    const std::optional<Effect> before = stored();
    const bool wasPreviewing = previewing_;
    // Cleared before the early return, so a preview flag never outlives the commit that ends it.
    previewing_ = false;
    if (!before) return;
    if (e == *before) {
        // Nothing changed: a running preview is ended so the stored effect is drawn again.
        if (wasPreviewing) target_.endEffectPreview();
    } else if (!target_.changeEffect(index, e)) {
        if (wasPreviewing) target_.endEffectPreview();
        message->setText(tr("この値は使えません。"));
    } else {
        message->clear();
    }
    // Every path that has an effect ends here, so the controls always show what was actually
    // stored.
    showSelectedEffect();
}

void FormEffect::sliderMoved(FieldRow& r, int position) {
    if (filling_) return;
    const std::optional<Effect> e = stored();
    if (!e) return;
    // The position becomes a value through the page, the same way showSelectedEffect turns values
    // into positions.
    const double value = ruvel::EffectSliderValue(*r.field, position, target_.page());
    const Effect changed = ruvel::WithEffectField(*e, *r.field, value);
    // Held down means dragging; a key press or a click on the groove moves the slider without
    // holding it.
    if (r.slider->isSliderDown()) {
        // Dragging: re-rendered live, recorded only when let go.
        sliderMoved_ = true;
        previewing_ = true;
        target_.previewEffect(target_.selectedEffect(), changed);
        // After the preview: a document that redisplays its effects then
        // shows the stored value in the box.
        r.box->setText(shown(value));
    } else {
        commit(changed);  // a key or a click beside the handle
    }
}

// Called once at the end of every press, whether or not the slider moved.
void FormEffect::sliderReleased(FieldRow& r) {
    // Pressed and let go without moving: the value stays as it was, even one
    // that lies between the slider's steps.
    const bool moved = sliderMoved_;
    sliderMoved_ = false;
    const std::optional<Effect> e = stored();
    if (!e) return;
    // An unchanged effect makes commit only redraw, which puts the slider back on the stored
    // value.
    if (!moved) {
        commit(*e);
        return;
    }
    // Uses the slider's final position, so the recorded value is the last one the drag previewed.
    commit(ruvel::WithEffectField(
        *e, *r.field, ruvel::EffectSliderValue(*r.field, r.slider->value(), target_.page())));
}

void FormEffect::boxEntered(FieldRow& r) {
    const std::optional<Effect> e = stored();
    if (!e) return;
    const std::optional<double> value =
        ruvel::EffectFieldFromText(*r.field, r.box->text().toStdString());
    // Text that does not parse or is out of range shows the allowed range and puts the stored
    // value back in the box.
    if (!value) {
        showRange(*r.field);
        r.box->setText(shown(r.field->get(*e)));
        return;
    }
    commit(ruvel::WithEffectField(*e, *r.field, *value));
}

void FormEffect::seedEntered() {
    const std::optional<Effect> e = stored();
    // If the core has no field named "seed", the entry is ignored.
    const EffectNumberField* seed = ruvel::FindEffectField("seed");
    if (!e || !seed) return;
    const std::optional<double> value =
        ruvel::EffectFieldFromText(*seed, seedBox->text().toStdString());
    if (!value) {
        showRange(*seed);
        seedBox->setText(QString::number(e->seed));
        return;
    }
    commit(ruvel::WithEffectField(*e, *seed, *value));
}

// Whole fields add the word for integers: a field from 0 to 100 reads "0 から 100 までの整数".
void FormEffect::showRange(const EffectNumberField& field) {
    const QString name = std::strcmp(field.name, "seed") == 0 ? tr("乱数の種") : captionOf(field);
    const QString range =
        field.whole ? tr("%1 から %2 までの整数").arg(shown(field.minimum), shown(field.maximum))
                    : tr("%1 から %2 まで").arg(shown(field.minimum), shown(field.maximum));
    message->setText(QString("%1: %2").arg(name, range));
}

// The three clips that need the picture only start a mode on the target and explain it; only None
// commits here.
void FormEffect::clipChosen(int which) {
    const std::optional<Effect> e = stored();
    if (!e || filling_) return;
    switch (static_cast<ruvel::EffectClip>(which)) {
        case ruvel::EffectClip::Rect:
            // The drag on the picture sets the rectangle and makes the step.
            target_.startClipRectangleDrag();
            message->setText(tr("切り抜く矩形を画像の上でドラッグしてください。"));
            return;
        case ruvel::EffectClip::Panel:
            // The click keeps the centre where it is; the panel's outline
            // found there becomes the clip.
            target_.startPanelPick();
            message->setText(tr("パネルの内側を画像の上でクリックしてください。"));
            return;
        case ruvel::EffectClip::Polygon:
            target_.startClipPolygon();
            message->setText(
                tr("多角形の角を画像の上でクリックしてください。Enter か最後の角をもう一度"
                   "クリックすると完了です。"));
            return;
        case ruvel::EffectClip::None: {
            Effect changed = *e;
            changed.clip = ruvel::EffectClip::None;
            commit(changed);
            return;
        }
    }
}

// --- presets

void FormEffect::showEvent(QShowEvent* event) {
    // The list is rebuilt each time the window is shown.
    refreshPresets();
    QWidget::showEvent(event);
}

// The chosen preset is kept across the rebuild by its name and whether it is built in.
void FormEffect::refreshPresets() {
    const PresetEntry* chosen = chosenPreset();
    const QString keep = chosen ? chosen->name : QString();
    const bool keepBuiltIn = chosen && chosen->builtIn;
    presets_ = ruvel::io::ChoosablePresets(library_.list());
    presetList->clear();
    int again = -1;
    for (int i = 0; i < presets_.size(); ++i) {
        const PresetEntry& p = presets_[i];
        QString text = p.name;
        if (p.builtIn) text = tr("%1（組み込み）").arg(text);
        if (p.damaged) text = tr("%1（破損: %2）").arg(text, p.error);
        auto* item = new QListWidgetItem(text, presetList);
        if (p.damaged) {
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(p.error);
        }
        // The first entry with the kept name is taken, then replaced by a later one of the same
        // kind. If the chosen user "A" was at 5 and a built-in "A" is at 2, again becomes 2, then
        // 5.
        if (p.name == keep && (again < 0 || p.builtIn == keepBuiltIn)) again = i;
    }
    // Row -1 clears the choice when the kept name is gone.
    presetList->setCurrentRow(again);
    updatePresetButtons();
}

// The pointer goes into presets_ and is good only until the next refreshPresets replaces that
// list.
const PresetEntry* FormEffect::chosenPreset() const {
    // The preset the list shows chosen: its current item, when selected (a
    // list may keep a current row with nothing highlighted).
    const QListWidgetItem* item = presetList ? presetList->currentItem() : nullptr;
    const int i = item != nullptr && item->isSelected() ? presetList->row(item) : -1;
    return i >= 0 && i < presets_.size() ? &presets_[i] : nullptr;
}

void FormEffect::updatePresetButtons() {
    // Returns until buildPresets has made the buttons.
    if (!applyPresetButton) return;
    const PresetEntry* p = chosenPreset();
    const bool haveEffect = stored().has_value();
    // Applying needs an effect and an undamaged preset; deleting needs a user preset; exporting
    // needs an undamaged one.
    applyPresetButton->setEnabled(haveEffect && p && !p->damaged);
    deletePresetButton->setEnabled(p && !p->builtIn);
    exportPresetButton->setEnabled(p && !p->damaged);
    savePresetButton->setEnabled(haveEffect);
    presetNameBox->setEnabled(haveEffect);
}

void FormEffect::applyPreset() {
    const PresetEntry* p = chosenPreset();
    const std::optional<Effect> e = stored();
    if (!p || !e) return;
    if (p->damaged) {
        message->setText(tr("プリセット「%1」は壊れています: %2").arg(p->name, p->error));
        return;
    }
    // ApplyEffectPreset builds the new effect from the stored one and the preset, and commit
    // records it.
    commit(ruvel::ApplyEffectPreset(*e, p->effect));
}

// Asks only when a user preset of that name exists; a built-in one of the same name does not
// prompt.
bool FormEffect::mayReplace(const QString& name) {
    const bool mine = std::any_of(presets_.begin(), presets_.end(), [&](const PresetEntry& p) {
        return !p.builtIn && p.name == name;
    });
    return !mine || dialogs_.askYesNo(
                        this, tr("プリセット「%1」はすでにあります。置き換えますか？").arg(name)) ==
                        Dialogs::Answer::Yes;
}

void FormEffect::savePreset() {
    const std::optional<Effect> e = stored();
    if (!e) return;
    // Surrounding spaces are dropped before the name is checked and used.
    const QString name = presetNameBox->text().trimmed();
    if (!ruvel::io::PresetLibrary::validName(name)) {
        message->setText(
            tr("プリセット名は 1 から 100 文字で、/ や \\ を含まず、. "
               "で始まらない名前にしてください。"));
        return;
    }
    if (!mayReplace(name)) return;
    QString error;
    if (!library_.save(name, ruvel::EffectAsPreset(*e), &error)) {
        dialogs_.showError(this, tr("プリセットを保存できませんでした。\n%1").arg(error));
        return;
    }
    message->clear();
    refreshPresets();
    // Selects the saved user preset, not a built-in one that may share its name.
    for (int i = 0; i < presets_.size(); ++i)
        if (!presets_[i].builtIn && presets_[i].name == name) presetList->setCurrentRow(i);
}

void FormEffect::deletePreset() {
    const PresetEntry* p = chosenPreset();
    if (!p || p->builtIn) return;
    // The name is copied because p points into presets_, which refreshPresets replaces.
    const QString name = p->name;
    if (dialogs_.askYesNo(this, tr("プリセット「%1」を削除しますか？").arg(name)) !=
        Dialogs::Answer::Yes)
        return;
    QString error;
    if (!library_.remove(name, &error))
        dialogs_.showError(this, tr("プリセットを削除できませんでした。\n%1").arg(error));
    // Rebuilt even after a failed remove, so the list shows what the library now holds.
    refreshPresets();
}

void FormEffect::importPreset() {
    const std::optional<QString> path = dialogs_.openEffectFile(this);
    if (!path) return;
    // completeBaseName drops only the last suffix: "speed.lines.json" gives "speed.lines".
    const QString name = QFileInfo(*path).completeBaseName();
    // Read first: a damaged file never costs the preset it would replace.
    QString error;
    if (!ruvel::io::ReadEffectFile(*path, &error)) {
        dialogs_.showError(this,
                           tr("プリセットを読み込めませんでした。\n%1").arg(*path + ": " + error));
        return;
    }
    // Checked against the file's base name; selection below uses the name importFile reports.
    if (!mayReplace(name)) return;
    QString imported;
    if (!library_.importFile(*path, &imported, &error)) {
        dialogs_.showError(this, tr("プリセットを読み込めませんでした。\n%1").arg(error));
        return;
    }
    refreshPresets();
    for (int i = 0; i < presets_.size(); ++i)
        if (!presets_[i].builtIn && presets_[i].name == imported) presetList->setCurrentRow(i);
}

void FormEffect::exportPreset() {
    const PresetEntry* p = chosenPreset();
    if (!p || p->damaged) return;
    const QString name = p->name;
    // The save dialog is offered the preset's name with ".json" added.
    const std::optional<QString> path = dialogs_.saveEffectFile(this, name + ".json");
    if (!path) return;
    QString error;
    if (!library_.exportTo(name, *path, &error))
        dialogs_.showError(this, tr("プリセットを書き出せませんでした。\n%1").arg(error));
}

#include "app/form_param.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "app/caption_room.h"
#include "app/editor_commands.h"
#include "app/knee_diagram.h"
#include "app/number_box.h"
#include "app/tool_controls.h"
#include "core/document.h"
#include "core/numeric.h"
#include "core/parameter_apply.h"

using ruvel::LineTextBox;

namespace {

// A line parameter slider with the core's range, steps and initial position.
QSlider* lineSlider(QWidget* parent, QRect geometry, const ruvel::SliderRange& r) {
    return newSlider(parent, geometry, r.minimum, r.maximum, r.smallStep, r.largeStep, r.tickEvery,
                     r.initial);
}

// A caption's box grows to its text where the font needs more room than the
// layout gives; its position stays.
template <typename Widget>
Widget* fitted(Widget* widget) {
    const QSize hint = widget->sizeHint();
    widget->resize(std::max(widget->width(), hint.width()),
                   std::max(widget->height(), hint.height()));
    return widget;
}

// Captions are marked with QT_TR_NOOP where they are written (in FormParam's
// members) and translated here, in the window's context.
QString caption(const char* source) {
    return QCoreApplication::translate("FormParam", source);
}

QLabel* newLabel(const char* source, QWidget* parent, QRect geometry) {
    auto* label = new QLabel(caption(source), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return fitted(label);
}

template <typename Button>
Button* newButton(const char* source, QWidget* parent, QRect geometry) {
    auto* button = new Button(caption(source), parent);
    button->setGeometry(geometry);
    return fitted(button);
}

// A captionless group; `framed` draws the group box's border.
QWidget* newGroup(QWidget* parent, QRect geometry, bool framed) {
    QWidget* group = framed ? new QGroupBox(parent) : new QWidget(parent);
    group->setGeometry(geometry);
    return group;
}

bool isAngle(LineTextBox box) {
    return box == LineTextBox::Angle || box == LineTextBox::AngleRnd;
}

bool isKnee(LineTextBox box) {
    return box == LineTextBox::KneePos || box == LineTextBox::KneeRate;
}

}  // namespace

FormParam::FormParam(EditorCommands& editor, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor) {
    setWindowTitle(tr("ruvel パラメータ"));
    // The client area's top-left corner and size; the frame goes around it.
    setGeometry(twips(1365, 1410, 5010, 4080));
    setFixedSize(5010 / kTwipsPerPixel, 4080 / kTwipsPerPixel);
    // The layout's caption boxes are sized for a proportional 9-point
    // gothic (12 pixels), with a narrow gap between a box and its caption.
    QFont font("IPAPGothic");
    font.setPixelSize(12);
    setFont(font);
    setStyleSheet("QRadioButton, QCheckBox { spacing: 3px; }");

    // Labels first in each container, so the controls they overlap draw
    // over them.
    buildWidthGroups();
    ChkBorder = newButton<QCheckBox>(QT_TR_NOOP("枠描画"), this, twips(3720, 120, 975, 180));
    buildOffset();
    buildOptionGroups();
    buildKnee();
    ChkPanelClip =
        newButton<QCheckBox>(QT_TR_NOOP("線をパネルで切る"), this, twips(1560, 3060, 1620, 255));

    pairs_ = {{{LineTextBox::Angle, SliderAngle, TextAngle},
               {LineTextBox::AngleRnd, SliderAngleRnd, TextAngleRnd},
               {LineTextBox::Haba, SliderHaba, TextHaba},
               {LineTextBox::HabaRnd, SliderHabaRnd, TextHabaRnd},
               {LineTextBox::Offset, SliderOffset, TextOffset},
               {LineTextBox::KneePos, SliderKneePos, TextKneePos},
               {LineTextBox::KneeRate, SliderKneeRate, TextKneeRate}}};

    // The controls' initial state matches the members before any handler is
    // connected: the angle group in front, the knee controls off.
    Frame[0]->raise();
    Frame[1]->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{SliderKneePos, SliderKneeRate, TextKneePos,
                                                      TextKneeRate, LabelKneePos, LabelKneeRate})
        w->setEnabled(false);
    connectHandlers();
    MakeRoomForCaptions(*this);
}

void FormParam::buildWidthGroups() {
    QWidget* widthMode = newGroup(this, twips(0, -120, 2655, 495), false);
    OptHaba[0] =
        newButton<QRadioButton>(QT_TR_NOOP("角度指定"), widthMode, twips(240, 120, 1335, 375));
    OptHaba[1] =
        newButton<QRadioButton>(QT_TR_NOOP("画素指定"), widthMode, twips(1440, 120, 1095, 375));
    OptHaba[0]->setChecked(true);

    struct Row {
        const char* caption;
        const char* unit;
        int unitHeight;
    };
    // Frame(0): the apex angle and its spread; Frame(1): the width in pixels.
    const Row rows[2][2] = {{{QT_TR_NOOP("角度"), QT_TR_NOOP("度"), 255},
                             {QT_TR_NOOP("揺らぎ"), QT_TR_NOOP("度"), 375}},
                            {{QT_TR_NOOP("幅"), QT_TR_NOOP("画素"), 255},
                             {QT_TR_NOOP("揺らぎ"), QT_TR_NOOP("画素"), 375}}};
    std::array<std::array<QSlider**, 2>, 2> sliders = {
        {{&SliderAngle, &SliderAngleRnd}, {&SliderHaba, &SliderHabaRnd}}};
    std::array<std::array<QLineEdit**, 2>, 2> texts = {
        {{&TextAngle, &TextAngleRnd}, {&TextHaba, &TextHabaRnd}}};
    // Slider ranges and initial positions, [frame][row].
    const ruvel::SliderRange* const ranges[2][2] = {{&ruvel::kAngleSlider, &ruvel::kAngleRndSlider},
                                                    {&ruvel::kHabaSlider, &ruvel::kHabaRndSlider}};
    for (int f = 0; f < 2; ++f) {
        Frame[f] = newGroup(this, twips(120, 360, 4335, 975), false);
        for (int row = 0; row < 2; ++row) {
            const int top = 240 + 360 * row;
            newLabel(rows[f][row].caption, Frame[f], twips(0, top, row == 0 ? 495 : 615, 255));
            newLabel(rows[f][row].unit, Frame[f], twips(3960, top, 375, rows[f][row].unitHeight));
            *sliders[f][row] = lineSlider(Frame[f], twips(480, top, 2655, 255), *ranges[f][row]);
            *texts[f][row] = newTextBox(Frame[f], twips(3120, top, 735, 270));
        }
    }
}

void FormParam::buildOffset() {
    LabelOffset = newLabel(QT_TR_NOOP("オフセット"), this, twips(120, 1560, 855, 255));
    newLabel(QT_TR_NOOP("画素"), this, twips(4080, 1560, 495, 375));
    SliderOffset = lineSlider(this, twips(840, 1560, 2415, 255), ruvel::kOffsetSlider);
    TextOffset = newTextBox(this, twips(3240, 1560, 735, 270));
}

void FormParam::buildOptionGroups() {
    QWidget* lineKind = newGroup(this, twips(0, 1920, 1815, 1095), true);
    OptConcent[0] =
        newButton<QRadioButton>(QT_TR_NOOP("集中線"), lineKind, twips(120, 240, 855, 255));
    OptConcent[1] =
        newButton<QRadioButton>(QT_TR_NOOP("平行線"), lineKind, twips(120, 480, 855, 255));
    ChkCircleAuto = newButton<QCheckBox>(QT_TR_NOOP("自動"), lineKind, twips(960, 240, 735, 255));
    ChkDelete = newButton<QCheckBox>(QT_TR_NOOP("削除"), lineKind, twips(120, 720, 975, 255));
    OptConcent[0]->setChecked(true);
    ChkEffect = newButton<QCheckBox>(QT_TR_NOOP("エフェクト"), this, twips(120, 3060, 1335, 255));

    QWidget* shape = newGroup(this, twips(1920, 1920, 1215, 1095), true);
    OptDrawMode[0] =
        newButton<QRadioButton>(QT_TR_NOOP("くさび型"), shape, twips(120, 240, 975, 255));
    OptDrawMode[1] = newButton<QRadioButton>(QT_TR_NOOP("菱形"), shape, twips(120, 720, 855, 255));
    OptDrawMode[0]->setChecked(true);

    QWidget* point = newGroup(this, twips(3240, 1920, 1695, 1335), true);
    const char* const captions[] = {QT_TR_NOOP("始点のみ指定"), QT_TR_NOOP("始点と終点"),
                                    QT_TR_NOOP("終点と始点"), QT_TR_NOOP("自動利用")};
    for (int i = 0; i < 4; ++i)
        OptPoint[i] = newButton<QRadioButton>(captions[i], point,
                                              twips(120, 240 + 240 * i, i < 2 ? 1455 : 1335, 255));
    OptPoint[0]->setChecked(true);
}

void FormParam::buildKnee() {
    LabelKneePos = newLabel(QT_TR_NOOP("位置"), this, twips(1560, 3360, 495, 255));
    LabelKneeRate = newLabel(QT_TR_NOOP("太さ"), this, twips(1560, 3720, 375, 255));
    newLabel("%", this, twips(4440, 3360, 135, 255));
    newLabel("%", this, twips(4440, 3720, 135, 255));
    ChkKnee = newButton<QCheckBox>(QT_TR_NOOP("形状"), this, twips(240, 3480, 495, 375));
    // Its caption ends before the diagram's base.
    ChkKnee->setStyleSheet("QCheckBox { spacing: 1px; }");
    ChkKnee->resize(std::min(ChkKnee->width(), (840 - 240) / kTwipsPerPixel), ChkKnee->height());
    SliderKneePos = lineSlider(this, twips(1920, 3360, 2055, 255), ruvel::kKneeSlider);
    TextKneePos = newTextBox(this, twips(3960, 3360, 375, 270));
    SliderKneeRate = lineSlider(this, twips(1920, 3720, 2055, 255), ruvel::kKneeSlider);
    TextKneeRate = newTextBox(this, twips(3960, 3720, 375, 270));
    // The diagram's area: from the base (x 840) to the tip (x 1440), the
    // base's height (y 3360 to 3960), one pixel more for the far ends.
    kneeDiagram = new KneeDiagram(this);
    kneeDiagram->setGeometry(twips(840, 3360, 615, 615));
}

QLineEdit* FormParam::newTextBox(QWidget* parent, QRect geometry) {
    auto* text = new QLineEdit(parent);
    text->setGeometry(geometry);
    return text;
}

void FormParam::connectHandlers() {
    for (const Pair& pair : pairs_) {
        connect(pair.slider, &QSlider::valueChanged, this, [this, pair] { Slider_Change(pair); });
        // "." in the two angle boxes, "-" in the offset box.
        const QString extra = isAngle(pair.box)                 ? QString(".")
                              : pair.box == LineTextBox::Offset ? QString("-")
                                                                : QString();
        new NumberBoxFilter(pair.text, extra, [this, pair] { commitText(pair); });
    }

    // An option runs its handler when it becomes selected (by a click or from
    // code); a check box whenever its value changes. Selecting an option that
    // is already selected runs nothing.
    const auto onSelected = [this](QRadioButton* option, auto handler) {
        connect(option, &QRadioButton::toggled, this, [handler](bool on) {
            if (on) handler();
        });
    };
    for (int16_t i = 0; i < 2; ++i) {
        onSelected(OptHaba[i], [this, i] { HabaModeChange(i); });
        onSelected(OptDrawMode[i], [this, i] { OptDrawMode_Click(i); });
        onSelected(OptConcent[i], [this, i] { OptConcent_Click(i); });
    }
    for (int i = 0; i < 4; ++i) onSelected(OptPoint[i], [this, i] { OptPoint_Click(i); });
    connect(ChkDelete, &QCheckBox::toggled, this, &FormParam::ChkDelete_Click);
    connect(ChkEffect, &QCheckBox::toggled, this, &FormParam::ChkEffect_Click);
    connect(ChkCircleAuto, &QCheckBox::toggled, this, &FormParam::ChkCircleAuto_Click);
    connect(ChkKnee, &QCheckBox::toggled, this, &FormParam::ChkKnee_Click);
    connect(ChkPanelClip, &QCheckBox::toggled, this, &FormParam::ChkPanelClip_Click);
}

void FormParam::ChkPanelClip_Click() {
    editor_.document().setStrokeClipOn(ChkPanelClip->isChecked());
}

void FormParam::showStrokeClip() {
    const QSignalBlocker quiet(ChkPanelClip);
    ChkPanelClip->setChecked(editor_.document().strokeClip().on);
}

int FormParam::borderValue() const {
    return ChkBorder->isChecked() ? 1 : 0;
}

void FormParam::setBorderValue(int value) {
    ChkBorder->setChecked(value != 0);
}

// Showing the window activates it; the offscreen platform may not send the
// activation of a tool window, so a showing runs the same check.
bool FormParam::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(event);
}

void FormParam::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
}

// An empty offset box (it starts empty, and the offset slider's handler fills
// it) brings every member and text box to its slider's value.
void FormParam::Form_Activate() {
    if (!TextOffset->text().isEmpty()) return;
    for (const Pair& pair : pairs_) Slider_Change(pair);
    const QLineF& base = kneeDiagram->lines().LineBase;
    kneeDiagram->setTipY((base.y1() + base.y2()) / 2);
    ChkKnee_Click();
}

void FormParam::Slider_Change(const Pair& pair) {
    if (settingFromText == -1) return;
    const int value = pair.slider->value();
    setMember(pair.box, isAngle(pair.box) ? value / 10.0 : value);
    pair.text->setText(memberText(pair.box));
    if (isKnee(pair.box)) UpdateKneeDiagram();
}

// Angles are stored as float32, the others as int16 (a slider's value or a
// committed text's value always fits).
void FormParam::setMember(LineTextBox box, double value) {
    switch (box) {
        case LineTextBox::Angle:
            params_.angle = ruvel::CSng(value);
            break;
        case LineTextBox::AngleRnd:
            params_.anglernd = ruvel::CSng(value);
            break;
        case LineTextBox::Haba:
            params_.haba = static_cast<int16_t>(value);
            break;
        case LineTextBox::HabaRnd:
            params_.habarnd = static_cast<int16_t>(value);
            break;
        case LineTextBox::Offset:
            params_.offset = static_cast<int16_t>(value);
            break;
        case LineTextBox::KneePos:
            params_.kneePos = static_cast<int16_t>(value);
            break;
        case LineTextBox::KneeRate:
            params_.kneeRate = static_cast<int16_t>(value);
            break;
    }
}

QString FormParam::memberText(LineTextBox box) const {
    switch (box) {
        case LineTextBox::Angle:
            return QString::fromStdString(ruvel::FormatSingle(params_.angle));
        case LineTextBox::AngleRnd:
            return QString::fromStdString(ruvel::FormatSingle(params_.anglernd));
        case LineTextBox::Haba:
            return QString::number(params_.haba);
        case LineTextBox::HabaRnd:
            return QString::number(params_.habarnd);
        case LineTextBox::Offset:
            return QString::number(params_.offset);
        case LineTextBox::KneePos:
            return QString::number(params_.kneePos);
        case LineTextBox::KneeRate:
            return QString::number(params_.kneeRate);
    }
    return QString();
}

// The member takes the typed value (after its correction) and the slider
// moves as far as it can without its handler touching the member or the
// text, which stays as typed. Text that cannot be committed changes nothing.
void FormParam::commitText(const Pair& pair) {
    const std::optional<ruvel::TextCommit> commit = ruvel::CommitLineText(
        pair.box, pair.text->text().toStdString(), pair.slider->minimum(), pair.slider->maximum());
    if (!commit) return;
    setMember(pair.box, commit->member);
    settingFromText = -1;
    pair.slider->setValue(commit->slider);
    settingFromText = 0;
    if (isKnee(pair.box)) UpdateKneeDiagram();
}

void FormParam::HabaModeChange(int16_t Index) {
    if (Index != 0 && Index != 1) return;
    Frame[1 - Index]->hide();
    Frame[Index]->show();
    params_.modeWidth = Index == 0 ? 0 : -1;
}

void FormParam::OptDrawMode_Click(int index) {
    params_.shapeWedge = static_cast<int16_t>(index);
}

void FormParam::OptConcent_Click(int16_t Index) {
    if (Index != 0 && Index != 1) return;
    ChkDelete->setChecked(false);  // runs the eraser handler if it was ticked
    params_.setLineKind(Index == 0 ? ruvel::LineKind::Concentration : ruvel::LineKind::Parallel);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelOffset, SliderOffset, TextOffset})
        w->setEnabled(Index == 0);
    if (Index == 0) {
        editor_.CmdModeConcent_Click();
        ChkCircleAuto->setEnabled(editor_.hasPicture());
    } else {
        editor_.CmdModeLine_Click();
        ChkCircleAuto->setEnabled(false);  // stays ticked: the automatic mode is kept
    }
}

void FormParam::ChkEffect_Click() {
    if (ChkEffect->isChecked()) ChkDelete->setChecked(false);  // runs the eraser handler
    editor_.setEffectMode(ChkEffect->isChecked());
}

void FormParam::ChkDelete_Click() {
    if (ChkDelete->isChecked() && ChkEffect->isChecked()) ChkEffect->setChecked(false);
    if (ChkDelete->isChecked()) {
        savedConcentMode = params_.concentMode;
        params_.setLineKind(ruvel::LineKind::Eraser);
        editor_.DeleteMode(-1);
    } else {
        params_.concentMode = savedConcentMode;
        editor_.DeleteMode(0);
    }
}

void FormParam::ChkCircleAuto_Click() {
    if (ChkCircleAuto->isChecked())
        editor_.CmdAutoMode_Click();
    else
        editor_.CmdManualMode_Click();
}

void FormParam::OptPoint_Click(int index) {
    // The three flags move together; only four combinations exist.
    params_.withEndPoint = (index == 1 || index == 2) ? -1 : 0;
    params_.reverseDraw = index == 2 ? -1 : 0;
    params_.useAutoStartEnd = index == 3 ? -1 : 0;
    editor_.CmdRedraw_Click();  // the view shows the marks only with index 3
}

void FormParam::ChkKnee_Click() {
    UpdateKneeDiagram();
    params_.kneeMode = ChkKnee->isChecked() ? -1 : 0;
    for (QWidget* w : std::initializer_list<QWidget*>{SliderKneePos, SliderKneeRate, TextKneePos,
                                                      TextKneeRate, LabelKneePos, LabelKneeRate})
        w->setEnabled(params_.kneeMode == -1);
}

// An unticked knee box shows the plain wedge whatever the knee sliders say.
void FormParam::UpdateKneeDiagram() {
    const bool ticked = ChkKnee->isChecked();
    const double p = ticked ? SliderKneePos->value() / 100.0 : 0.5;
    const double r = ticked ? SliderKneeRate->value() / 100.0 : 0.5;
    kneeDiagram->placeKnee(p, r);
}

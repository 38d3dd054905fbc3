/*
 * Builds the automatic drawing window at fixed twip positions and keeps its four sliders, their
 * number boxes and the three paint-mode options in step with params_. A slider move, by the user
 * or from code, goes through SliderAuto_Change: ruvel::AutoSliderChanged updates params_ and
 * returns the box's text. Enter in a box goes through TextAuto_Commit, which moves the slider
 * while settingFromText is -1 so the typed text stays. The first activation or show fills the
 * still-empty boxes. The four buttons pass the editor's document to core calls, or call the
 * editor's own delete command.
 */
#include "app/form_auto.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "app/caption_room.h"
#include "app/editor_commands.h"
#include "app/number_box.h"
#include "app/tool_controls.h"
#include "core/auto_draw.h"
#include "core/param_values.h"

namespace {

// A push button whose caption wraps onto further lines when it is wider than
// the button; the caption itself stays the button's text.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Draws the button's frame with its text cleared, then draws the caption word-wrapped and
    // centred in the contents rectangle. Without the clear, drawControl would also paint the
    // caption on one line underneath.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                             text(), QPalette::ButtonText);
    }
};

}  // namespace

FormAuto::FormAuto(EditorCommands& editor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), editor_(editor) {
    setWindowTitle(tr("ruvel自動描画パラメータ"));
    // Twips become pixels by integer division; the height may grow again at the end of the
    // constructor.
    resize(4875 / kTwipsPerPixel, 3330 / kTwipsPerPixel);

    // Rows of label, slider, box and unit, 360 twips apart.
    const char* const names[] = {QT_TR_NOOP("間隔"), QT_TR_NOOP("間隔揺らぎ"),
                                 QT_TR_NOOP("始点揺らぎ"), QT_TR_NOOP("終点揺らぎ")};
    // Label widths in twips, one for each entry of names and in the same order.
    const int nameWidths[] = {615, 1095, 975, 855};
    const char* const units[] = {QT_TR_NOOP("度"), QT_TR_NOOP("度"), QT_TR_NOOP("画素"),
                                 QT_TR_NOOP("画素")};
    const int unitWidths[] = {255, 255, 375, 375};
    // Proportional kana, so "終点揺らぎ" fits its 57 pixels whole.
    const QFont captionFont("IPAPGothic", 9);
    for (int i = 0; i < 4; ++i) {
        const int top = 120 + 360 * i;
        Label[i] = new QLabel(tr(names[i]), this);
        Label[i]->setGeometry(twips(120, top, nameWidths[i], 255));
        Label[i]->setFont(captionFont);

        // The range for row i comes from kAutoSliders at the same index, so the table's order must
        // match the rows' order.
        const ruvel::AutoSliderRange& range = ruvel::kAutoSliders[static_cast<size_t>(i)];
        SliderAuto[i] = newSlider(this, twips(1080, top, 2535, 255), range.minimum, range.maximum,
                                  range.smallStep, range.largeStep, range.tickEvery, range.initial);

        QLineEdit* box = new QLineEdit(this);
        box->setGeometry(twips(3600, top, 735, 270));
        // The two degree boxes get "." and the two pixel boxes an empty string; the box's commit
        // calls TextAuto_Commit with this row's index.
        new NumberBoxFilter(box, i < 2 ? "." : "", [this, i] { TextAuto_Commit(i); });
        TextAuto[i] = box;

        Label[4 + i] = new QLabel(tr(units[i]), this);
        Label[4 + i]->setGeometry(twips(4440, top, unitWidths[i], 255));
        Label[4 + i]->setFont(captionFont);
    }
    // Connected only now: the boxes stay empty until the first activation.
    for (int i = 0; i < 4; ++i)
        connect(SliderAuto[i], &QSlider::valueChanged, this, [this, i] { SliderAuto_Change(i); });

    FrameDrawMode = new QGroupBox(this);
    FrameDrawMode->setGeometry(twips(120, 1440, 3735, 615));
    // Only this option is a child of the frame. The other two are children of the window, placed
    // in window coordinates so that they line up with it: frame top 1440 plus 240 inside gives
    // 1680.
    OptDrawMode[0] = new QRadioButton(tr("始点描画"), FrameDrawMode);
    OptDrawMode[0]->setGeometry(twips(120, 240, 1095, 255));
    OptDrawMode[1] = new QRadioButton(tr("終点描画"), this);
    OptDrawMode[1]->setGeometry(twips(1560, 1680, 1095, 255));
    OptDrawMode[2] = new QRadioButton(tr("消しごむ"), this);
    OptDrawMode[2]->setGeometry(twips(2640, 1680, 1095, 255));
    // Checked before the toggled connections exist, so this does not go through OptDrawMode_Click.
    OptDrawMode[0]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = OptDrawMode[i];
        option->setAutoExclusive(false);  // the click handling excludes the others
        // Selecting from code acts as a click; a click on the selected
        // option keeps it selected.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            // Only a switch to on acts. The unchecks made by OptDrawMode_Click arrive here as
            // false and are ignored, so they cause no loop.
            if (on) OptDrawMode_Click(i);
        });
        connect(option, &QRadioButton::clicked, this, [option](bool on) {
            // With auto-exclusivity off, a click on the checked option unchecks it; checking it
            // again emits toggled(true), which only sets the same mode again.
            if (!on) option->setChecked(true);
        });
    }

    CmdAutoDraw = new QPushButton(tr("集中線描画"), this);
    CmdAutoDraw->setGeometry(twips(120, 2160, 1095, 375));
    CmdAutoDeleteAll = new QPushButton(tr("集中線全削除"), this);
    CmdAutoDeleteAll->setGeometry(twips(1320, 2160, 1455, 375));
    CmdClearStartEnd = new QPushButton(tr("始点終点全消去"), this);
    CmdClearStartEnd->setGeometry(twips(3360, 2160, 1455, 375));
    CmdConvStartEnd = new WrappingButton(tr("グレースケール始点終点変換"), this);
    CmdConvStartEnd->setGeometry(twips(1320, 2640, 1455, 615));
    connect(CmdAutoDraw, &QPushButton::clicked, this,
            [this] { ruvel::AutoDraw(editor_.document()); });
    // Delete-all uses the editor's own command, not a core call on the document.
    connect(CmdAutoDeleteAll, &QPushButton::clicked, this, [this] { editor_.CmdBackAll_Click(); });
    connect(CmdClearStartEnd, &QPushButton::clicked, this,
            [this] { ruvel::ClearStartEnd(editor_.document()); });
    connect(CmdConvStartEnd, &QPushButton::clicked, this,
            [this] { ruvel::ConvStartEnd(editor_.document()); });

    // Fixed pitch, so the full-width spaces line the three percentages up.
    QFont fixed("IPAGothic", 9);
    // Both hints ask for a fixed-pitch face in case the named font is missing.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    Label1 = new QLabel(tr("中心点　30%(190未満)"), this);
    Label1->setGeometry(twips(2880, 2640, 1935, 255));
    Label2 = new QLabel(tr("始点　　20%(216未満)"), this);
    Label2->setGeometry(twips(2880, 2880, 1815, 375));
    Label3 = new QLabel(tr("終点　　10%(242未満)"), this);
    Label3->setGeometry(twips(2880, 3120, 1815, 375));
    for (QLabel* label : {Label1, Label2, Label3}) {
        label->setFont(fixed);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    MakeRoomForCaptions(*this);
    // The last label reaches below the given client height (to 3495 twips):
    // the window grows to show every control whole.
    resize(width(), std::max(height(), childrenRect().bottom() + 1));
}

void FormAuto::GetAnglePoint(int16_t orgx, int16_t orgy, float angle, int16_t length, int16_t& ox,
                             int16_t& oy) const {
    // Forwards to the core function of the same name, which does the rounding.
    ruvel::GetAnglePoint(orgx, orgy, angle, length, ox, oy);
}

void FormAuto::AutoModeEnable(int16_t m) {
    // Any nonzero value enables, so both -1 and 1 turn the controls on.
    const bool on = m != 0;
    for (QSlider* slider : SliderAuto) slider->setEnabled(on);
    for (QLineEdit* box : TextAuto) box->setEnabled(on);
    for (QLabel* label : Label) label->setEnabled(on);
    FrameDrawMode->setEnabled(on);
    for (QRadioButton* option : OptDrawMode) option->setEnabled(on);
}

void FormAuto::SliderAuto_Change(int index) {
    // TextAuto_Commit sets -1 while it moves the slider, so the box is not overwritten with the
    // text of the slider's position.
    if (settingFromText == -1) return;
    const std::string text =
        ruvel::AutoSliderChanged(params_, index, SliderAuto[static_cast<size_t>(index)]->value());
    TextAuto[static_cast<size_t>(index)]->setText(QString::fromStdString(text));
}

// Runs on every activation and every show, but does its work only once.
void FormAuto::Form_Activate() {
    // The box is empty only until its slider's handling first filled it.
    if (!TextAuto[0]->text().isEmpty()) return;
    // Fills params_ and each box from the sliders' current positions.
    for (int i = 0; i < 4; ++i) SliderAuto_Change(i);
}

void FormAuto::TextAuto_Commit(int index) {
    const std::optional<int32_t> position = ruvel::AutoTextCommitted(
        params_, index, TextAuto[static_cast<size_t>(index)]->text().toStdString());
    if (!position) return;  // not a number: the members stay as they were
    // The box keeps its text as typed; the slider only follows.
    settingFromText = -1;
    SliderAuto[static_cast<size_t>(index)]->setValue(*position);
    settingFromText = 0;
}

void FormAuto::OptDrawMode_Click(int index) {
    // Each uncheck emits toggled(false), which the handler ignores.
    for (int i = 0; i < 3; ++i)
        if (i != index) OptDrawMode[static_cast<size_t>(i)]->setChecked(false);
    // The option's index is stored as the mode itself: 0 start marks, 1 end marks, 2 erase.
    params_.autoDrawMode = static_cast<int16_t>(index);
}

bool FormAuto::event(QEvent* event) {
    // Show is included because a shown window is not always activated.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) Form_Activate();
    return QWidget::event(event);
}

/*
 * Builds the line parameter tool window: a frame checkbox, an automatic circle checkbox and four
 * radio buttons choosing the stroke's point mode. The radio group drives OptPoint_Click, which
 * rewrites three flags of the owned line parameters and asks the editor to redraw.
 */
#include "tools/form_param.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "tools/editor_commands.h"

namespace {

// Control geometry is given in twips; 15 twips make one pixel.
QRect twips(int left, int top, int width, int height) {
    // Integer division truncates, so 975 + 300 = 1275 twips becomes 85 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace

FormParam::FormParam(EditorCommands& editor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint), editor_(editor) {
    setWindowTitle("ruvel パラメータ");
    setFixedSize(5010 / 15, 4080 / 15);

    ChkBorder = new QCheckBox("枠描画", this);
    ChkBorder->setGeometry(twips(3720, 120, 975 + 300, 255));

    auto* lineKind = new QGroupBox(this);
    lineKind->setGeometry(twips(0, 1920, 1815, 1095));
    ChkCircleAuto = new QCheckBox("自動", lineKind);
    ChkCircleAuto->setGeometry(twips(960, 240, 735 + 150, 255));

    auto* pointGroup = new QGroupBox(this);
    pointGroup->setGeometry(twips(3240, 1920, 1695, 1335));
    const char* const captions[] = {"始点のみ指定", "始点と終点", "終点と始点", "自動利用"};
    auto* buttons = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        OptPoint[i] = new QRadioButton(QString::fromUtf8(captions[i]), pointGroup);
        OptPoint[i]->setGeometry(twips(120, 240 + 240 * i, 1455, 255));
        // The button's position in the loop is its group id, which OptPoint_Click receives as its
        // index.
        buttons->addButton(OptPoint[i], i);
    }
    // This runs before the signals are connected, so OptPoint_Click is not called and the flags
    // keep their initialLineParams values.
    OptPoint[0]->setChecked(true);
    connect(buttons, &QButtonGroup::idClicked, this, &FormParam::OptPoint_Click);
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) OptPoint_Click(id);  // selecting from code acts as a click
    });
}

int FormParam::borderValue() const {
    return ChkBorder->isChecked() ? 1 : 0;
}

void FormParam::setBorderValue(int value) {
    ChkBorder->setChecked(value != 0);
}

void FormParam::OptPoint_Click(int index) {
    // The three flags move together; only four combinations exist.
    params_.withEndPoint = (index == 1 || index == 2) ? -1 : 0;
    params_.reverseDraw = index == 2 ? -1 : 0;
    params_.useAutoStartEnd = index == 3 ? -1 : 0;
    editor_.CmdRedraw_Click();  // the view shows the marks only with index 3
}

// Parameters coming back with a document: the controls are moved (their
// handlers run as for any change from code), then the members take the kept
// values exactly, since a typed value may lie beyond its slider's range.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "app/form_auto.h"
#include "app/form_param.h"
#include "core/param_values.h"

namespace {

void moveSlider(QSlider* slider, double value) {
    if (!std::isfinite(value)) return;
    const double clamped = std::clamp(value, static_cast<double>(slider->minimum()),
                                      static_cast<double>(slider->maximum()));
    slider->setValue(static_cast<int>(std::nearbyint(clamped)));
}

}  // namespace

void FormParam::restoreParams(const ruvel::LineParams& p, int16_t eraserReturn, int border) {
    ChkDelete->setChecked(false);
    OptHaba[p.modeWidth == 0 ? 0 : 1]->setChecked(true);
    // The eraser returns to the kind the document remembers (0 or 1, as stored).
    const ruvel::LineKind chosen = p.lineKind();
    const bool parallel =
        (chosen == ruvel::LineKind::Eraser ? static_cast<ruvel::LineKind>(eraserReturn) : chosen) ==
        ruvel::LineKind::Parallel;
    OptConcent[parallel ? 1 : 0]->setChecked(true);
    OptConcent_Click(parallel ? 1 : 0);
    OptDrawMode[p.shapeWedge == 1 ? 1 : 0]->setChecked(true);
    const int point = p.useAutoStartEnd != 0 ? 3
                      : p.reverseDraw != 0   ? 2
                      : p.withEndPoint != 0  ? 1
                                             : 0;
    OptPoint[static_cast<std::size_t>(point)]->setChecked(true);
    ChkKnee->setChecked(p.kneeMode == -1);
    setBorderValue(border);

    moveSlider(SliderAngle, p.angle * 10.0);
    moveSlider(SliderAngleRnd, p.anglernd * 10.0);
    moveSlider(SliderHaba, p.haba);
    moveSlider(SliderHabaRnd, p.habarnd);
    moveSlider(SliderOffset, p.offset);
    moveSlider(SliderKneePos, p.kneePos);
    moveSlider(SliderKneeRate, p.kneeRate);

    params_ = p;
    params_.setLineKind(parallel ? ruvel::LineKind::Parallel : ruvel::LineKind::Concentration);
    for (const Pair& pair : pairs_) pair.text->setText(memberText(pair.box));
    UpdateKneeDiagram();
    if (chosen == ruvel::LineKind::Eraser)
        ChkDelete->setChecked(true);  // eraser on, remembering the kind
    savedConcentMode = eraserReturn;
    params_.setLineKind(chosen);
}

void FormAuto::restoreParams(const ruvel::AutoParams& p) {
    moveSlider(SliderAuto[0], p.autoAngle * 10.0);
    moveSlider(SliderAuto[1], p.autoAngleRnd * 10.0);
    moveSlider(SliderAuto[2], p.autoStartRnd);
    moveSlider(SliderAuto[3], p.autoEndRnd);
    OptDrawMode[static_cast<std::size_t>(std::clamp<int>(p.autoDrawMode, 0, 2))]->setChecked(true);
    params_ = p;
    TextAuto[0]->setText(QString::fromStdString(ruvel::FormatSingle(p.autoAngle)));
    TextAuto[1]->setText(QString::fromStdString(ruvel::FormatSingle(p.autoAngleRnd)));
    TextAuto[2]->setText(QString::number(p.autoStartRnd));
    TextAuto[3]->setText(QString::number(p.autoEndRnd));
}

// The parameter file: written on request from the File menu, read once while
// the main window loads. Both directions go through the tool windows'
// controls, whose handlers keep the members in step.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <optional>

#include "app/dialogs.h"
#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "core/durable_file.h"
#include "core/numeric.h"
#include "core/parameter_file.h"

namespace {

using Reader = ruvel::ParameterFileReader;

// Moves a slider when the value lies in its range; other values are skipped.
void setSlider(QSlider* slider, std::optional<int32_t> value) {
    if (value && *value >= slider->minimum() && *value <= slider->maximum())
        slider->setValue(*value);
}

}  // namespace

QString FormMain::DefaultParameterFile() {
    // Beside the program for a portable install (the folder already holds
    // one, or can), else in the user's configuration folder.
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(dir).filePath("ruvel.cfg");
    if (QFileInfo::exists(beside) || QFileInfo(dir).isWritable()) return beside;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).filePath("ruvel.cfg");
}

void FormMain::CmdSaveParam_Click() {
    if (parameterFile_.isEmpty()) return;
    const FormParam& fp = *formParam_;
    const ruvel::LineParams& p = fp.params();
    ruvel::ParameterSet set;
    set.widthInPixels = p.modeWidth != 0 ? 1 : 0;
    set.angle = p.angle;
    set.anglernd = p.anglernd;
    set.haba = p.haba;
    set.habarnd = p.habarnd;
    set.border = static_cast<int16_t>(fp.borderValue());
    set.diamond = fp.OptDrawMode[1]->isChecked();
    set.offset = p.offset;
    set.pointOption = 3;
    for (int i = 2; i >= 0; --i)
        if (fp.OptPoint[i]->isChecked()) set.pointOption = static_cast<int16_t>(i);
    set.knee = fp.ChkKnee->isChecked() ? 1 : 0;
    set.kneePos = fp.SliderKneePos->value();
    set.kneeRate = fp.SliderKneeRate->value();
    for (int i = 0; i < 4; ++i) set.autoSliders[i] = formAuto_->SliderAuto[i]->value();

    const std::string text = ruvel::FormatParameterFile(set);
    QDir().mkpath(QFileInfo(parameterFile_).absolutePath());
    if (!ruvel::WriteFileDurably(QFile::encodeName(parameterFile_).toStdString(), text)) {
        dialogs_.showError(this, tr("パラメータを保存できませんでした。\n%1").arg(parameterFile_));
        return;
    }
    showTransientMessage(tr("パラメータを保存しました: %1").arg(parameterFile_));
}

void FormMain::LoadParameters() {
    if (parameterFile_.isEmpty()) return;
    // No file, or something other than a small regular file in its place (a
    // pipe, a device, a huge file): the initial parameters.
    const std::optional<std::string> text = ruvel::ReadSmallRegularFile(
        QFile::encodeName(parameterFile_).toStdString(), ruvel::kParameterFileLimit);
    if (!text) return;
    Reader reader(*text);
    FormParam& fp = *formParam_;
    std::optional<std::string> f;

    // Each value is applied before the next is read; the file may end early.
    if (!(f = reader.next())) return;
    if (Reader::asInt16(*f) == 1) fp.OptHaba[1]->setChecked(true);
    if (!(f = reader.next())) return;
    setSlider(fp.SliderAngle, Reader::asTenths(*f));
    if (!(f = reader.next())) return;
    setSlider(fp.SliderAngleRnd, Reader::asTenths(*f));
    if (!(f = reader.next())) return;
    setSlider(fp.SliderHaba, Reader::asInt16(*f));
    if (!(f = reader.next())) return;
    setSlider(fp.SliderHabaRnd, Reader::asInt16(*f));
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f))
        fp.setBorderValue(*v != 0 ? 1 : 0);  // any non-zero: ticked
    if (!(f = reader.next())) return;
    if (Reader::asBool(*f) == true) fp.OptDrawMode[1]->setChecked(true);
    if (!(f = reader.next())) return;
    setSlider(fp.SliderOffset, Reader::asInt16(*f));
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); v && *v >= 0 && *v <= 3)
        fp.OptPoint[*v]->setChecked(true);
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f)) fp.ChkKnee->setChecked(*v != 0);
    if (!(f = reader.next())) return;
    setSlider(fp.SliderKneePos, Reader::asInt16(*f));
    if (!(f = reader.next())) return;
    setSlider(fp.SliderKneeRate, Reader::asInt16(*f));
    for (QSlider* slider : formAuto_->SliderAuto) {
        if (!(f = reader.next())) return;
        setSlider(slider, Reader::asInt16(*f));
    }
}

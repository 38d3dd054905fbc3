// The line parameter window: owns the line parameters that every stroke
// reads, the frame option read by the save command, and the controls that
// need a picture (enabled by the main window once one is loaded).
#pragma once

#include <QWidget>
#include <array>

#include "tools/parameters.h"

class QCheckBox;
class QRadioButton;
class EditorCommands;

class FormParam : public QWidget {
    Q_OBJECT
public:
    FormParam(EditorCommands& editor, QWidget* parent = nullptr);

    const ruvel::LineParams& params() const { return params_; }

    // "枠描画": 1 when the saved result gets a one-pixel black frame.
    int borderValue() const;
    void setBorderValue(int value);

    QCheckBox* ChkCircleAuto = nullptr;
    std::array<QRadioButton*, 4> OptPoint{};
    QCheckBox* ChkBorder = nullptr;

private:
    void OptPoint_Click(int index);

    EditorCommands& editor_;
    ruvel::LineParams params_ = ruvel::initialLineParams();
};

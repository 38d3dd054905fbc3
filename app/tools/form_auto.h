// The automatic drawing window: owns the automatic drawing parameters and
// the commands that need a picture (enabled once one is loaded).
#pragma once

#include <QWidget>

#include "tools/parameters.h"

class QPushButton;
class EditorCommands;

class FormAuto : public QWidget {
    Q_OBJECT
public:
    FormAuto(EditorCommands& editor, QWidget* parent = nullptr);

    const ruvel::AutoParams& params() const { return params_; }

    QPushButton* CmdAutoDraw = nullptr;
    QPushButton* CmdAutoDeleteAll = nullptr;

private:
    EditorCommands& editor_;
    ruvel::AutoParams params_ = ruvel::initialAutoParams();
};

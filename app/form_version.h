// The About window: the program's name and version.
#pragma once

#include <QDialog>

class QPushButton;

class FormVersion : public QDialog {
    Q_OBJECT
public:
    explicit FormVersion(QWidget* owner);

    QPushButton* CmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The modal dialogs the main window needs, behind one small interface so
// tests can script the answers and never block on a modal window.
#pragma once

#include <QString>
#include <optional>

class QWidget;

class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;
    // File dialogs for BMP files; nullopt when cancelled. Both share one
    // remembered file name, as one dialog object would.
    virtual std::optional<QString> openPicture(QWidget* parent) = 0;
    virtual std::optional<QString> savePicture(QWidget* parent, const QString& initialPath) = 0;
    // Message box titled "ruvel" with the stop icon and an OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Yes / No / Cancel question with the stop icon.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // Yes / No question with the warning icon; closing it answers No.
    virtual Answer askYesNo(QWidget* parent, const QString& text) = 0;
};

class QtDialogs : public Dialogs {
public:
    std::optional<QString> openPicture(QWidget* parent) override;
    std::optional<QString> savePicture(QWidget* parent, const QString& initialPath) override;
    void showError(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    Answer askYesNo(QWidget* parent, const QString& text) override;

private:
    QString fileName_;  // what the dialog shows next, kept between uses
};

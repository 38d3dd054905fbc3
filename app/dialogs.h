// The modal dialogs the main window needs, behind one small interface so
// tests can script the answers and never block on a modal window.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;
    // File dialogs; nullopt when cancelled. Opening lists every readable
    // picture format first and starts in `startFolder` (the folder of the
    // picture last opened; empty: wherever the dialog last was). Saving
    // offers the result formats and returns the path to write, its
    // extension naming the format (io/stroke_export.h savePathFor).
    virtual std::optional<QString> openPicture(QWidget* parent, const QString& startFolder) = 0;
    virtual std::optional<QString> savePicture(QWidget* parent, const QString& initialPath) = 0;
    // Document files (*.ora); saving starts at `initialPath`.
    virtual std::optional<QString> openDocument(QWidget* parent, const QString& startFolder) = 0;
    virtual std::optional<QString> saveDocument(QWidget* parent, const QString& initialPath) = 0;
    // Effect files (*.json): a preset to import, or where to export one
    // (starting at `initialPath`).
    virtual std::optional<QString> openEffectFile(QWidget* parent) = 0;
    virtual std::optional<QString> saveEffectFile(QWidget* parent, const QString& initialPath) = 0;
    // Message box titled "ruvel" with the stop icon and an OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Yes / No / Cancel question with the stop icon.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // Yes / No question with the warning icon; closing it answers No.
    virtual Answer askYesNo(QWidget* parent, const QString& text) = 0;
};

class QtDialogs : public Dialogs {
public:
    std::optional<QString> openPicture(QWidget* parent, const QString& startFolder) override;
    std::optional<QString> savePicture(QWidget* parent, const QString& initialPath) override;
    void showError(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> openDocument(QWidget* parent, const QString& startFolder) override;
    std::optional<QString> saveDocument(QWidget* parent, const QString& initialPath) override;
    Answer askYesNo(QWidget* parent, const QString& text) override;
    std::optional<QString> openEffectFile(QWidget* parent) override;
    std::optional<QString> saveEffectFile(QWidget* parent, const QString& initialPath) override;

    // The file dialogs' type filters, in the window's language.
    static QStringList openFilters();
    static QStringList saveFilters();
    static QStringList documentFilters();
    static QStringList effectFilters();

private:
    QString fileName_;  // the name last chosen, kept between uses
};

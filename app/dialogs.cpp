/*
 * Implements the Dialogs interface with Qt file dialogs and message boxes. Every filter caption
 * and question is looked up in the "QtDialogs" translation context when the dialog is built, so
 * the window's current language applies. openPicture and savePicture share fileName_, the name
 * last chosen, which the next picture dialog preselects. savePicture derives the written path from
 * the chosen filter through savePathFor, and asks again before overwriting when that path differs
 * from the typed one. The document and effect dialogs use a default suffix instead and do not
 * touch fileName_.
 */
#include "app/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "io/picture_import.h"
#include "io/stroke_export.h"

namespace {

using ruvel::io::ResultFormat;
using ruvel::io::ResultFormatInfo;

// Paired with the QT_TRANSLATE_NOOP markers below, so that the constants are collected for
// translation but translated only at the moment of use.
QString translated(const char* text) {
    return QCoreApplication::translate("QtDialogs", text);
}

// Kept as untranslated source strings so that each call translates them in the language active at
// that time.
const char* const kDocumentFilter = QT_TRANSLATE_NOOP("QtDialogs", "ドキュメント (*.ora)");
const char* const kAllFilesFilter = QT_TRANSLATE_NOOP("QtDialogs", "すべてのファイル (*)");
const char* const kEffectFilter = QT_TRANSLATE_NOOP("QtDialogs", "エフェクト (*.json)");

}  // namespace

// The first filter joins every readable pattern plus " *.ora" into one entry: if readablePatterns
// gave "*.bmp" and "*.png", %1 becomes "*.bmp *.png *.ora". The second entry is the first result
// format's own caption.
QStringList QtDialogs::openFilters() {
    return {translated(QT_TRANSLATE_NOOP("QtDialogs", "画像ファイル (%1)"))
                .arg(ruvel::io::readablePatterns().join(' ') + " *.ora"),
            translated(ruvel::io::resultFormats().front().filterCaption),
            translated(kDocumentFilter), translated(kAllFilesFilter)};
}

// One entry per result format, in resultFormats order. savePicture recognises the user's choice by
// comparing it against these same translated captions.
QStringList QtDialogs::saveFilters() {
    QStringList filters;
    for (const ResultFormatInfo& f : ruvel::io::resultFormats())
        filters << translated(f.filterCaption);
    return filters;
}

QStringList QtDialogs::documentFilters() {
    return {translated(kDocumentFilter), translated(kAllFilesFilter)};
}

QStringList QtDialogs::effectFilters() {
    return {translated(kEffectFilter), translated(kAllFilesFilter)};
}

// Only an existing file can be accepted here. Only the name part of fileName_ is preselected, so
// the folder comes from startFolder or from where the dialog last was.
std::optional<QString> QtDialogs::openPicture(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent);
    dialog.setNameFilters(openFilters());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
    if (!fileName_.isEmpty()) dialog.selectFile(QFileInfo(fileName_).fileName());
    // An accepted dialog with no selected file is treated like a cancel, and fileName_ is left
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    fileName_ = dialog.selectedFiles().constFirst();
    return fileName_;
}

std::optional<QString> QtDialogs::savePicture(QWidget* parent, const QString& initialPath) {
    QFileDialog dialog(parent);
    dialog.setNameFilters(saveFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No default suffix: the extension rule below appends the chosen
    // filter's own. The dialog asks before overwriting the typed name.
    const ResultFormat current = ruvel::io::formatOfName(initialPath).value_or(ResultFormat::Bmp);
    dialog.selectNameFilter(translated(ruvel::io::formatInfo(current).filterCaption));
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ResultFormat chosen = ResultFormat::Bmp;
    // Matches by translated caption text. If no caption matches, chosen stays Bmp; if several
    // match, the last one wins.
    for (const ResultFormatInfo& f : ruvel::io::resultFormats())
        if (dialog.selectedNameFilter() == translated(f.filterCaption)) chosen = f.format;
    const QString typed = dialog.selectedFiles().constFirst();
    const QString path = ruvel::io::savePathFor(typed, chosen);
    // The dialog asked about the typed name only.
    if (path != typed && QFileInfo::exists(path) &&
        askYesNo(parent,
                 translated(QT_TRANSLATE_NOOP("QtDialogs", "%1\n上書きしますか？")).arg(path)) !=
            Answer::Yes)
        return std::nullopt;
    // Stores the final path, including any appended extension, so the next openPicture preselects
    // that name.
    fileName_ = path;
    return fileName_;
}

void QtDialogs::showError(QWidget* parent, const QString& text) {
    // Blocks until the user closes the box; there is only one button, so the result carries no
    // information.
    QMessageBox box(QMessageBox::Critical, "ruvel", text, QMessageBox::Ok, parent);
    box.exec();
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, "ruvel", text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // Any result other than Yes or No, such as closing the box, counts as Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::openDocument(QWidget* parent, const QString& startFolder) {
    // The static dialog returns an empty string on cancel, which becomes nullopt.
    const QString path =
        QFileDialog::getOpenFileName(parent, QString(), startFolder, documentFilters().join(";;"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveDocument(QWidget* parent, const QString& initialPath) {
    QFileDialog dialog(parent);
    dialog.setNameFilters({translated(kDocumentFilter)});
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Appends ".ora" when the typed name has no suffix.
    dialog.setDefaultSuffix("ora");
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

Dialogs::Answer QtDialogs::askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, "ruvel", text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // With No as the default, pressing Enter gives No. Closing the box also gives No, since every
    // result other than Yes maps to No.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> QtDialogs::openEffectFile(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QString(), QString(), effectFilters().join(";;"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveEffectFile(QWidget* parent, const QString& initialPath) {
    QFileDialog dialog(parent);
    dialog.setNameFilters({translated(kEffectFilter)});
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Appends ".json" when the typed name has no suffix.
    dialog.setDefaultSuffix("json");
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

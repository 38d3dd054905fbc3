#include "app/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "io/picture_import.h"
#include "io/stroke_export.h"

namespace {

using ruvel::io::ResultFormat;

struct SaveFilter {
    const char* text;
    ResultFormat format;
};
const SaveFilter kSaveFilters[] = {
    {"BMP ファイル (*.bmp)", ResultFormat::Bmp},
    {"PNG ファイル (透明な背景) (*.png)", ResultFormat::Png},
    {"TIFF ファイル (白黒 2 値) (*.tif *.tiff)", ResultFormat::Tiff},
    {"SVG ファイル (*.svg)", ResultFormat::Svg},
    {"PDF ファイル (*.pdf)", ResultFormat::Pdf},
};

}  // namespace

std::optional<QString> QtDialogs::openPicture(QWidget* parent, const QString& startFolder) {
    const QStringList filters{
        "画像ファイル (" + ruvel::io::readablePatterns().join(' ') + " *.ora)",
        "BMP ファイル (*.bmp)", "ドキュメント (*.ora)", "すべてのファイル (*)"};
    QFileDialog dialog(parent);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
    if (!fileName_.isEmpty()) dialog.selectFile(QFileInfo(fileName_).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    fileName_ = dialog.selectedFiles().constFirst();
    return fileName_;
}

std::optional<QString> QtDialogs::savePicture(QWidget* parent, const QString& initialPath) {
    QStringList filters;
    for (const SaveFilter& f : kSaveFilters) filters << QString::fromUtf8(f.text);
    QFileDialog dialog(parent);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No default suffix: the extension rule below appends the chosen
    // filter's own. The dialog asks before overwriting the typed name.
    const ResultFormat current = ruvel::io::formatOfName(initialPath).value_or(ResultFormat::Bmp);
    for (const SaveFilter& f : kSaveFilters)
        if (f.format == current) dialog.selectNameFilter(QString::fromUtf8(f.text));
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ResultFormat chosen = ResultFormat::Bmp;
    for (const SaveFilter& f : kSaveFilters)
        if (dialog.selectedNameFilter() == QString::fromUtf8(f.text)) chosen = f.format;
    const QString typed = dialog.selectedFiles().constFirst();
    const QString path = ruvel::io::savePathFor(typed, chosen);
    // The dialog asked about the typed name only.
    if (path != typed && QFileInfo::exists(path) &&
        askYesNo(parent, path + "\n上書きしますか？") != Answer::Yes)
        return std::nullopt;
    fileName_ = path;
    return fileName_;
}

void QtDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, "ruvel", text, QMessageBox::Ok, parent);
    box.exec();
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, "ruvel", text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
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
    const QString path = QFileDialog::getOpenFileName(parent, QString(), startFolder,
                                                      "ドキュメント (*.ora);;すべてのファイル (*)");
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveDocument(QWidget* parent, const QString& initialPath) {
    QFileDialog dialog(parent);
    dialog.setNameFilters({"ドキュメント (*.ora)"});
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("ora");
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

Dialogs::Answer QtDialogs::askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, "ruvel", text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

const char* const kFilter = "ビットマップ ファイル (*.bmp)";

}  // namespace

std::optional<QString> QtDialogs::openPicture(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QString(), QString::fromUtf8(kFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("bmp");
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    fileName_ = dialog.selectedFiles().constFirst();
    return fileName_;
}

std::optional<QString> QtDialogs::savePicture(QWidget* parent, const QString& initialPath) {
    QFileDialog dialog(parent, QString(), QString(), QString::fromUtf8(kFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("bmp");  // the dialog asks before overwriting
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    fileName_ = dialog.selectedFiles().constFirst();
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

Dialogs::Answer QtDialogs::askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, "ruvel", text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

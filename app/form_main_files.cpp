// Bringing a picture in and the result out: open, paste, save, copy, and the
// question before unsaved strokes are lost. A picture is read before the old
// one goes, so a failed open or paste leaves the document as it was.
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>

#include "core/auto_save_path.h"
#include "core/save_extension.h"
#include "app/dialogs.h"
#include "app/form_main.h"
#include "app/pict_disp.h"
#include "app/form_param.h"

void FormMain::CmdOpen_Click() {
    const std::optional<QString> path = dialogs_.openPicture(this);
    if (!path) return;
    openPicture(*path);
}

bool FormMain::openPicture(const QString& path) {
    const RVImageHandle handle = RVReadBitmap(QFile::encodeName(path).constData());
    if (handle == 0) {
        dialogs_.showError(this, QString("ファイルを開けませんでした。\n%1").arg(path));
        return false;
    }
    if (!takePicture(handle, path)) return false;
    sourcePath_ = path;
    savePath_ = QString::fromStdString(ruvel::AutoSavePath(path.toStdString()));
    fromClipboard_ = false;
    confirmedPath_.clear();
    document_->SetUpDocument();
    UpdateCaption();
    return true;
}

void FormMain::CmdPaste_Click() {
    if (RVCheckClipboard() == 0) return;
    const RVImageHandle handle = RVReadClipboard();
    if (handle == 0) {
        dialogs_.showError(this, "クリップボードの画像を読み込めませんでした。");
        return;
    }
    if (!takePicture(handle, "クリップボードの画像")) return;
    // The save path stays; the caption says where a save of this picture goes.
    fromClipboard_ = true;
    confirmedPath_.clear();
    document_->SetUpDocument();
    UpdateCaption();
}

// Replaces BaseImage with a freshly read picture, or refuses it (freeing it)
// when it is too large to edit.
bool FormMain::takePicture(RVImageHandle handle, const QString& what) {
    int32_t width = 0, height = 0;
    RVGetImageSize(handle, &width, &height);
    if (int64_t{width} + height > ruvel::kMaxWidthPlusHeight) {
        RVFreeImage(handle);
        dialogs_.showError(this, QString("画像が大きすぎるため編集できません（幅と高さの和は %1 "
                                         "画素まで）。\n%2")
                                     .arg(ruvel::kMaxWidthPlusHeight)
                                     .arg(what));
        return false;
    }
    ruvel::FreeImageRecord(document_->baseImage);
    document_->baseImage.handle = handle;
    return true;
}

// "ruvel PATH", or "ruvel 〔クリップボード〕 → PATH" for a pasted picture;
// "*" after it while strokes are unsaved.
void FormMain::UpdateCaption() {
    QString caption = "ruvel";
    if (fromClipboard_) {
        caption += " 〔クリップボード〕";
        if (!savePath_.isEmpty()) caption += " → " + savePath_;
    } else if (!savePath_.isEmpty()) {
        caption += " " + savePath_;
    }
    if (document_->saved == 0) caption += "*";
    setWindowTitle(caption);
}

void FormMain::savedStateChanged() {
    UpdateCaption();
}

void FormMain::CmdSaveAs_Click() {
    if (sourcePath_.isEmpty()) return;
    saveUnderChosenName();
}

// The save dialog, then the write. The dialog has asked before a file is
// replaced, so the chosen name needs no second question. false when
// cancelled or the write failed.
bool FormMain::saveUnderChosenName() {
    const std::optional<QString> chosen = dialogs_.savePicture(this, savePath_);
    if (!chosen) return false;
    // Every result is a BMP file, and its name says so.
    savePath_ = QString::fromStdString(ruvel::WithBmpExtension(chosen->toStdString()));
    confirmedPath_ = savePath_;
    UpdateCaption();
    return WriteResult(savePath_);
}

void FormMain::CmdSaveAsAutoName_Click() {
    if (sourcePath_.isEmpty()) return;
    saveToSavePath();
}

// A file this document has not written itself (another result, a picture
// made elsewhere) is replaced only when the user says so.
bool FormMain::saveToSavePath() {
    if (savePath_ != confirmedPath_ && QFileInfo::exists(savePath_)) {
        if (dialogs_.askYesNo(this, savePath_ + "\n上書きしますか？") != Dialogs::Answer::Yes)
            return false;
    }
    return WriteResult(savePath_);
}

bool FormMain::WriteResult(const QString& path) {
    ruvel::Document& doc = *document_;
    int32_t result = -1;
    if (const RVImageHandle image = doc.renderResult(formParam_->borderValue() == 1); image != 0) {
        // An empty path (nothing opened yet) fails in the engine like any other.
        result = RVWriteBitmap(QFile::encodeName(path).constData(), image);
    }
    if (result != 0) {
        dialogs_.showError(this, "セーブに失敗しました。");
        return false;
    }
    doc.saved = -1;
    confirmedPath_ = path;
    UpdateCaption();
    showTransientMessage(path + " に保存しました");
    return true;
}

void FormMain::CmdCopy_Click() {
    ruvel::Document& doc = *document_;
    if (doc.canEdit != -1) return;
    const RVImageHandle image = doc.renderResult(false);
    if (image == 0) return;  // no memory for the result: nothing was copied
    const RVSurface surface = PictDisp_->surface();
    RVWriteClipboard(&surface, image);
    doc.saved = -1;
    UpdateCaption();
    showTransientMessage("クリップボードにコピーしました");
}

void FormMain::closeEvent(QCloseEvent* event) {
    if (document_->saved == -1) {
        event->accept();
        return;
    }
    // A pasted picture without a save path is named by where it came from.
    const QString target = savePath_.isEmpty() ? QString("クリップボードの画像") : savePath_;
    switch (dialogs_.askYesNoCancel(this, target + "への変更を保存しますか？")) {
        case Dialogs::Answer::Yes:
            // A failed write has shown its message, and a cancelled choice of
            // name or replacement writes nothing; the window stays open so the
            // strokes are not lost. Without a save path (a pasted picture)
            // the save dialog asks for one.
            if (savePath_.isEmpty() ? saveUnderChosenName() : saveToSavePath())
                event->accept();
            else
                event->ignore();
            break;
        case Dialogs::Answer::No:
            event->accept();
            break;
        case Dialogs::Answer::Cancel:
            event->ignore();
            break;
    }
}

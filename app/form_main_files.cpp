// Bringing a picture in and the result out: open, paste, save, copy, and the
// question before unsaved strokes are lost. A picture is read before the old
// one goes, so a failed open or paste leaves the document as it was.
#include <QCloseEvent>
#include <QFile>

#include "core/auto_save_path.h"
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
    UpdateCaption();
    document_->SetUpDocument();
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
    document_->SetUpDocument();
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

void FormMain::UpdateCaption() {
    setWindowTitle("ruvel " + savePath_);
}

void FormMain::CmdSaveAs_Click() {
    if (sourcePath_.isEmpty()) return;
    const std::optional<QString> path = dialogs_.savePicture(this, savePath_);
    if (!path) return;
    savePath_ = *path;
    UpdateCaption();
    WriteResult(savePath_);
}

void FormMain::CmdSaveAsAutoName_Click() {
    if (sourcePath_.isEmpty()) return;
    WriteResult(savePath_);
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
}

void FormMain::closeEvent(QCloseEvent* event) {
    if (document_->saved == -1) {
        event->accept();
        return;
    }
    switch (dialogs_.askYesNoCancel(this, savePath_ + "への変更を保存しますか？")) {
        case Dialogs::Answer::Yes:
            // A failed write has shown its message; the window stays open so
            // the strokes are not lost.
            if (WriteResult(savePath_))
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

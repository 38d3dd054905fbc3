// Bringing a picture in and the result out: open (command, argument, drop),
// paste, save, copy, and the question before unsaved strokes are lost. A
// picture is read before the old one goes, so a failed open or paste leaves
// the document as it was.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/dialogs.h"
#include "app/effect_trouble_text.h"
#include "app/file_problem_text.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/off_thread.h"
#include "app/pict_disp.h"
#include "app/recent_files.h"
#include "core/auto_save_path.h"
#include "core/owned_image.h"
#include "io/picture_import.h"
#include "io/stroke_export.h"

namespace {

QString tooLargeMessage(const QString& what) {
    return QCoreApplication::translate(
               "FormMain", "画像が大きすぎるため編集できません（幅と高さの和は %1 画素まで）。\n%2")
        .arg(ruvel::kMaxWidthPlusHeight)
        .arg(what);
}

// The one local file a drag carries, or an empty string when it carries
// several, none, or something that is not a file.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    const QString path = urls.constFirst().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

void FormMain::CmdOpen_Click() {
    const QString startFolder =
        sourcePath_.isEmpty() ? QString() : QFileInfo(sourcePath_).absolutePath();
    const std::optional<QString> path = dialogs_.openPicture(this, startFolder);
    if (!path) return;
    openPicture(*path);
}

void FormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FormMain::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        // A drop event arrives accepted; refusing must say so, or the source
        // is told its files were taken.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openPicture(path);
}

bool FormMain::openPicture(const QString& path) {
    if (path.endsWith(".ora", Qt::CaseInsensitive)) return openDocument(path);
    // Decoded off the window thread (see openDocument).
    const uint64_t ticket = ++openTicket_;
    ruvel::io::ImportedPicture picture = RunOffWindowThread(
        [&path] { return ruvel::io::importPicture(path, ruvel::kMaxWidthPlusHeight); },
        ruvel::io::ImportedPicture{});
    if (ticket != openTicket_) {
        ruvel::OwnedImage stale(picture.image);  // a later open won: this one goes
        return false;
    }
    if (picture.failure == ruvel::io::ImportedPicture::Failure::TooLarge) {
        dialogs_.showError(this, tooLargeMessage(path));
        return false;
    }
    if (picture.image == 0) {
        QString text = tr("ファイルを開けませんでした。\n%1").arg(path);
        const QString reason = FileProblemText(picture.problem);
        if (!reason.isEmpty()) text += "\n" + reason;
        dialogs_.showError(this, text);
        return false;
    }
    ruvel::OwnedImage taken = takePicture(picture.image, path);
    if (!taken) return false;
    adoptPictureFile(std::move(taken), path, picture.resolution);
    return true;
}

void FormMain::adoptPictureFile(ruvel::OwnedImage picture, const QString& path,
                                const ruvel::io::Resolution& resolution) {
    pictureResolution_ = resolution;
    sourcePath_ = path;
    savePath_ = QString::fromStdString(ruvel::AutoSavePath(path.toStdString()));
    // It joins the recent files, and the document has no file of its own yet.
    recent_files::remember(path);
    documentPath_.clear();
    recovered_ = false;
    fromClipboard_ = false;
    confirmedPath_.clear();
    document_->adoptPicture(std::move(picture));
    UpdateCaption();
}

void FormMain::CmdPaste_Click() {
    if (RVCheckClipboard() == 0) return;
    const RVImageHandle handle = RVReadClipboard();
    if (handle == 0) {
        dialogs_.showError(this, tr("クリップボードの画像を読み込めませんでした。"));
        return;
    }
    ruvel::OwnedImage taken = takePicture(handle, tr("クリップボードの画像"));
    if (!taken) return;
    pictureResolution_ = {};  // a pasted picture states none
    documentPath_.clear();
    recovered_ = false;
    // The save path stays; the caption says where a save of this picture goes.
    fromClipboard_ = true;
    confirmedPath_.clear();
    document_->adoptPicture(std::move(taken));
    UpdateCaption();
}

// Takes a freshly read picture to replace BaseImage, or refuses it (freeing
// it; an empty image returned) when it is too large to edit or the unsaved
// strokes it would replace are kept.
ruvel::OwnedImage FormMain::takePicture(RVImageHandle handle, const QString& what) {
    ruvel::OwnedImage picture(handle);
    int32_t width = 0, height = 0;
    RVGetImageSize(handle, &width, &height);
    if (int64_t{width} + height > ruvel::kMaxWidthPlusHeight) {
        picture.reset();
        dialogs_.showError(this, tooLargeMessage(what));
        return {};
    }
    if (!settleUnsavedWork()) return {};
    return picture;
}

// "ruvel PATH", or "ruvel 〔クリップボード〕 → PATH" for a pasted picture;
// "*" after it while strokes are unsaved.
void FormMain::UpdateCaption() {
    QString caption = "ruvel";
    if (fromClipboard_) {
        caption += tr(" 〔クリップボード〕");
        if (!savePath_.isEmpty()) caption += " → " + savePath_;
    } else if (!savePath_.isEmpty()) {
        caption += " " + savePath_;
    }
    // A document restored after a crash says so until it is saved.
    if (recovered_) caption += tr("（復元・未保存）");
    if (document_->isUnsaved()) caption += "*";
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
    // The name's extension says the format; a name without a known one is
    // a BMP and says so (the dialog has appended its filter's extension).
    savePath_ = ruvel::io::savePathFor(*chosen, ruvel::io::ResultFormat::Bmp);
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
        if (dialogs_.askYesNo(this, tr("%1\n上書きしますか？").arg(savePath_)) !=
            Dialogs::Answer::Yes)
            return false;
    }
    return WriteResult(savePath_);
}

bool FormMain::keepUndrawnEffectsOut() {
    const ruvel::Document& doc = *document_;
    std::vector<QString> undrawn;
    for (const int32_t i : doc.undrawnEffects())
        undrawn.push_back(
            UndrawnEffectText(doc.effects()[static_cast<std::size_t>(i)], i, doc.effectTrouble(i)));
    if (undrawn.empty()) return true;
    return dialogs_.askYesNo(this, LeaveOutEffectsQuestion(undrawn)) == Dialogs::Answer::Yes;
}

bool FormMain::WriteResult(const QString& path) {
    if (!keepUndrawnEffectsOut()) return false;
    ruvel::Document& doc = *document_;
    const ruvel::io::StrokeSheet sheet =
        ruvel::io::SheetOf(doc, pictureResolution_, formParam_->borderValue() == 1);
    // The name says the format; a name without a known extension (only
    // from the automatic name, which ends in .bmp) is a BMP. An empty path
    // (nothing opened yet) fails like any other.
    const ruvel::io::ResultFormat format =
        ruvel::io::formatOfName(path).value_or(ruvel::io::ResultFormat::Bmp);
    ruvel::io::FileProblem problem;
    if (!ruvel::io::writeStrokes(sheet, format, path, &problem)) {
        // The engine's BMP writer gives no reason beyond its own; the image
        // libraries' formats say why.
        QString text = tr("セーブに失敗しました。");
        if (ruvel::io::formatInfo(format).encode != nullptr)
            text += "\n" + FileProblemText(problem);
        dialogs_.showError(this, text);
        return false;
    }
    doc.markSaved();
    confirmedPath_ = path;
    UpdateCaption();
    showTransientMessage(tr("%1 に保存しました").arg(path));
    return true;
}

void FormMain::CmdCopy_Click() {
    ruvel::Document& doc = *document_;
    if (!doc.hasPicture() || !keepUndrawnEffectsOut()) return;
    const RVImageHandle image = doc.renderResult(false);
    if (image == 0) return;  // no memory for the result: nothing was copied
    const RVSurface surface = PictDisp_->surface();
    RVWriteClipboard(&surface, image);
    doc.markSaved();
    UpdateCaption();
    showTransientMessage(tr("クリップボードにコピーしました"));
}

void FormMain::closeEvent(QCloseEvent* event) {
    if (settleUnsavedWork())
        event->accept();
    else
        event->ignore();
}

// The question before unsaved strokes go (closing, or another picture or
// document taking their place). Yes writes the result (and the document,
// when the work has a document file); a failed write has shown its message,
// and a cancelled choice of name or replacement writes nothing: both keep
// the work, so the strokes are not lost. No lets them go; Cancel keeps them.
bool FormMain::settleUnsavedWork() {
    if (!document_->isUnsaved()) return true;
    // A pasted picture without a save path is named by where it came from.
    const QString target = savePath_.isEmpty() ? tr("クリップボードの画像") : savePath_;
    switch (dialogs_.askYesNoCancel(this, tr("%1への変更を保存しますか？").arg(target))) {
        case Dialogs::Answer::Yes: {
            // Without a save path (a pasted picture) the save dialog asks for one.
            const bool written = savePath_.isEmpty() ? saveUnderChosenName() : saveToSavePath();
            if (!written) return false;
            return documentPath_.isEmpty() || saveDocument(documentPath_);
        }
        case Dialogs::Answer::No:
            return true;
        case Dialogs::Answer::Cancel:
            return false;
    }
    return false;
}

// The document file from the File menu: open and save, the recent files,
// and crash recovery. The file format itself is io/document_file.h; the
// document's part of a snapshot is core/document_snapshot.h.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include "app/dialogs.h"
#include "app/file_problem_text.h"
#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/off_thread.h"
#include "app/recent_files.h"
#include "app/recovery.h"
#include "core/auto_save_path.h"
#include "io/document_file.h"

void FormMain::buildDocumentItems() {
    // Between the result's save items and the parameter file's separator.
    const QList<QAction*> items = MenuFile->actions();
    QAction* before = items.at(items.indexOf(CmdSaveParam) - 1);
    CmdOpenDocument = new QAction(tr("ドキュメントを開く"), MenuFile);
    connect(CmdOpenDocument, &QAction::triggered, this, &FormMain::openDocumentFromMenu);
    CmdSaveDocument = new QAction(tr("ドキュメントを保存"), MenuFile);
    CmdSaveDocument->setShortcut(QKeySequence("Ctrl+Shift+S"));
    connect(CmdSaveDocument, &QAction::triggered, this, &FormMain::saveDocumentFromMenu);
    MenuFile->insertSeparator(before);
    MenuFile->insertAction(before, CmdOpenDocument);
    MenuFile->insertAction(before, CmdSaveDocument);
    MenuRecent = new QMenu(tr("最近使ったファイル"), MenuFile);
    MenuFile->insertMenu(before, MenuRecent);
    connect(MenuRecent, &QMenu::aboutToShow, this, &FormMain::fillRecentMenu);
    // Like the result's save items: shown disabled until there is a picture
    // (the command itself checks too, for its shortcut).
    connect(MenuFile, &QMenu::aboutToShow, this,
            [this] { CmdSaveDocument->setEnabled(document_->hasPicture()); });
}

void FormMain::fillRecentMenu() {
    MenuRecent->clear();
    for (const QString& path : recent_files::load()) {
        QAction* item = MenuRecent->addAction(path, this, [this, path] { openPicture(path); });
        item->setEnabled(QFileInfo(path).isFile());  // a moved or deleted file stays listed
    }
    if (MenuRecent->isEmpty()) MenuRecent->addAction(tr("（なし）"))->setEnabled(false);
}

void FormMain::openDocumentFromMenu() {
    const QString start = !documentPath_.isEmpty() ? QFileInfo(documentPath_).absolutePath()
                          : !sourcePath_.isEmpty() ? QFileInfo(sourcePath_).absolutePath()
                                                   : QString();
    const std::optional<QString> path = dialogs_.openDocument(this, start);
    if (path) openDocument(*path);
}

bool FormMain::openDocument(const QString& path, bool recovered) {
    using Kind = ruvel::io::DocumentReadResult::Kind;
    // Unpacked and decoded off the window thread; only the result is
    // adopted here.
    const uint64_t ticket = ++openTicket_;
    ruvel::io::DocumentReadResult failed;
    failed.problem = ruvel::io::FileProblem(ruvel::io::FileError::NoMemory);
    failed.problem.path = path;
    ruvel::io::DocumentReadResult r = RunOffWindowThread(
        [&path] { return ruvel::io::ReadDocumentFile(path); }, std::move(failed));
    // Another open began while this file was read: the one asked for last
    // is the one opened.
    if (ticket != openTicket_) return false;
    if (r.kind == Kind::Failed) {
        dialogs_.showError(this, FileProblemText(r.problem));
        return false;
    }
    ruvel::DocumentSnapshot& s = r.snapshot;
    if (r.kind == Kind::Picture) {
        const RVImageHandle picture = RVCreateImageFromPixels(
            s.picture.width, s.picture.height, s.picture.bytes.data(), s.picture.width);
        // Another program's layered picture, opened like any picture file.
        if (picture == 0) {
            dialogs_.showError(this, tr("メモリが足りません。\n%1").arg(path));
            return false;
        }
        ruvel::OwnedImage taken = takePicture(picture, path);
        if (!taken) return false;
        adoptPictureFile(std::move(taken), path, {});
        return true;
    }
    if (!settleUnsavedWork()) return false;
    // The document first (all or nothing), then the tool windows, whose
    // options start the line kind afresh; the kept state is then put back.
    viewHeld_ = true;
    if (!ruvel::RestoreDocument(*document_, s)) {
        viewHeld_ = false;
        dialogs_.showError(this, tr("メモリが足りません。\n%1").arg(path));
        return false;
    }
    // The layers as the file holds them serve the next save while their
    // pixels stay the same.
    using Layer = ruvel::io::LayerPngCache::Layer;
    layerPngs_->clear();
    const QSize dpm = ruvel::io::LayerDotsPerMetre(s);
    if (ruvel::io::IsGrey8Png(r.picturePng))
        layerPngs_->keep(Layer::Picture, s.picture, dpm, r.picturePng);
    if (ruvel::io::IsIndexed8Png(r.marksPng))
        layerPngs_->keep(Layer::Marks, s.marks, dpm, r.marksPng);
    ruvel::Document& doc = *document_;
    formParam_->ChkCircleAuto->setChecked(false);
    formParam_->restoreParams(s.line, s.eraserReturnMode, s.border);
    formAuto_->restoreParams(s.autoParams);
    doc.dropRubberLines();  // the lines are rebuilt below
    ruvel::RestorePointerState(doc, s);
    sourcePath_ = QString::fromStdString(s.sourcePath);
    savePath_ = QString::fromStdString(s.savePath);
    pictureResolution_ = {s.resolutionX, s.resolutionY, true};
    // Neither a pasted picture's caption nor a file the last document wrote
    // carries over.
    fromClipboard_ = false;
    confirmedPath_.clear();
    if (!recovered) recent_files::remember(path);
    documentPath_ = recovered ? QString::fromStdString(s.documentPath) : path;
    recovered_ = recovered;
    if (recovered) doc.markUnsaved();
    UpdateCaption();
    // The overlay lines of the restored state, as leaving the eraser (or
    // entering it) builds them.
    doc.DeleteMode(s.line.lineKind() == ruvel::LineKind::Eraser ? -1 : 0);
    if (s.autoMode != 0) formParam_->ChkCircleAuto->setChecked(true);
    doc.UpdatePointerShape();
    // The one build of the view, at the restored factor and mode; its paint
    // draws the overlay lines over it.
    viewHeld_ = false;
    CmdZoom_Click(doc.zoom);
    return true;
}

std::optional<ruvel::DocumentSnapshot> FormMain::captureSnapshot() {
    ruvel::DocumentSnapshot s;
    if (!document_->hasPicture() || !ruvel::CaptureDocument(*document_, s)) return std::nullopt;
    addWindowFields(s);
    return s;
}

void FormMain::addWindowFields(ruvel::DocumentSnapshot& s) const {
    s.sourcePath = sourcePath_.toStdString();
    s.savePath = savePath_.toStdString();
    s.documentPath = documentPath_.toStdString();
    s.resolutionX = pictureResolution_.x;
    s.resolutionY = pictureResolution_.y;
    s.eraserReturnMode = formParam_->eraserReturnMode();
    s.border = static_cast<int16_t>(formParam_->borderValue());
}

void FormMain::saveDocumentFromMenu() {
    if (!document_->hasPicture()) return;
    QString path = documentPath_;
    if (path.isEmpty()) {
        // The first time: NAME.ora beside the picture.
        const QFileInfo picture(sourcePath_);
        const QString initial =
            sourcePath_.isEmpty()
                ? QDir::home().filePath("ruvel.ora")
                : picture.absoluteDir().filePath(picture.completeBaseName() + ".ora");
        const std::optional<QString> chosen = dialogs_.saveDocument(this, initial);
        if (!chosen) return;
        path = *chosen;
    }
    saveDocument(path);
}

bool FormMain::saveDocument(const QString& path) {
    std::optional<ruvel::DocumentSnapshot> s = captureSnapshot();
    ruvel::io::FileProblem problem;
    if (s) s->documentPath = path.toStdString();
    if (!s || !ruvel::io::WriteDocumentFile(path, *s, &problem, layerPngs_.get())) {
        dialogs_.showError(this, s ? FileProblemText(problem) : tr("メモリが足りません。"));
        return false;
    }
    documentPath_ = path;
    recovered_ = false;
    // The work is kept: closing asks nothing more.
    document_->markSaved();
    recent_files::remember(path);
    UpdateCaption();
    return true;
}

std::optional<uint64_t> FormMain::recoveryFingerprint() const {
    const ruvel::Document& doc = *document_;
    if (!doc.hasPicture() || !doc.isUnsaved()) return std::nullopt;
    // The look every two seconds costs the same for any document.
    return doc.revision();
}

bool FormMain::startRecovery(const QString& folder, std::chrono::milliseconds minimumGap) {
    Recovery::Hooks hooks;
    hooks.fingerprint = [this] { return recoveryFingerprint(); };
    hooks.busy = [this] {
        const ruvel::Document& doc = *document_;
        return doc.startGiven || doc.painting || QApplication::mouseButtons() != Qt::NoButton;
    };
    hooks.beginCapture = [this]() -> std::unique_ptr<ruvel::SteppedCapture> {
        if (!document_->hasPicture()) return nullptr;
        return std::make_unique<ruvel::SteppedCapture>(*document_);
    };
    hooks.finishCapture = [this](ruvel::DocumentSnapshot& s) { addWindowFields(s); };
    hooks.layers = layerPngs_;
    recovery_ = std::make_unique<Recovery>(folder, std::move(hooks), nullptr, minimumGap);

    // Something that only looks like a copy is never opened, and not offered
    // again at the next start.
    const QStringList unreadable = recovery_->unreadableOrphans();
    for (const QString& file : unreadable) recovery_->moveAside(file);
    if (!unreadable.isEmpty())
        dialogs_.showError(
            this, tr("復元用のファイルが通常のファイルでないか大きすぎるため、開かずに %1 "
                     "へ移しました。")
                      .arg(QDir::toNativeSeparators(QDir(recovery_->folder()).filePath("old"))));
    const QStringList left = recovery_->orphans();
    if (left.isEmpty()) return false;
    const bool restore =
        dialogs_.askYesNo(this, tr("前回は正常に終了しませんでした。作業を復元しますか？")) ==
        Dialogs::Answer::Yes;
    const bool restored = restore && openDocument(left.first(), true);
    // Restored or not, the copies go aside (the newest three are kept).
    for (const QString& file : left) recovery_->moveAside(file);
    return restored;
}

// The main editor window: owns the document, the picture box and its scroll
// bars, the menus and the two tool windows, and wires them to the document's
// operations. Aspects live in their own files: form_main_view.cpp (zoom,
// fit, scrolling), form_main_files.cpp (open, save, copy, paste, close).
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <chrono>
#include <initializer_list>
#include <memory>

#include "app/editor_commands.h"
#include "core/document.h"
#include "core/document_snapshot.h"
#include "core/effect_tool.h"
#include "core/status_text.h"
#include "core/view_scale.h"
#include "io/layer_png_cache.h"
#include "io/picture_import.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QStatusBar;
class Dialogs;
class EffectTarget;
class FormAuto;
class FormEffect;
class FormParam;
class PictDisp;
class Recovery;

class FormMain : public QMainWindow, public ruvel::DocumentHost, public EditorCommands {
    Q_OBJECT
public:
    // parameterFile: where the parameters are read at load and saved from
    // the File menu (DefaultParameterFile() for the program); empty for none.
    explicit FormMain(Dialogs& dialogs, const QString& parameterFile = QString(),
                      QWidget* parent = nullptr);
    ~FormMain() override;

    ruvel::Document& document() override { return *document_; }
    FormParam& formParam() { return *formParam_; }
    FormAuto& formAuto() { return *formAuto_; }
    FormEffect& formEffect() { return *formEffect_; }
    PictDisp& pictDisp() { return *PictDisp_; }
    QScrollBar& hScroll() { return *HScrlDisp; }
    QScrollBar& vScroll() { return *VscrlDisp; }

    // File and Edit commands. Each checks its menu item's enabling rule
    // first, so a shortcut that reaches it while the item would be disabled
    // does nothing.
    void CmdOpen_Click();
    void CmdSaveAs_Click();
    void CmdSaveAsAutoName_Click();
    void CmdQuit_Click();
    void CmdVersion_Click();
    void CmdCopy_Click();
    void CmdPaste_Click();
    void CmdOrigin_Click();
    void CmdBack_Click();
    void CmdForward_Click();
    void CmdBackAll_Click() override;
    // Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y): the last action, a stroke or an
    // effect change (form_main_history.cpp). Without effect changes they
    // are take back and restore.
    void undoLastAction();
    void redoLastAction();
    QAction* CmdUndo = nullptr;
    QAction* CmdRedo = nullptr;

    // The effect pointer mode (form_main_effect.cpp). Delete removes the
    // selected effect while it is on.
    void setEffectMode(bool on) override;
    ruvel::EffectTool& effectTool() { return *effectTool_; }
    void deleteSelectedEffect();
    QAction* CmdDeleteEffect = nullptr;

    // Line kinds, the eraser and the automatic mode, for the tool windows
    // (the automatic mode in form_main_auto.cpp).
    void CmdModeConcent_Click() override;
    void CmdModeLine_Click() override;
    void DeleteMode(int16_t mode) override;
    void CmdAutoMode_Click() override;
    void CmdManualMode_Click() override;
    bool hasPicture() const override { return document_->hasPicture(); }

    // The parameter file (form_main_params.cpp).
    static QString DefaultParameterFile();
    void CmdSaveParam_Click();
    void LoadParameters();

    // Display commands (form_main_view.cpp).
    void CmdRedraw_Click() override;
    void CmdAutoZoom_Click();
    void CmdZoom_Click(int n);

    // Magnified views and moving the view by wheel and Space+drag
    // (form_main_navigate.cpp). A magnified view is the 1/1 view shown at
    // m x m box pixels per view pixel; m is 2 or 4.
    void magnify(int m);
    ruvel::ViewScale viewScale() const;
    // Ctrl+wheel: `steps` places closer (negative: further) along the view
    // scales, keeping the picture point under box position `pointer` still.
    void zoomAbout(int steps, QPointF pointer);

    // The status bar's text for what the next click on the box does.
    void UpdateStatusText();
    QString statusText() const;

    // Opens a picture file as the open command does after its dialog.
    // Returns false, with a message and the document untouched, when the
    // picture cannot be read or is too large to edit.
    bool openPicture(const QString& path);
    // The document file (form_main_document.cpp). Opening refuses a damaged
    // or newer file with a message and keeps the current document; a file
    // without this program's data opens its merged image as the picture.
    // `recovered`: the file is a crash-recovery copy, opened as unsaved.
    void openDocumentFromMenu();
    void saveDocumentFromMenu();
    bool openDocument(const QString& path, bool recovered = false);
    bool saveDocument(const QString& path);
    // Everything a document file keeps, as the windows hold it now.
    std::optional<ruvel::DocumentSnapshot> captureSnapshot();
    const QString& documentPath() const { return documentPath_; }
    // Starts the periodic recovery writes into `folder` (the program uses
    // AppLocalDataLocation/recovery), then offers to restore what a run
    // that did not end normally left there. True when work was restored.
    // At most one write every `minimumGap`.
    bool startRecovery(const QString& folder,
                       std::chrono::milliseconds minimumGap = std::chrono::seconds(30));
    Recovery* recovery() { return recovery_.get(); }

    // Writes the strokes alone in the format the path's extension names
    // (BMP when it names none); false, after a message, when not written.
    bool WriteResult(const QString& path);
    // Before a result leaves out effects that show nothing: the question,
    // naming each with why; true to go on (nothing left out, or Yes).
    bool keepUndrawnEffectsOut();

    const QString& sourcePath() const { return sourcePath_; }
    const QString& savePath() const { return savePath_; }

    // Menu items, named as the commands they run.
    QMenu* MenuFile = nullptr;
    QMenu* MenuEdit = nullptr;
    QMenu* MenuDisp = nullptr;
    QMenu* MenuPoint = nullptr;
    QAction* CmdOpen = nullptr;
    QAction* CmdSaveAs = nullptr;
    QAction* CmdSaveAsAutoName = nullptr;
    QAction* CmdSaveParam = nullptr;
    QAction* CmdOpenDocument = nullptr;
    QAction* CmdSaveDocument = nullptr;
    QMenu* MenuRecent = nullptr;
    QAction* CmdQuit = nullptr;
    QAction* CmdVersion = nullptr;
    QAction* CmdCopy = nullptr;
    QAction* CmdPaste = nullptr;
    QAction* CmdOrigin = nullptr;
    QAction* CmdBackAll = nullptr;
    QAction* CmdBack = nullptr;
    QAction* CmdForward = nullptr;
    QAction* CmdRedraw = nullptr;
    QAction* CmdAutoZoom = nullptr;
    std::array<QAction*, 9> CmdZoom{};     // indices 1 to 8
    std::array<QAction*, 5> CmdMagnify{};  // indices 2 and 4
    QAction* CmdParam = nullptr;
    QAction* CmdEffectWindow = nullptr;  // shows and hides the effect window

    // DocumentHost
    void xorScreenLine(int x0, int y0, int x1, int y1) override;
    void paintImageOnly() override;
    void setPointerShape(ruvel::PointerShape shape) override;
    void redrawView() override { CmdRedraw_Click(); }
    void autoZoom() override { CmdAutoZoom_Click(); }
    void enablePictureControls() override;
    void showPointerPosition(const std::string& caption) override;
    void savedStateChanged() override;
    // Stays in the status bar until the next message (form_main_auto.cpp).
    void ambiguousCentreMark(const ruvel::CentreMarkRegions& found) override;
    void previewShapesChanged() override;

signals:
    // The effect list or the selected effect changed. This signal is the
    // document host's effectsChanged(): the document's calls emit it.
    void effectsChanged();
    // The panel cut of clicked strokes was switched on or off by the
    // document (the document host's strokeClipChanged()).
    void strokeClipChanged();

public:
    // Says something in the status bar for a few seconds (a save, a copy).
    void showTransientMessage(const QString& text);
    QStatusBar& messageBar() { return *messageBar_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // One local file dropped on the window opens as the open command would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildHistoryKeys();
    void buildEffectTool();
    // The pointer on the picture box while the effect mode is on; false
    // when the mode is off and the stroke handlers take it.
    bool effectPointer(int event, int button, int shift, float x, float y);
    void buildDispMenu();
    void MenuFile_Open();
    void MenuEdit_Open();
    void MenuDisp_Open();
    void enableAllItems(QMenu* menu);

    // View (form_main_view.cpp).
    void zoomCommand(int n);
    void UpdateScrollBars();
    void paintHandling();
    void HScrlDisp_Change(int value);
    void VscrlDisp_Change(int value);
    void repaintScrolled();
    void firstActivation();
    void recordMinimumSize();
    void placeViewControls(int w, int h);
    void checkViewScaleItems(int n);
    // Shows the automatic window, the first time beside the picture box.
    void showFormAuto();
    // Before `tool` first shows (or shows again): beside the picture box,
    // clear of the tool windows in `avoid` that show, when it has no place
    // yet (`placed` false) or its place is off the screens or over this
    // window's menus.
    void placeTool(QWidget& tool, bool& placed, std::initializer_list<const QWidget*> avoid);
    // The effect window (form_main_effect_window.cpp): made, its menu item,
    // shown (the first time beside the picture box), its place kept.
    void buildEffectWindow();
    void showFormEffect();
    void keepEffectWindowPlace();

    // Wheel and Space+drag (form_main_navigate.cpp).
    void wheelTurned(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers,
                     QPointF position);
    void panned(double dx, double dy);
    // Moves both bars by the whole view pixels the amounts complete, then
    // runs each moved bar's change handling with one paint for both.
    void scrollViewBy(double viewDx, double viewDy, ruvel::StepAccumulator& pendingX,
                      ruvel::StepAccumulator& pendingY);

    // Files (form_main_files.cpp).
    void UpdateCaption();
    // Document menu items and the recent files (form_main_document.cpp).
    void buildDocumentItems();
    void fillRecentMenu();
    std::optional<uint64_t> recoveryFingerprint() const;
    // Paths and the tool windows' fields no document capture knows.
    void addWindowFields(ruvel::DocumentSnapshot& s) const;
    // The picture (owned from here on) if it may replace the document's;
    // empty when it is refused (too large, or unsaved work kept).
    ruvel::OwnedImage takePicture(RVImageHandle handle, const QString& what);
    // After takePicture for a picture read from `path`: the paths, the
    // recent files, the caption and a fresh document around the picture.
    void adoptPictureFile(ruvel::OwnedImage picture, const QString& path,
                          const ruvel::io::Resolution& resolution);
    bool saveUnderChosenName();
    bool saveToSavePath();
    // The close question while strokes are unsaved; true when the work may
    // go (saved, or the user let it go), false when it stays.
    bool settleUnsavedWork();

    Dialogs& dialogs_;
    PictDisp* PictDisp_ = nullptr;
    QScrollBar* HScrlDisp = nullptr;
    QScrollBar* VscrlDisp = nullptr;
    FormParam* formParam_ = nullptr;
    FormAuto* formAuto_ = nullptr;
    FormEffect* formEffect_ = nullptr;
    std::unique_ptr<EffectTarget> effectTarget_;
    bool effectPlaced_ = false;  // the effect window has a place of its own
    bool effectSized_ = false;   // the effect window has had its first size
    std::unique_ptr<ruvel::Document> document_;
    std::unique_ptr<ruvel::EffectTool> effectTool_;

    QStatusBar* messageBar_ = nullptr;  // below the picture box's layout

    QString parameterFile_;
    QString sourcePath_;
    QString documentPath_;    // the document file last opened or saved
    bool recovered_ = false;  // opened from a recovery copy and not saved since
    std::unique_ptr<Recovery> recovery_;
    // The picture's and marks' PNGs from the last open or save, for the
    // next save and the recovery copies.
    std::shared_ptr<ruvel::io::LayerPngCache> layerPngs_ =
        std::make_shared<ruvel::io::LayerPngCache>();
    QString savePath_;
    ruvel::io::Resolution pictureResolution_;  // of the picture last opened; 600 dpi for a paste
    // The picture came from the clipboard (the caption says so).
    bool fromClipboard_ = false;
    // True while a document is being opened: the fit, the restored factor
    // and the tool windows' handlers each ask for the view, which is built
    // once when the opening ends.
    bool viewHeld_ = false;
    // Counts the opens begun; an open whose file was still being read when
    // another began gives way to it.
    uint64_t openTicket_ = 0;
    // A zoom shows the rows in sight at once; the rest of the view is built
    // in short steps while the window is idle.
    QTimer viewSteps_;
    void completeViewLater();
    void completeViewStep();
    // The path this document may replace without asking: one it has written
    // or one chosen in the save dialog. Cleared by every new picture.
    QString confirmedPath_;
    QLabel* statusLabel_ = nullptr;
    ruvel::StepAccumulator wheelX_, wheelY_, wheelZoom_, panX_, panY_;
    // Some X servers deliver a held key's repeats as release/press pairs
    // not flagged as repeats: a Space press at once after its release
    // (no other key between) is such a repeat.
    bool panKeyJustReleased_ = false;
    quint64 panKeyReleasedAt_ = 0;  // the release's event time, in ms
    bool adjusting_ = false;
    int minWidth_ = 0, minHeight_ = 0;
    bool activated_ = false;
    bool autoPlaced_ = false;   // the automatic window has a place of its own
    bool paramPlaced_ = false;  // the parameter window's kept place was restored
};

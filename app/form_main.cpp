#include "app/form_main.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/dialogs.h"
#include "app/effect_target.h"
#include "app/form_auto.h"
#include "app/form_param.h"
#include "app/form_version.h"
#include "app/pict_disp.h"
#include "app/recovery.h"
#include "app/status_captions.h"
#include "app/window_places.h"

FormMain::FormMain(Dialogs& dialogs, const QString& parameterFile, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), parameterFile_(parameterFile) {
    RVInit();
    setWindowTitle("ruvel");
    setAcceptDrops(true);

    // The client area holds the picture box and its two scroll bars, placed
    // by placeViewControls whenever it is resized.
    auto* client = new QWidget(this);
    PictDisp_ = new PictDisp(client);
    VscrlDisp = new QScrollBar(Qt::Vertical, client);
    HScrlDisp = new QScrollBar(Qt::Horizontal, client);
    for (QScrollBar* bar : {HScrlDisp, VscrlDisp}) {
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setEnabled(false);
    }
    client->installEventFilter(this);
    setCentralWidget(client);
    messageBar_ = new QStatusBar(this);
    messageBar_->setSizeGripEnabled(false);
    setStatusBar(messageBar_);

    // A resized box: new scroll ranges (which may move a bar and repaint),
    // then one clean paint so every overlay line is on the box exactly once.
    connect(PictDisp_, &PictDisp::needsPaint, this, [this] {
        UpdateScrollBars();
        PictDisp_->clearToBackground();
        paintHandling();
    });
    connect(PictDisp_, &PictDisp::mouseDown, this, [this](int button, int shift, float x, float y) {
        if (effectPointer(0, button, shift, x, y)) return;
        if (document_->autoMode)
            document_->AutoPointerDown(button);
        else
            document_->PointerDown(button);
        UpdateStatusText();
    });
    connect(PictDisp_, &PictDisp::mouseMove, this, [this](int button, int shift, float x, float y) {
        if (effectPointer(1, button, shift, x, y)) return;
        if (document_->autoMode)
            document_->AutoPointerMove(button, shift, x, y);
        else
            document_->PointerMove(button, shift, x, y);
        // The tool windows may have changed what a click does meanwhile.
        UpdateStatusText();
    });
    connect(PictDisp_, &PictDisp::mouseUp, this, [this](int button, int shift, float x, float y) {
        if (effectPointer(2, button, shift, x, y)) return;
        document_->PointerUp();
    });
    connect(PictDisp_, &PictDisp::wheelTurned, this, &FormMain::wheelTurned);
    connect(PictDisp_, &PictDisp::panned, this, &FormMain::panned);
    connect(PictDisp_, &PictDisp::panStateChanged, this, &FormMain::UpdateStatusText);
    connect(HScrlDisp, &QScrollBar::valueChanged, this, &FormMain::HScrlDisp_Change);
    connect(VscrlDisp, &QScrollBar::valueChanged, this, &FormMain::VscrlDisp_Change);

    // The tool windows own the parameters the document reads, so they come
    // first; their picture-dependent controls wait for a picture.
    formParam_ = new FormParam(*this, this);
    connect(this, &FormMain::strokeClipChanged, formParam_, &FormParam::showStrokeClip);
    formParam_->ChkCircleAuto->setEnabled(false);
    for (QRadioButton* option : formParam_->OptPoint) option->setEnabled(false);
    formAuto_ = new FormAuto(*this, this);
    formAuto_->CmdAutoDeleteAll->setEnabled(false);
    formAuto_->CmdAutoDraw->setEnabled(false);
    // Transients of this window, so a window manager keeps them above it
    // and minimises them with it: that needs this window's own handle
    // before theirs are made.
    createWinId();
    for (QWidget* tool : {static_cast<QWidget*>(formParam_), static_cast<QWidget*>(formAuto_)}) {
        tool->createWinId();
        tool->windowHandle()->setTransientParent(windowHandle());
    }
    // The places the user left them in last time, over the first-run places.
    paramPlaced_ = RestoreWindowPlace(*formParam_, "param");
    autoPlaced_ = RestoreWindowPlace(*formAuto_, "auto");

    document_ = std::make_unique<ruvel::Document>(*this, formParam_->params(), formAuto_->params());
    document_->setZoom(1);
    document_->seedRandom(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    buildEffectTool();

    buildMenus();
    buildDocumentItems();
    buildEffectWindow();
    // What the next click does, as a normal widget of the status bar:
    // transient messages cover it and it returns when they end.
    statusLabel_ = new QLabel(messageBar_);
    messageBar_->addWidget(statusLabel_, 1);
    UpdateStatusText();
    // Client area of 393 x 208 pixels (5895 x 3120 twips) below the menus,
    // with the status bar under it.
    resize(5895 / 15,
           3120 / 15 + menuBar()->sizeHint().height() + messageBar_->sizeHint().height());

    // The parameter window shows once this window is on the screen (a
    // window manager takes a window as a transient only of one it already
    // manages); what its first showing does happens now, before the
    // parameter file is read.
    formParam_->Form_Activate();
    LoadParameters();
    // Every automatic member and box holds its slider's value, whatever the
    // file changed (the boxes are otherwise filled only on first showing).
    for (int i = 0; i < 4; ++i) formAuto_->SliderAuto_Change(i);
}

void FormMain::showTransientMessage(const QString& text) {
    messageBar_->showMessage(text, 4000);
}

// Layout of the client area in pixels (15 twips each) for a client of
// w x h: the picture box at (0, 0), w - 16 by h - 15; the vertical bar 17
// wide at x = w - 17; the horizontal bar 17 high at y = h - 16. The bars
// overlap the box's last column and row, and the horizontal bar reaches one
// row below the client (377 x 193, bars at 376 and 192 for 393 x 208).
void FormMain::placeViewControls(int w, int h) {
    constexpr int kBar = 17;
    PictDisp_->setGeometry(0, 0, std::max(w - kBar + 1, 1), std::max(h - kBar + 2, 1));
    VscrlDisp->setGeometry(w - kBar, 0, kBar, std::max(h - kBar + 2, 1));
    HScrlDisp->setGeometry(0, h - kBar + 1, std::max(w - kBar + 1, 1), kBar);
}

bool FormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        placeViewControls(size.width(), size.height());
    }
    return QMainWindow::eventFilter(watched, event);
}

FormMain::~FormMain() {
    // Unload: the tool windows go first (they are children), then every
    // image, then the engine's scratch memory. Their places are kept first;
    // a normal end leaves no recovery copy behind.
    SaveWindowPlace(*formParam_, "param");
    SaveWindowPlace(*formAuto_, "auto");
    keepEffectWindowPlace();
    recovery_.reset();
    delete formParam_;
    formParam_ = nullptr;
    delete formAuto_;
    formAuto_ = nullptr;
    document_->freeAllImages();
    RVSettle();
}

void FormMain::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildDispMenu();
    MenuPoint = menuBar()->addMenu(tr("座標"));
}

void FormMain::buildFileMenu() {
    MenuFile = menuBar()->addMenu(tr("ファイル(&F)"));
    CmdOpen =
        MenuFile->addAction(tr("開く(&O)"), QKeySequence("Ctrl+O"), this, &FormMain::CmdOpen_Click);
    CmdSaveAs = MenuFile->addAction(tr("名前をつけて保存(&A)"), this, &FormMain::CmdSaveAs_Click);
    CmdSaveAsAutoName = MenuFile->addAction(tr("保存(&S)"), QKeySequence("Ctrl+S"), this,
                                            &FormMain::CmdSaveAsAutoName_Click);
    MenuFile->addSeparator();
    CmdSaveParam = MenuFile->addAction(tr("パラメータ保存"), this, &FormMain::CmdSaveParam_Click);
    MenuFile->addSeparator();
    CmdQuit = MenuFile->addAction(tr("終了(&X)"), QKeySequence("Ctrl+F4"), this,
                                  &FormMain::CmdQuit_Click);
    // Second keys from other desktop programs; the menu shows the first.
    CmdQuit->setShortcuts({QKeySequence("Ctrl+F4"), QKeySequence("Ctrl+Q")});
    MenuFile->addSeparator();
    CmdVersion = MenuFile->addAction(tr("バージョン情報(&V)"), this, &FormMain::CmdVersion_Click);
    connect(MenuFile, &QMenu::aboutToShow, this, &FormMain::MenuFile_Open);
    connect(MenuFile, &QMenu::aboutToHide, this, [this] { enableAllItems(MenuFile); });
}

void FormMain::buildEditMenu() {
    MenuEdit = menuBar()->addMenu(tr("編集(&E)"));
    CmdCopy = MenuEdit->addAction(tr("コピー(&C)"), QKeySequence("Ctrl+C"), this,
                                  &FormMain::CmdCopy_Click);
    CmdPaste = MenuEdit->addAction(tr("貼り付け(&P)"), QKeySequence("Ctrl+V"), this,
                                   &FormMain::CmdPaste_Click);
    MenuEdit->addSeparator();
    CmdOrigin = MenuEdit->addAction(tr("原点設定(&O)"), QKeySequence("F2"), this,
                                    &FormMain::CmdOrigin_Click);
    MenuEdit->addSeparator();
    CmdBackAll = MenuEdit->addAction(tr("すべて消去(&C)"), QKeySequence("F9"), this,
                                     &FormMain::CmdBackAll_Click);
    CmdBack = MenuEdit->addAction(tr("線を１本消去(&B)"), QKeySequence("Ctrl+B"), this,
                                  &FormMain::CmdBack_Click);
    CmdForward = MenuEdit->addAction(tr("消した線の復活(&F)"), QKeySequence("Ctrl+F"), this,
                                     &FormMain::CmdForward_Click);
    buildHistoryKeys();  // Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y
    connect(MenuEdit, &QMenu::aboutToShow, this, &FormMain::MenuEdit_Open);
    connect(MenuEdit, &QMenu::aboutToHide, this, [this] { enableAllItems(MenuEdit); });
}

void FormMain::buildDispMenu() {
    MenuDisp = menuBar()->addMenu(tr("表示(&V)"));
    CmdRedraw =
        MenuDisp->addAction(tr("再描画(&R)"), QKeySequence("F5"), this, &FormMain::CmdRedraw_Click);
    MenuDisp->addSeparator();
    CmdAutoZoom = MenuDisp->addAction(tr("自動調節(&A)"), QKeySequence("Ctrl+R"), this,
                                      &FormMain::CmdAutoZoom_Click);
    MenuDisp->addSeparator();
    for (int n = 1; n <= 8; ++n) {
        CmdZoom[n] =
            MenuDisp->addAction(tr("1/%1倍(&%1)").arg(n), this, [this, n] { CmdZoom_Click(n); });
        CmdZoom[n]->setCheckable(true);
    }
    CmdZoom[1]->setChecked(true);
    MenuDisp->addSeparator();
    for (int m : {2, 4}) {
        CmdMagnify[m] = MenuDisp->addAction(tr("%1倍").arg(m), this, [this, m] { magnify(m); });
        CmdMagnify[m]->setCheckable(true);
    }
    MenuDisp->addSeparator();
    CmdParam = MenuDisp->addAction(tr("パラメータウィンドウ(&W)"), this, [this] {
        formParam_->show();
        formParam_->raise();
        if (document_->autoMode)
            showFormAuto();
        else
            formAuto_->hide();
    });
    connect(MenuDisp, &QMenu::aboutToShow, this, &FormMain::MenuDisp_Open);
    connect(MenuDisp, &QMenu::aboutToHide, this, [this] { enableAllItems(MenuDisp); });
}

// Items are enabled by their rules only while their menu is open; between
// openings every item stays enabled so its shortcut reaches the command,
// which applies the same rule itself.
void FormMain::enableAllItems(QMenu* menu) {
    for (QAction* action : menu->actions()) action->setEnabled(true);
}

void FormMain::MenuFile_Open() {
    const bool named = !sourcePath_.isEmpty();
    CmdSaveAsAutoName->setEnabled(named);
    CmdSaveAs->setEnabled(named);
}

void FormMain::MenuEdit_Open() {
    const ruvel::Document& doc = *document_;
    CmdOrigin->setEnabled(doc.hasPicture());
    CmdBack->setEnabled(doc.strokes.triangleCount != 0);
    CmdBackAll->setEnabled(doc.strokes.triangleCount != 0);
    CmdForward->setEnabled(doc.strokes.triangleCount < doc.strokes.redoLimit);
    CmdPaste->setEnabled(RVCheckClipboard() != 0);
    CmdCopy->setEnabled(doc.hasPicture());
}

void FormMain::MenuDisp_Open() {
    const bool picture = document_->hasPicture();
    CmdRedraw->setEnabled(picture);
    CmdAutoZoom->setEnabled(picture);
    for (int n = 1; n <= 8; ++n) CmdZoom[n]->setEnabled(picture);
    for (int m : {2, 4}) CmdMagnify[m]->setEnabled(picture);
    CmdParam->setEnabled(true);
}

void FormMain::CmdOrigin_Click() {
    if (document_->hasPicture()) document_->resetCentre();
}

void FormMain::CmdModeConcent_Click() {
    document_->startConcentrationLines();
}

void FormMain::CmdModeLine_Click() {
    document_->startParallelLines();
}

void FormMain::DeleteMode(int16_t mode) {
    document_->DeleteMode(mode);
    // Leaving the eraser may have returned parallel lines to their first point.
    document_->UpdatePointerShape();
}

// Both do nothing where their item's rule would disable them.
void FormMain::CmdBack_Click() {
    document_->TakeBack();
}

void FormMain::CmdForward_Click() {
    document_->Restore();
}

void FormMain::CmdBackAll_Click() {
    document_->takeBackAll();
}

void FormMain::CmdQuit_Click() {
    close();
}

void FormMain::CmdVersion_Click() {
    FormVersion about(this);
    about.exec();
}

void FormMain::xorScreenLine(int x0, int y0, int x1, int y1) {
    PictDisp_->xorLine(x0, y0, x1, y1);
}

void FormMain::paintImageOnly() {
    const ruvel::ImageRecord& view = document_->viewImage;
    if (view.handle == 0) return;
    // A view still being built has the rows in sight built first.
    document_->buildViewRows(view.originY, PictDisp_->innerHeight());
    RVSurface surface = PictDisp_->surface();
    RVDispImage(&surface, 0, 0, PictDisp_->innerWidth(), PictDisp_->innerHeight(), view.handle,
                view.originX, view.originY);
    // A new factor moves the handles' screen-sized reach; a scroll moves all.
    if (effectTool_) effectTool_->refresh();
    PictDisp_->setPreviewShapes(document_->previewShapesOnBox());
    PictDisp_->present();
}

QString FormMain::statusText() const {
    return StatusCaption(ruvel::NextClickText(ruvel::PointerStateOf(
        *document_, PictDisp_->panKeyHeld(), effectTool_ && effectTool_->active())));
}

void FormMain::UpdateStatusText() {
    if (statusLabel_ != nullptr) statusLabel_->setText(statusText());
}

// Every change of the click state ends in a new pointer shape, so the status
// text follows it here.
void FormMain::setPointerShape(ruvel::PointerShape shape) {
    UpdateStatusText();
    switch (shape) {
        case ruvel::PointerShape::UpArrow:
            setCursor(Qt::UpArrowCursor);
            break;
        case ruvel::PointerShape::Arrow:
            setCursor(Qt::ArrowCursor);
            break;
        case ruvel::PointerShape::Cross:
            setCursor(Qt::CrossCursor);
            break;
    }
}

void FormMain::showPointerPosition(const std::string& caption) {
    MenuPoint->setTitle(QString::fromStdString(caption));
}

void FormMain::enablePictureControls() {
    if (formParam_->params().lineKind() == ruvel::LineKind::Concentration)
        formParam_->ChkCircleAuto->setEnabled(true);
    for (QRadioButton* option : formParam_->OptPoint) option->setEnabled(true);
    formAuto_->CmdAutoDeleteAll->setEnabled(true);
    formAuto_->CmdAutoDraw->setEnabled(true);
}

bool FormMain::event(QEvent* event) {
    // The size at the first showing is the minimum, whatever a picture
    // opened before the first activation (from the command line) made of it.
    if (event->type() == QEvent::Show) {
        // Queued: after this window's own mapping.
        if (minHeight_ == 0)
            QTimer::singleShot(0, formParam_, [this] {
                // A kept place over the menus moves; without one the
                // desktop places it, as on the first run.
                if (paramPlaced_) placeTool(*formParam_, paramPlaced_, {});
                formParam_->show();
            });
        recordMinimumSize();
    }
    if (event->type() == QEvent::WindowActivate) {
        firstActivation();
        UpdateStatusText();
    }
    // A Space released in another window never reaches this one.
    if (event->type() == QEvent::WindowDeactivate) PictDisp_->setPanKeyHeld(false);
    return QMainWindow::event(event);
}

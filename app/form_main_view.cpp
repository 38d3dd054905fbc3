// The view: the zoom command, the automatic fit, the scroll bars and the
// window's size. Picture-box geometry is in pixels (15 twips each).
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>

#include "app/form_main.h"
#include "app/pict_disp.h"
#include "core/view_math.h"

void FormMain::CmdRedraw_Click() {
    zoomCommand(document_->zoom);
}

// A reduced view, or 1/1: the magnification goes back to 1.
void FormMain::CmdZoom_Click(int n) {
    if (!document_->hasPicture()) return;
    PictDisp_->setMagnification(1);
    zoomCommand(n);
}

// Does nothing before a picture, however it is reached.
void FormMain::zoomCommand(int n) {
    ruvel::Document& doc = *document_;
    if (!doc.hasPicture() || n < 1) return;
    checkViewScaleItems(n);
    if (viewHeld_) return;

    // The rows in sight are built as the box is painted below.
    doc.beginView(static_cast<int16_t>(n));
    UpdateScrollBars();

    // The picture-pixel origin the user scrolled to stays; only the view
    // origin is brought within the new scroll range.
    adjusting_ = true;
    doc.limitViewOrigin(HScrlDisp->maximum(), VscrlDisp->maximum());
    HScrlDisp->setValue(doc.viewImage.originX);
    VscrlDisp->setValue(doc.viewImage.originY);
    adjusting_ = false;

    PictDisp_->clearToBackground();
    paintHandling();
    completeViewLater();
}

namespace {
// Milliseconds of view building per idle step: short enough that input
// waiting behind a step is not held up noticeably.
constexpr double kViewStepMs = 6;
}  // namespace

void FormMain::completeViewLater() {
    if (document_->viewWhole()) return;
    if (!viewSteps_.isActive()) {
        viewSteps_.disconnect(this);
        connect(&viewSteps_, &QTimer::timeout, this, &FormMain::completeViewStep);
        viewSteps_.start(0);
    }
}

void FormMain::completeViewStep() {
    if (document_->continueView(kViewStepMs)) viewSteps_.stop();
}

// One check mark among the factors and the magnifications: a magnified
// view is not the plain 1/1 view. A factor outside 1 to 8 checks nothing.
void FormMain::checkViewScaleItems(int n) {
    const int m = PictDisp_->magnification();
    for (int i = 1; i <= 8; ++i) CmdZoom[i]->setChecked(m == 1 && i == n);
    for (int i : {2, 4}) CmdMagnify[i]->setChecked(m == i);
}

void FormMain::UpdateScrollBars() {
    const ruvel::ImageRecord& view = document_->viewImage;
    if (view.handle == 0) return;
    const ruvel::ScrollRange h = ruvel::ScrollRangeFor(view.width, PictDisp_->innerWidth());
    const ruvel::ScrollRange v = ruvel::ScrollRangeFor(view.height, PictDisp_->innerHeight());
    // A maximum below the current value moves the value, which runs the
    // change handling (unless the view is adjusting itself).
    HScrlDisp->setEnabled(h.enabled);
    HScrlDisp->setMaximum(h.maximum);
    if (h.enabled) HScrlDisp->setPageStep(h.largeChange);
    VscrlDisp->setEnabled(v.enabled);
    VscrlDisp->setMaximum(v.maximum);
    if (v.enabled) VscrlDisp->setPageStep(v.largeChange);
}

// The picture box's paint handling: the view, then the overlay over it.
void FormMain::paintHandling() {
    paintImageOnly();
    document_->XorRubberBand();
}

// A scroll bar moved: the view origin is its value, the picture origin that
// value times the factor (kept across changes of the factor).
void FormMain::HScrlDisp_Change(int value) {
    if (adjusting_) return;
    document_->setViewOriginX(value);
    repaintScrolled();
}

void FormMain::VscrlDisp_Change(int value) {
    if (adjusting_) return;
    document_->setViewOriginY(value);
    repaintScrolled();
}

// The view covers the box from its top-left corner as far as it reaches;
// only the rest needs the background (and loses any overlay lines there).
void FormMain::repaintScrolled() {
    const ruvel::ImageRecord& view = document_->viewImage;
    PictDisp_->clearOutside(view.width - view.originX, view.height - view.originY);
    paintHandling();
}

void FormMain::CmdAutoZoom_Click() {
    ruvel::Document& doc = *document_;
    if (!doc.hasPicture()) return;

    // Room from the picture box's top-left corner to the screen's
    // bottom-right corner; no allowance for frames, menus or task bars, but
    // the window's own status bar below the box keeps its place on the
    // screen. (The screen's far edges, so a window on a second screen is
    // measured against that screen.)
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QPoint boxInClient = PictDisp_->mapTo(centralWidget(), QPoint(0, 0));
    const int statusHeight = messageBar_->isVisibleTo(this) ? messageBar_->sizeHint().height() : 0;
    const double aw = area.x() + area.width() - frameGeometry().x() - boxInClient.x();
    const double ah =
        area.y() + area.height() - frameGeometry().y() - boxInClient.y() - statusHeight;
    const int n = ruvel::FitZoom(doc.baseImage.width, doc.baseImage.height, aw, ah);
    doc.setZoom(static_cast<int16_t>(std::min(n, 32767)));
    PictDisp_->setMagnification(1);
    zoomCommand(doc.zoom);

    // Fit the window to the view; the size handling follows, and the window
    // never goes below its first size. Like a window system, the fit grows
    // the window no lower than the screen's bottom edge, so the status bar
    // stays in sight (the scroll bar then reaches the rest of the view).
    // (The view's size at that factor, also while its build is held.)
    const int dx = doc.baseImage.width / doc.zoom - PictDisp_->innerWidth();
    const int dy = doc.baseImage.height / doc.zoom - PictDisp_->innerHeight();
    if (!isMaximized() && !isMinimized() && !isFullScreen()) {
        const QRect frame = frameGeometry();
        const int lowest = area.y() + area.height() - frame.y() - (frame.height() - height());
        resize(width() + dx, std::min(height() + dy, lowest));
    }

    doc.setViewOrigin(0, 0);
    adjusting_ = true;
    HScrlDisp->setValue(0);
    VscrlDisp->setValue(0);
    adjusting_ = false;
    PictDisp_->clearToBackground();
    paintHandling();
}

// Only the first showing counts: the size the window is first shown at
// becomes its minimum.
void FormMain::recordMinimumSize() {
    if (minHeight_ != 0) return;
    minWidth_ = width();
    minHeight_ = height();
    setMinimumSize(minWidth_, minHeight_);
}

void FormMain::firstActivation() {
    if (activated_) return;
    activated_ = true;
    recordMinimumSize();
    document_->UpdatePointerShape();
}

// The size hint is not enough: some window managers ignore it, so a window
// made smaller than its minimum is brought back here.
void FormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (minHeight_ == 0 || adjusting_ || isMinimized() || isMaximized() || isFullScreen()) return;
    const QSize size = event->size();
    if (size.height() >= minHeight_ && size.width() >= minWidth_) return;
    adjusting_ = true;
    resize(size.expandedTo(QSize(minWidth_, minHeight_)));
    adjusting_ = false;
}

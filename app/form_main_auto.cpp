// The switch between manual and automatic mode, and what the window says
// about the automatic run.
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "app/form_auto.h"
#include "app/form_effect.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "app/window_places.h"

void FormMain::CmdAutoMode_Click() {
    document_->setAutoMode(true);
    formAuto_->AutoModeEnable(-1);
    formParam_->show();
    showFormAuto();
    CmdRedraw_Click();  // the view now shows the marks over the picture
    // Strokes are laid by the automatic run: the moving line goes.
    if (document_->clickState != ruvel::ClickState::None) {
        document_->XorLastRubberLine();
        document_->DropLastRubberLine();
    }
}

void FormMain::CmdManualMode_Click() {
    document_->setAutoMode(false);
    formAuto_->AutoModeEnable(0);
    formParam_->show();
    formAuto_->hide();
    CmdRedraw_Click();
    // A zero-length moving line at the centre comes back.
    if (document_->clickState != ruvel::ClickState::None) {
        document_->AddRubberLine(document_->ox, document_->oy, document_->ox, document_->oy);
        document_->XorLastRubberLine();
    }
}

void FormMain::ambiguousCentreMark(const ruvel::CentreMarkRegions& found) {
    messageBar_->showMessage(tr("中心点の印があいまいです：%1 個の離れた領域（最大 %2 画素）")
                                 .arg(static_cast<qlonglong>(found.count))
                                 .arg(static_cast<qlonglong>(found.largest)));
}

void FormMain::showFormAuto() {
    placeTool(*formAuto_, autoPlaced_, {formEffect_});  // clear of the effect window
    formAuto_->show();
}

void FormMain::placeTool(QWidget& tool, bool& placed, std::initializer_list<const QWidget*> avoid) {
    if (tool.isVisible()) return;
    // Its frame is not known before it is shown: this window's serves.
    const QSize margins = frameGeometry().size() - size();
    const QRect menus(menuBar()->mapToGlobal(QPoint(0, 0)), menuBar()->size());
    if (placed && UsablePlace(QRect(tool.pos(), tool.size() + margins), ScreenAreas(), menus))
        return;
    placed = true;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect box(PictDisp_->mapToGlobal(QPoint(0, 0)), PictDisp_->size());
    QList<QRect> taken;
    for (const QWidget* other : avoid)
        if (other != nullptr && other->isVisible()) taken << other->frameGeometry();
    tool.move(PlaceBesideBox(frameGeometry(), box, tool.size() + margins,
                             screen ? screen->availableGeometry() : frameGeometry(), taken));
}

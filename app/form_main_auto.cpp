// The switch between manual and automatic mode, and what the window says
// about the automatic run.
#include <QGuiApplication>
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
    if (!autoPlaced_ && !formAuto_->isVisible()) {
        autoPlaced_ = true;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // Its frame is not known before it is shown: this window's serves.
        const QSize margins = frameGeometry().size() - size();
        const QRect box(PictDisp_->mapToGlobal(QPoint(0, 0)), PictDisp_->size());
        // Clear of the effect window when that shows there.
        QList<QRect> taken;
        if (formEffect_ != nullptr && formEffect_->isVisible())
            taken << formEffect_->frameGeometry();
        formAuto_->move(PlaceBesideBox(frameGeometry(), box, formAuto_->size() + margins,
                                       screen ? screen->availableGeometry() : frameGeometry(),
                                       taken));
    }
    formAuto_->show();
}

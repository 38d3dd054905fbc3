// The effect pointer mode in the main window: the pointer on the picture
// box goes to the effect tool (core/effect_tool.h), which decides
// everything; this file only converts positions and keys.
#include <QAction>
#include <QKeySequence>
#include <QStatusBar>
#include <cmath>

#include "app/effect_trouble_text.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "core/coordinates.h"

void FormMain::buildEffectTool() {
    effectTool_ = std::make_unique<ruvel::EffectTool>(*document_);
    // Undo, redo, the effect window: the guides follow the effects.
    connect(this, &FormMain::effectsChanged, this, [this] {
        effectTool_->refresh();
        // The selected effect, when it shows nothing, says why.
        const ruvel::Document& doc = *document_;
        const int32_t i = doc.selectedEffect();
        const ruvel::EffectTrouble trouble = doc.effectTrouble(i);
        if (trouble != ruvel::EffectTrouble::None)
            messageBar_->showMessage(
                UndrawnEffectText(doc.effects()[static_cast<std::size_t>(i)], i, trouble));
    });
    CmdDeleteEffect = new QAction(this);
    CmdDeleteEffect->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(CmdDeleteEffect, &QAction::triggered, this, &FormMain::deleteSelectedEffect);
    addAction(CmdDeleteEffect);
}

void FormMain::setEffectMode(bool on) {
    if (on == effectTool_->active()) return;
    // The stroke clicks start afresh afterwards: no half-laid stroke and
    // no overlay line is left over the effect's guides.
    if (on) document_->resetCentre();
    effectTool_->setActive(on);
    UpdateStatusText();
}

void FormMain::deleteSelectedEffect() {
    if (effectTool_->active()) effectTool_->deleteSelected();
}

void FormMain::previewShapesChanged() {
    PictDisp_->setPreviewShapes(document_->previewShapesOnBox());
}

bool FormMain::effectPointer(int event, int button, int shift, float x, float y) {
    if (!effectTool_->active()) return false;
    const ruvel::Document& doc = *document_;
    const ruvel::PointD p =
        ruvel::BoxToPicture({x, y}, doc.zoom, doc.viewImage.originX, doc.viewImage.originY);
    const bool shiftHeld = (shift & 1) != 0;
    switch (event) {
        case 0:
            if (button != 1) return true;  // the left button shapes
            effectTool_->press(p, shiftHeld,
                               formParam_->params().lineKind() == ruvel::LineKind::Parallel
                                   ? ruvel::EffectKind::Parallel
                                   : ruvel::EffectKind::Radial);
            break;
        case 1:
            effectTool_->move(p, shiftHeld);
            showPointerPosition(ruvel::PointerCaption(static_cast<int32_t>(std::lround(p.x)),
                                                      static_cast<int32_t>(std::lround(p.y))));
            break;
        default:
            effectTool_->release(p, shiftHeld);
            break;
    }
    // The effect window may have asked for a clip rectangle meanwhile, and
    // a release ends one.
    UpdateStatusText();
    return true;
}

// The effect window beside the main window: made with it, shown and hidden
// from the display menu, kept in its place between runs, and showing the
// document's selected effect whenever the effects change.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "app/effect_target.h"
#include "app/form_auto.h"
#include "app/form_effect.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "app/window_places.h"

namespace {

// The document as the effect window shapes it.
class DocumentEffects : public EffectTarget {
public:
    explicit DocumentEffects(ruvel::Document& doc) : doc_(doc) {}
    int32_t selectedEffect() const override { return doc_.selectedEffect(); }
    std::optional<ruvel::Effect> effectAt(int32_t index) const override {
        if (index < 0 || index >= static_cast<int32_t>(doc_.effects().size())) return std::nullopt;
        return doc_.effects()[static_cast<std::size_t>(index)];
    }
    void previewEffect(int32_t index, const ruvel::Effect& e) override {
        doc_.previewEffect(index, e);
    }
    void endEffectPreview() override { doc_.endEffectPreview(); }
    bool changeEffect(int32_t index, const ruvel::Effect& e) override {
        return doc_.changeEffect(index, e);
    }
    void startClipRectangleDrag() override { doc_.startClipRectangleDrag(); }
    void startPanelPick() override { doc_.startPanelPick(); }
    int32_t effectCount() const override { return static_cast<int32_t>(doc_.effects().size()); }
    void selectEffect(int32_t index) override { doc_.selectEffect(index); }
    int32_t duplicateEffect(int32_t index) override { return doc_.duplicateEffect(index); }
    bool moveEffect(int32_t from, int32_t to) override { return doc_.moveEffect(from, to); }
    void startClipPolygon() override { doc_.startClipPolygon(); }
    ruvel::EffectTrouble troubleOf(int32_t index) const override {
        return doc_.effectTrouble(index);
    }
    ruvel::EffectPage page() const override {
        if (doc_.baseImage.handle == 0) return {};
        ruvel::EffectPage page;
        page.width = doc_.baseImage.width;
        page.height = doc_.baseImage.height;
        return page;
    }

private:
    ruvel::Document& doc_;
};

}  // namespace

void FormMain::buildEffectWindow() {
    effectTarget_ = std::make_unique<DocumentEffects>(*document_);
    formEffect_ = new FormEffect(*effectTarget_, dialogs_, this);
    formEffect_->createWinId();
    formEffect_->windowHandle()->setTransientParent(windowHandle());
    effectPlaced_ = RestoreWindowPlace(*formEffect_, "effect");
    connect(this, &FormMain::effectsChanged, formEffect_, &FormEffect::showSelectedEffect);

    CmdEffectWindow = new QAction(FormEffect::menuCaption(), this);
    CmdEffectWindow->setCheckable(true);
    MenuDisp->addAction(CmdEffectWindow);
    connect(CmdEffectWindow, &QAction::triggered, this, [this](bool on) {
        if (on)
            showFormEffect();
        else
            formEffect_->hide();
    });
    connect(MenuDisp, &QMenu::aboutToShow, this,
            [this] { CmdEffectWindow->setChecked(formEffect_->isVisible()); });
}

void FormMain::showFormEffect() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : frameGeometry();
    // Its frame is not known before it is shown: this window's serves.
    const QSize margins = frameGeometry().size() - size();
    if (!effectSized_) {
        // As tall as its parameters, but never taller than the screen:
        // there they scroll. A frame's height more is left free, since a
        // desktop may put the inside where the frame was asked to go (the
        // frame is unknown before the first showing), and the title bar
        // must stay on the screen.
        effectSized_ = true;
        QSize first = formEffect_->sizeHint();
        first.setHeight(std::min(first.height(), available.height() - 2 * margins.height()));
        formEffect_->resize(first);
    }
    // Clear of the other tool windows that show, which may sit there.
    placeTool(*formEffect_, effectPlaced_, {formParam_, formAuto_});
    formEffect_->showSelectedEffect();
    formEffect_->show();
    formEffect_->raise();
}

void FormMain::keepEffectWindowPlace() {
    SaveWindowPlace(*formEffect_, "effect");
    delete formEffect_;
    formEffect_ = nullptr;
}

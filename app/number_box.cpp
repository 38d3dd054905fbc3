#include "app/number_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Keys that neither type nor edit: moving the cursor, selecting, focus.
bool movesOnly(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return true;
        default:
            return false;
    }
}

// Whether the key may reach the box; Enter commits first.
bool passes(const QKeyEvent& key, const QString& extra, const std::function<void()>& commit) {
    const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (held != Qt::NoModifier) return false;
    const int code = key.key();
    if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        commit();
        return true;
    }
    if (code == Qt::Key_Backspace || movesOnly(code)) return true;
    const QString typed = key.text();
    if (typed.size() != 1) return false;
    const QChar c = typed.front();
    return (c >= u'0' && c <= u'9') || extra.contains(c);
}

}  // namespace

NumberBoxFilter::NumberBoxFilter(QLineEdit* box, QString extraCharacters,
                                 std::function<void()> commit)
    : QObject(box), extra_(std::move(extraCharacters)), commit_(std::move(commit)) {
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(this);
}

bool NumberBoxFilter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return !passes(static_cast<const QKeyEvent&>(*event), extra_, commit_);
        case QEvent::InputMethod:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button pastes the selection on X11.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
    }
}

/*
 * Keeps a line edit to numeric input. The filter is the box's child and is installed on it, so it
 * sees each key, input method and mouse event before the box does. Digits, the extra characters
 * given, cursor and focus keys and shortcuts that only select, copy or delete pass. Other typed
 * text, other modified keys, input method events and middle clicks are swallowed. Paste inserts
 * the trimmed clipboard text only when every character is accepted. Enter calls the commit
 * callback and still reaches the box.
 */
#include "app/number_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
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

// Shortcuts that select, copy or take text away, never put any in.
bool editsWithoutTyping(const QKeyEvent& key) {
    // These pass through even with Ctrl held, because any other modified key is swallowed further
    // down.
    return key.matches(QKeySequence::SelectAll) || key.matches(QKeySequence::Copy) ||
           key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Delete) ||
           key.matches(QKeySequence::DeleteStartOfWord) ||
           key.matches(QKeySequence::DeleteEndOfWord) ||
           key.matches(QKeySequence::MoveToPreviousWord) ||
           key.matches(QKeySequence::MoveToNextWord) ||
           key.matches(QKeySequence::SelectPreviousWord) ||
           key.matches(QKeySequence::SelectNextWord) ||
           key.matches(QKeySequence::SelectStartOfLine) ||
           key.matches(QKeySequence::SelectEndOfLine);
}

}  // namespace

NumberBoxFilter::NumberBoxFilter(QLineEdit* box, QString extraCharacters,
                                 std::function<void()> commit)
    : QObject(box), extra_(std::move(extraCharacters)), commit_(std::move(commit)) {
    // Menus, drops and input methods could put text in without a key press, so they are shut off
    // here.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(this);
}

bool NumberBoxFilter::accepts(QChar c) const {
    return (c >= u'0' && c <= u'9') || extra_.contains(c);
}

void NumberBoxFilter::pasteNumber(QLineEdit& box) const {
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty()) return;
    // All or nothing: "-5" is dropped whole when the extra characters hold no minus sign, and an
    // empty clipboard inserts nothing.
    for (const QChar c : text)
        if (!accepts(c)) return;
    box.insert(text);
}

bool NumberBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.matches(QKeySequence::Paste)) {
                if (auto* box = qobject_cast<QLineEdit*>(watched)) pasteNumber(*box);
                // True even when nothing was inserted, so the box's own paste never runs.
                return true;
            }
            if (editsWithoutTyping(key)) return false;
            // Shift and the keypad flag are ignored, so shifted characters and keypad digits still
            // reach the character check.
            const Qt::KeyboardModifiers held =
                key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            const int code = key.key();
            // Ctrl with the cursor keys moves by words or to the ends.
            if (movesOnly(code) && (held & ~Qt::ControlModifier) == Qt::NoModifier) return false;
            if (held != Qt::NoModifier) return true;
            if (code == Qt::Key_Return || code == Qt::Key_Enter) {
                commit_();
                // False lets the box handle Enter as well, after the commit has run.
                return false;
            }
            if (code == Qt::Key_Backspace || code == Qt::Key_Delete) return false;
            const QString typed = key.text();
            // Swallowed unless the key yields exactly one accepted character: "7" passes, while
            // "a" or a key with empty text is dropped.
            return typed.size() != 1 || !accepts(typed.front());
        }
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

// The tool windows' number boxes: the characters typed into a box are only
// the digits and the few extra characters it allows ("." for angles, "-"
// for the offset). Enter commits the text first and then reaches the box.
// The usual editing keys work: Backspace and Delete, the cursor keys (with
// Shift to select), Home and End, Ctrl+A, and copying and cutting with the
// keyboard. A paste (Ctrl+V, Shift+Insert) is taken only when the
// clipboard holds nothing but characters the box accepts (surrounding
// blanks dropped). Every other key held with Ctrl, Alt or Meta is
// discarded, and every other way in is closed: no context menu, no paste
// with the middle button, no drop, no input method.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

class NumberBoxFilter : public QObject {
public:
    // Installs itself on `box` (which owns it) and closes the other ways in.
    NumberBoxFilter(QLineEdit* box, QString extraCharacters, std::function<void()> commit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepts(QChar c) const;
    // Pastes the clipboard's text when it is made only of accepted characters.
    void pasteNumber(QLineEdit& box) const;

    QString extra_;
    std::function<void()> commit_;
};

// The tool windows' number boxes: text changes only through the digits,
// backspace and the few extra characters a box allows ("." for angles, "-"
// for the offset). Enter commits the text first and then reaches the box.
// Keys held with Ctrl, Alt or Meta (the clipboard and undo shortcuts among
// them) and every other typing or editing key are discarded; keys that only
// move the cursor or the focus pass. Every other way in is closed: no paste
// from a menu or the middle button, no drop, no input method.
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
    QString extra_;
    std::function<void()> commit_;
};

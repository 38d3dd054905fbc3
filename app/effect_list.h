// The effect window's list of effects, top layer first: each effect's name
// (edited in place) and whether it shows (its box), the selected one
// selected; buttons to raise or lower it, copy it and lock it. Every change
// goes to the document through the EffectTarget as one history step; the
// list is filled again from the target after each.
#pragma once

#include <QWidget>
#include <cstdint>

class EffectTarget;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class EffectList : public QWidget {
    Q_OBJECT
public:
    EffectList(EffectTarget& target, QWidget* parent = nullptr);

    // Fills the list from the target again.
    void refresh();

    QListWidget* list = nullptr;  // row 0: the effect drawn last (on top)
    QPushButton* raiseButton = nullptr;
    QPushButton* lowerButton = nullptr;
    QPushButton* duplicateButton = nullptr;
    QPushButton* lockButton = nullptr;

    // The list's row of effect `index`, and back.
    int rowOf(int32_t index) const;
    int32_t indexOf(int row) const;

private:
    void itemChanged(QListWidgetItem* item);
    void rowChosen(int row);
    void move(int32_t by);

    EffectTarget& target_;
    bool filling_ = false;
};

/*
 * Shows the target's effects in reverse index order, top layer first, and turns list edits and
 * button presses into EffectTarget calls; it holds no effects of its own. Each handler reads an
 * effect through effectAt, changes a copy, and hands it back through changeEffect, duplicateEffect
 * or moveEffect. refresh rebuilds the texts, check boxes and button states from the target.
 * filling_ is set for the whole of refresh so that the list's own itemChanged and
 * currentRowChanged signals do not write back what refresh is setting.
 */
#include "app/effect_list.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/effect_target.h"

EffectList::EffectList(EffectTarget& target, QWidget* parent) : QWidget(parent), target_(target) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list = new QListWidget(this);
    // Limits the list's height to six text lines.
    list->setMaximumHeight(list->fontMetrics().height() * 6);
    list->setToolTip(tr("名前はダブルクリックで変更、チェックで表示"));
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    raiseButton = new QPushButton(tr("上へ"), this);
    lowerButton = new QPushButton(tr("下へ"), this);
    duplicateButton = new QPushButton(tr("複製"), this);
    lockButton = new QPushButton(tr("ロック"), this);
    lockButton->setCheckable(true);
    for (QPushButton* b : {raiseButton, lowerButton, duplicateButton, lockButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(list, &QListWidget::itemChanged, this, &EffectList::itemChanged);
    connect(list, &QListWidget::currentRowChanged, this, &EffectList::rowChosen);
    // Raising means a higher index, which is drawn later; rowOf shows higher indices nearer row 0.
    connect(raiseButton, &QPushButton::clicked, this, [this] { move(+1); });
    connect(lowerButton, &QPushButton::clicked, this, [this] { move(-1); });
    // Works only with a selection; the returned index of the copy is not used here.
    connect(duplicateButton, &QPushButton::clicked, this, [this] {
        const int32_t selected = target_.selectedEffect();
        if (selected >= 0) target_.duplicateEffect(selected);
    });
    // When effectAt returns nothing, for instance with nothing selected, the click changes nothing
    // in the document.
    connect(lockButton, &QPushButton::clicked, this, [this](bool on) {
        const int32_t selected = target_.selectedEffect();
        std::optional<ruvel::Effect> e = target_.effectAt(selected);
        if (!e) return;
        e->locked = on;
        target_.changeEffect(selected, *e);
    });
    refresh();
}

// With 3 effects, index 2 is row 0 and index 0 is row 2. An index of -1 stays -1, so setCurrentRow
// clears the selection.
int EffectList::rowOf(int32_t index) const {
    return index < 0 ? -1 : static_cast<int>(target_.effectCount() - 1 - index);
}

// The inverse of rowOf: with 3 effects, row 0 gives index 2, and row -1 gives -1.
int32_t EffectList::indexOf(int row) const {
    return row < 0 ? -1 : target_.effectCount() - 1 - row;
}

void EffectList::refresh() {
    filling_ = true;
    const int32_t count = target_.effectCount();
    // Items are made or dropped only when the number changes: this runs
    // from the list's own signals too, which must not lose their item.
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    while (list->count() < count) {
        auto* item = new QListWidgetItem(list);
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    }
    // Assumes effectAt returns a value for every index below effectCount, because the result is
    // dereferenced directly.
    for (int32_t i = 0; i < count; ++i) {
        const ruvel::Effect e = *target_.effectAt(i);
        QListWidgetItem* item = list->item(rowOf(i));
        item->setText(QString::fromStdString(ruvel::EffectDisplayName(e)));
        item->setCheckState(e.hidden ? Qt::Unchecked : Qt::Checked);
        item->setToolTip(e.locked ? tr("ロック中") : QString());
    }
    const int32_t selected = target_.selectedEffect();
    list->setCurrentRow(rowOf(selected));
    const std::optional<ruvel::Effect> e = target_.effectAt(selected);
    // With count 3 and selected 2, raise is disabled and lower is enabled; with nothing selected,
    // every button is disabled.
    raiseButton->setEnabled(e && selected + 1 < count);
    lowerButton->setEnabled(e && selected > 0);
    duplicateButton->setEnabled(e.has_value());
    lockButton->setEnabled(e.has_value());
    lockButton->setChecked(e && e->locked);
    filling_ = false;
}

void EffectList::itemChanged(QListWidgetItem* item) {
    if (filling_) return;
    // A single signal covers both a toggled check box and a finished rename, so both fields are
    // read back from the item.
    const int32_t index = indexOf(list->row(item));
    std::optional<ruvel::Effect> e = target_.effectAt(index);
    if (!e) return;
    ruvel::Effect changed = *e;
    changed.hidden = item->checkState() != Qt::Checked;
    // A name left as the kind's own stays unnamed; a name too long is cut.
    QString text = item->text().trimmed();
    while (static_cast<std::size_t>(text.toUtf8().size()) > ruvel::kEffectNameLimit) text.chop(1);
    // If the typed name equals the display name of an unnamed copy, the stored name stays empty,
    // so the kind's own name keeps applying.
    ruvel::Effect unnamed = changed;
    unnamed.name.clear();
    const std::string name = text.toStdString();
    changed.name = name == ruvel::EffectDisplayName(unnamed) ? std::string() : name;
    // When the target refuses the change, refresh restores the item's text and check box from the
    // stored effect.
    if (!target_.changeEffect(index, changed)) refresh();
}

void EffectList::rowChosen(int row) {
    if (filling_) return;
    // Row -1, meaning no current row, selects index -1.
    target_.selectEffect(indexOf(row));
}

void EffectList::move(int32_t by) {
    const int32_t selected = target_.selectedEffect();
    // The indices are not checked here; the enabled states set by refresh keep clicks in range,
    // and moveEffect decides the rest.
    if (selected >= 0) target_.moveEffect(selected, selected + by);
}

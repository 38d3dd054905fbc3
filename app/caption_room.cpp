#include "app/caption_room.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kGap = 2;    // pixels between a caption's text and what follows
constexpr int kInset = 8;  // a group box's border to the captions inside it

QString textOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return QString();
}

// Labels, options and check boxes with a text (push buttons centre theirs).
bool isCaption(const QWidget* w) {
    return (qobject_cast<const QLabel*>(w) ||
            (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QPushButton*>(w))) &&
           !textOf(w).isEmpty();
}

bool isContainer(const QWidget* w) {
    return qobject_cast<const QGroupBox*>(w) != nullptr ||
           w->metaObject() == &QWidget::staticMetaObject;
}

// Where a caption's text lies in window coordinates, as far as its glyphs
// reach: a label's from its contents' left edge, an option's or check
// box's after its mark; vertically a label's from the top, the others'
// centred on their height.
QRect textRect(const QWidget* w, const QWidget& window) {
    const QPoint at = w->mapTo(&window, QPoint(0, 0));
    const QRect ink = w->fontMetrics().boundingRect(textOf(w));
    const int h = std::min(w->sizeHint().height(), w->height());
    if (auto* label = qobject_cast<const QLabel*>(w))
        return QRect(at + QPoint(label->contentsRect().left() + label->margin() + ink.left(), 0),
                     QSize(ink.width(), h));
    QStyleOptionButton option;
    option.initFrom(w);
    option.text = textOf(w);
    const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
    const QRect contents = w->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
    return QRect(at + QPoint(contents.left() + ink.left(), (w->height() - h) / 2),
                 QSize(ink.width(), h));
}

QRect inWindow(const QWidget* w, const QWidget& window) {
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// Two controls are shown together unless a hidden container holds one of
// them and not the other (the line window's two width groups share a place).
bool shownTogether(const QWidget* a, const QWidget* b, const QWidget& window) {
    for (const QWidget* p = a->parentWidget(); p && p != &window; p = p->parentWidget())
        if (p->isHidden() && !p->isAncestorOf(b)) return false;
    for (const QWidget* p = b->parentWidget(); p && p != &window; p = p->parentWidget())
        if (p->isHidden() && !p->isAncestorOf(a)) return false;
    return true;
}

void moveBy(QWidget* w, int dx) {
    w->move(w->x() + dx, w->y());
}

// One pass; true when something moved.
bool makeRoom(QWidget& window, QList<QWidget*>& controls, QMap<QSlider*, int>& sliderLeft) {
    bool moved = false;
    for (QWidget* c : controls) {
        if (!isCaption(c)) continue;
        const int need = c->sizeHint().width();
        if (c->width() < need) {
            c->resize(need, c->height());
            moved = true;
        }
        for (QWidget* o : controls) {
            if (o == c || o->isAncestorOf(c) || c->isAncestorOf(o) || !shownTogether(c, o, window))
                continue;
            const QRect text = textRect(c, window);
            const QRect other = isCaption(o) ? textRect(o, window) : inWindow(o, window);
            if (!other.intersects(text)) continue;
            const int clear = text.right() + 1 + kGap;  // where what follows may start
            auto* slider = qobject_cast<QSlider*>(o);
            if (other.left() > text.left() && slider) {
                sliderLeft[slider] = std::max(sliderLeft.value(slider, 0), clear);
                const QRect g = inWindow(slider, window);
                slider->setGeometry(slider->x() + clear - g.left(), slider->y(),
                                    g.right() + 1 - clear, slider->height());
            } else if (other.left() > text.left() && isCaption(o)) {
                moveBy(o, clear - other.left());
            } else if (other.left() > text.left()) {
                // A fixed control: the caption goes left, as far as its
                // container allows.
                moveBy(c, std::max(other.left() - kGap - text.width() - text.left(), -c->x()));
            } else {
                continue;  // met from the other side when that one is checked
            }
            moved = true;
        }
    }
    // A column of sliders keeps one left edge.
    QMap<QPair<int, int>, int> columnLeft;
    const auto column = [&window](QSlider* s) {
        const QRect g = inWindow(s, window);
        return qMakePair(g.right(), s->property("ruvelColumn").toInt());
    };
    for (auto it = sliderLeft.begin(); it != sliderLeft.end(); ++it)
        columnLeft[column(it.key())] = std::max(columnLeft.value(column(it.key()), 0), it.value());
    for (QWidget* o : controls) {
        auto* s = qobject_cast<QSlider*>(o);
        if (!s || !columnLeft.contains(column(s))) continue;
        const QRect g = inWindow(s, window);
        const int left = columnLeft[column(s)];
        if (g.left() >= left) continue;
        s->setGeometry(s->x() + left - g.left(), s->y(), g.right() + 1 - left, s->height());
        moved = true;
    }
    return moved;
}

}  // namespace

void MakeRoomForCaptions(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window && !isContainer(w)) controls << w;
    // A slider's column: its original left edge in the window.
    for (QWidget* w : controls)
        if (auto* s = qobject_cast<QSlider*>(w))
            s->setProperty("ruvelColumn", inWindow(s, window).left());
    QMap<QSlider*, int> sliderLeft;
    for (int pass = 0; pass < 8 && makeRoom(window, controls, sliderLeft); ++pass) {
    }
    // Group boxes keep the captions that lie over them inside.
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        const QRect area = inWindow(box, window);
        int right = area.right();
        for (QWidget* c : controls) {
            if (!isCaption(c)) continue;
            const QRect text = textRect(c, window);
            if (text.left() >= area.left() && text.left() < area.right() &&
                text.top() >= area.top() && text.bottom() <= area.bottom())
                right = std::max(right, text.right() + kInset);
        }
        if (right > area.right()) box->resize(box->width() + right - area.right(), box->height());
    }
    // The window shows everything whole.
    int reach = window.width();
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window) reach = std::max(reach, inWindow(w, window).right() + 1);
    if (reach > window.width()) {
        if (window.minimumWidth() == window.maximumWidth()) window.setFixedWidth(reach);
        window.resize(reach, window.height());
    }
}

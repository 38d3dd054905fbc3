// Every caption whole, in both languages: each label, option, check box and
// button of every window is at least as large as its text needs, and no
// other control covers part of that text. Run at the default scale and
// again at QT_SCALE_FACTOR=2.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTranslator>
#include <QtTest>

#include "app/form_auto.h"
#include "app/form_effect.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/form_version.h"
#include "app/translations.h"
#include "scripted_dialogs.h"

namespace {

QString textOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return QString();
}

bool isCaption(const QWidget* w) {
    return (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)) &&
           !textOf(w).isEmpty();
}

// A container only groups other controls and has no text of its own.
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
    if (qobject_cast<const QPushButton*>(w)) return QRect(at, w->size());  // its whole face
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

// The room a push button's face leaves its text, and the room it needs
// (wrapped onto further lines if the button wraps its caption).
bool pushButtonHoldsItsText(const QPushButton* b) {
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    const QRect room = b->rect().adjusted(margin / 2, margin / 2, -margin / 2, -margin / 2);
    const QRect needed =
        b->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
    return room.contains(needed);
}

QString describe(const QWidget* w) {
    return QString("\"%1\" at %2,%3 %4x%5 needs %6x%7")
        .arg(textOf(w))
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height())
        .arg(w->sizeHint().width())
        .arg(w->sizeHint().height());
}

// What is wrong with the window's captions, one line each.
QStringList cutCaptions(QWidget& window) {
    QStringList faults;
    QList<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window && w->isVisibleTo(&window) && !isContainer(w) &&
            !qobject_cast<QStatusBar*>(w->parentWidget()))  // its text follows the state
            shown << w;
    const QString where = window.windowTitle() + ": ";
    for (QWidget* w : shown) {
        if (!isCaption(w)) continue;
        if (auto* button = qobject_cast<const QPushButton*>(w)) {
            if (!pushButtonHoldsItsText(button)) faults << where + "cut: " + describe(w);
        } else if (w->width() < w->sizeHint().width()) {
            faults << where + "cut: " + describe(w);
        }
        const QRect text = textRect(w, window);
        for (QWidget* other : shown) {
            if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other)) continue;
            const QRect covers = isCaption(other)
                                     ? textRect(other, window)
                                     : QRect(other->mapTo(&window, QPoint(0, 0)), other->size());
            if (covers.intersects(text))
                faults << where + "overlaps " + other->metaObject()->className() + " " +
                              textOf(other) + ": " + describe(w);
        }
    }
    return faults;
}

void removeTranslators() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace

class CaptionsWholeTest : public QObject {
    Q_OBJECT

private slots:
    void everyCaptionWhole_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("Japanese") << int(ruvel::UiLanguage::Japanese);
        QTest::newRow("English") << int(ruvel::UiLanguage::English);
    }
    void everyCaptionWhole() {
        QFETCH(int, language);
        const auto lang = static_cast<ruvel::UiLanguage>(language);
        // Japanese needs no file of the program's own (Qt's may be missing).
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), lang) ||
                lang == ruvel::UiLanguage::Japanese);
        ScriptedDialogs dialogs;
        FormMain window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FormParam& param = window.formParam();
        param.show();
        window.formAuto().show();
        window.CmdEffectWindow->trigger();
        // With room for every parameter: on a screen as short as this one
        // they scroll, out of sight under the presets.
        window.formEffect().resize(window.formEffect().sizeHint());
        QCoreApplication::processEvents();  // the scroll bar goes with the next layout
        FormVersion about(&window);
        about.show();
        QStringList faults;
        for (QWidget* w : std::initializer_list<QWidget*>{&window, &param, &window.formAuto(),
                                                          &window.formEffect(), &about})
            faults += cutCaptions(*w);
        // The width in pixels shares its place with the width by angle.
        param.OptHaba[1]->setChecked(true);
        faults += cutCaptions(param);
        param.OptHaba[0]->setChecked(true);
        about.hide();
        removeTranslators();
        faults.removeDuplicates();
        for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 captions not whole").arg(faults.size())));
    }
};

QTEST_MAIN(CaptionsWholeTest)
#include "ui_captions_whole.moc"

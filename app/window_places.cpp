#include "app/window_places.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

#include "app/user_settings.h"

namespace {

QString settingKey(const QString& key) {
    return "windows/" + key + "/position";
}

constexpr char kShownProperty[] = "ruvelWindowShown";

// Marks a window the first time it shows.
class ShownWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) watched->setProperty(kShownProperty, true);
        return false;
    }
};

}  // namespace

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) areas << s->availableGeometry();
    return areas;
}

bool UsablePlace(const QRect& frame, const QList<QRect>& screens, const QRect& keepClear) {
    // The title bar's two ends, a little inside the frame's corners.
    const QPoint left = frame.topLeft() + QPoint(8, 8);
    const QPoint right(frame.left() + std::max(8, std::min(frame.width(), 200) - 8),
                       frame.top() + 8);
    const auto onScreen = [&screens](const QPoint& p) {
        return std::any_of(screens.begin(), screens.end(),
                           [&p](const QRect& s) { return s.contains(p); });
    };
    if (!onScreen(left) || !onScreen(right)) return false;
    return keepClear.isEmpty() || !frame.intersects(keepClear);
}

bool RestoreWindowPlace(QWidget& window, const QString& key) {
    window.installEventFilter(new ShownWatcher(&window));
    const auto settings = user_settings::open();
    if (!settings) return false;
    const QVariant kept = settings->value(settingKey(key));
    if (!kept.isValid()) return false;
    const QPoint place = kept.toPoint();
    // The title bar must be on a screen for the user to reach it.
    if (!UsablePlace(QRect(place, window.size()), ScreenAreas())) return false;
    window.move(place);
    return true;
}

void SaveWindowPlace(const QWidget& window, const QString& key) {
    // A window never shown has no place of its own yet (the desktop places
    // it when it first shows); keep the last one instead.
    if (!window.property(kShownProperty).toBool()) return;
    if (const auto settings = user_settings::open())
        settings->setValue(settingKey(key), window.pos());
}

QPoint PlaceBesideBox(const QRect& main, const QRect& box, const QSize& tool, const QRect& screen,
                      const QList<QRect>& taken) {
    int x = main.right() + 1;
    if (x + tool.width() > screen.right() + 1) {
        x = main.left() - tool.width();
        if (x < screen.left()) x = screen.right() + 1 - tool.width();
    }
    x = std::max(x, screen.left());
    // Level with the box. Beside the main window it may rise to stay on
    // the screen; over the main window it stays below the menus.
    int y = std::max(box.top(), screen.top());
    const bool beside = x > main.right() || x + tool.width() <= main.left();
    if (beside && y + tool.height() > screen.bottom() + 1)
        y = std::max(screen.bottom() + 1 - tool.height(), screen.top());
    // Below every other tool window it would cover; each move down can only
    // meet frames further down, so this ends.
    int below = y;
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& other : taken) {
            if (QRect(QPoint(x, below), tool).intersects(other)) {
                below = other.bottom() + 1;
                moved = true;
            }
        }
    }
    if (below + tool.height() <= screen.bottom() + 1) y = below;
    return QPoint(x, y);
}

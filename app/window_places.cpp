#include "app/window_places.h"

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

}  // namespace

bool RestoreWindowPlace(QWidget& window, const QString& key) {
    const auto settings = user_settings::open();
    if (!settings) return false;
    const QVariant kept = settings->value(settingKey(key));
    if (!kept.isValid()) return false;
    const QPoint place = kept.toPoint();
    // The title bar's corner must be on a screen for the user to reach it.
    if (QGuiApplication::screenAt(place + QPoint(8, 8)) == nullptr) return false;
    window.move(place);
    return true;
}

void SaveWindowPlace(const QWidget& window, const QString& key) {
    // A window never shown has no place of its own yet (the desktop places
    // it when it first shows); keep the last one instead.
    if (window.windowHandle() == nullptr) return;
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

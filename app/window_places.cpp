#include "app/window_places.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

// ~/.config/ruvel/ruvel.conf, beside the parameter file's fallback place.
QSettings settings() {
    return QSettings("ruvel", "ruvel");
}

QString settingKey(const QString& key) {
    return "windows/" + key + "/position";
}

}  // namespace

void RestoreWindowPlace(QWidget& window, const QString& key) {
    const QVariant kept = settings().value(settingKey(key));
    if (!kept.isValid()) return;
    const QPoint place = kept.toPoint();
    // The title bar's corner must be on a screen for the user to reach it.
    if (QGuiApplication::screenAt(place + QPoint(8, 8)) == nullptr) return;
    window.move(place);
}

void SaveWindowPlace(const QWidget& window, const QString& key) {
    // A window never shown has no place of its own yet (the desktop places
    // it when it first shows); keep the last one instead.
    if (window.windowHandle() == nullptr) return;
    settings().setValue(settingKey(key), window.pos());
}

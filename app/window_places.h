// Where the tool windows were: kept in the user's settings (QSettings, the
// user's configuration folder) when the program ends and put back at the
// next start. A place that lies on no screen any more (a screen was
// unplugged) is not used, so a window never opens out of reach.
#pragma once

class QString;
class QWidget;

// Moves `window` to the place kept under `key`, if there is one on a screen.
void RestoreWindowPlace(QWidget& window, const QString& key);
// Keeps the window's current place under `key`; nothing for a window that
// has never been shown.
void SaveWindowPlace(const QWidget& window, const QString& key);

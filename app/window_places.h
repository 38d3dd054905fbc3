// Where the tool windows were: kept in the user's settings (QSettings, the
// user's configuration folder) when the program ends and put back at the
// next start. A place whose title bar lies on no screen any more (a screen
// was unplugged) is not used, so a window never opens out of reach; nor is
// one over the main window's menus (the main window checks when it shows
// a tool window).
#pragma once

#include <QList>
#include <QRect>

class QPoint;
class QSize;
class QString;
class QWidget;

// Moves `window` to the place kept under `key`, if there is one on a screen;
// true when it was moved. From here on the window's showing is watched, so
// that SaveWindowPlace knows whether it has a place of its own.
bool RestoreWindowPlace(QWidget& window, const QString& key);
// Keeps the window's current place under `key`; nothing for a window that
// has never been shown (its place would be wherever it was made).
void SaveWindowPlace(const QWidget& window, const QString& key);

// Whether a window's frame may stand at `frame`: both ends of its title bar
// lie on one of `screens` (their available areas), and it covers nothing of
// `keepClear` (the main window's menu bar).
bool UsablePlace(const QRect& frame, const QList<QRect>& screens, const QRect& keepClear = {});
// The available areas of the screens there are.
QList<QRect> ScreenAreas();

// Where a tool window's frame (of size `tool`) goes so that it opens beside
// the picture box `box` of the main window framed by `main` (all in screen
// pixels) on `screen`: right of the main window, else left of it, else at
// the screen's right edge. Its top is level with the box's; only beside
// the main window may it rise to stay on the screen, so it never covers
// the main window's menus. Frames in `taken` (the other tool windows that
// show) are not covered either: the window goes below them, when it still
// fits on the screen there.
QPoint PlaceBesideBox(const QRect& main, const QRect& box, const QSize& tool, const QRect& screen,
                      const QList<QRect>& taken = {});

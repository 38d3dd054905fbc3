// ruvel: lays concentration and speed lines over a grey picture.
// Usage: ruvel [PICTURE]  (any picture file; a desktop's "Open with" hands it over)
#include <QApplication>
#include <QTimer>

#include "app/dialogs.h"
#include "app/form_main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ruvel");
    QApplication::setApplicationVersion(RUVEL_VERSION);

    QtDialogs dialogs;
    FormMain window(dialogs, FormMain::DefaultParameterFile());
    window.show();

    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        const QString picture = args.at(1);
        // After the window is up, so its first size stays its minimum.
        QTimer::singleShot(0, &window, [&window, picture] { window.openPicture(picture); });
    }
    return app.exec();
}

// ruvel: lays concentration and speed lines over a grey picture.
// Usage: ruvel [--lang ja|en] [PICTURE.bmp]  (a desktop's "Open with" hands
// the file over)
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "app/dialogs.h"
#include "app/form_main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ruvel");
    QApplication::setApplicationVersion(RUVEL_VERSION);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("picture", "A picture to open.", "[PICTURE]");
    parser.process(app);

    QtDialogs dialogs;
    FormMain window(dialogs, FormMain::DefaultParameterFile());
    window.show();

    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) {
        const QString picture = args.at(0);
        // After the window is up, so its first size stays its minimum.
        QTimer::singleShot(0, &window, [&window, picture] { window.openPicture(picture); });
    }
    return app.exec();
}

// ruvel: lays concentration and speed lines over a grey picture.
// Usage: ruvel [PICTURE]  (any picture file; a desktop's "Open with" hands it over)
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/form_main.h"

namespace {

constexpr const char* kNoDisplay =
    "ruvel: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)\n";

// While the application object is being made, Qt's messages are held back:
// when no display can be reached it reports that in several lines and then
// aborts, and one clear line (with exit status 1) serves the user better.
// On success the held messages are passed on.
bool g_starting = true;
std::vector<std::string> g_heldMessages;
QtMessageHandler g_defaultHandler = nullptr;

void startUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!g_starting) {
        g_defaultHandler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    g_heldMessages.push_back(text.toStdString());
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("ruvel");
    QCoreApplication::setApplicationVersion(RUVEL_VERSION);

    // The options are read before any window system is needed, so --help
    // and --version work without a display.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription("集中線・流線を描くツール");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("picture", "開く画像 (BMP)", "[PICTURE.bmp]");
    if (!parser.parse(args)) {
        std::fprintf(stderr, "ruvel: %s\n", qPrintable(parser.errorText()));
        std::fputs("Try 'ruvel --help'.\n", stderr);
        return 2;
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        QString text = parser.helpText();
        text.replace("<executable_name>", "ruvel");
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("ruvel %s\n", RUVEL_VERSION);
        return 0;
    }
    // Only the first picture is opened.
    const QStringList pictures = parser.positionalArguments();

    if (!envSet("QT_QPA_PLATFORM") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    g_defaultHandler = qInstallMessageHandler(startUpMessages);
    QApplication app(argc, argv);
    g_starting = false;
    for (const std::string& m : g_heldMessages) std::fprintf(stderr, "%s\n", m.c_str());
    g_heldMessages.clear();

    QtDialogs dialogs;
    FormMain window(dialogs, FormMain::DefaultParameterFile());
    window.show();
    // Restored work is not replaced by a picture named on the command line.
    const bool restored = window.startRecovery(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
            .filePath("recovery"));

    if (!pictures.isEmpty() && !restored) {
        const QString picture = pictures.first();
        // After the window is up, so its first size stays its minimum.
        QTimer::singleShot(0, &window, [&window, picture] { window.openPicture(picture); });
    }
    return app.exec();
}

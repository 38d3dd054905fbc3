// ruvel: lays concentration and speed lines over a grey picture.
// Usage: ruvel [--lang ja|en] [PICTURE]  (any picture file; a desktop's "Open
// with" hands it over)
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/form_main.h"
#include "app/translations.h"
#include "core/ui_language.h"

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

// The options, their texts in `language`.
struct Options {
    QCommandLineOption help, version, lang;
};
Options describeOptions(QCommandLineParser& parser, ruvel::UiLanguage language) {
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption lang(
        "lang",
        CommandLineText(
            language, QT_TRANSLATE_NOOP("CommandLine", "画面の言語: ja (日本語) または en (英語)")),
        "ja|en");
    parser.addOption(lang);
    parser.addPositionalArgument(
        "picture", CommandLineText(language, QT_TRANSLATE_NOOP("CommandLine", "開く画像")),
        "[PICTURE]");
    return {help, version, lang};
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
    const Options options = describeOptions(parser, ruvel::UiLanguage::Japanese);
    if (!parser.parse(args)) {
        std::fprintf(stderr, "ruvel: %s\n", qPrintable(parser.errorText()));
        std::fputs("Try 'ruvel --help'.\n", stderr);
        return 2;
    }
    // The language: --lang, else the desktop's (English for en_*, Japanese
    // otherwise and under the C locale).
    ruvel::UiLanguage language =
        ruvel::LanguageFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                       std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    std::optional<ruvel::UiLanguage> chosen;
    if (parser.isSet(options.lang))
        chosen = ruvel::LanguageFromOption(parser.value(options.lang).toStdString());
    if (chosen) language = *chosen;
    if (parser.isSet(options.help) || parser.isSet("help-all")) {
        // The help is built again, now that its language is known.
        QCommandLineParser words;
        describeOptions(words, language);
        QString text = words.helpText();
        text.replace("<executable_name>", "ruvel");
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(options.version)) {
        std::printf("ruvel %s\n", RUVEL_VERSION);
        return 0;
    }
    if (parser.isSet(options.lang) && !chosen) {
        std::fputs("ruvel: --lang takes ja or en\n", stderr);
        return 2;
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
    // Before the first window is built.
    InstallTranslations(app, language);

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

// ruvel: lays concentration and speed lines over a grey picture.
// Usage: ruvel [--lang ja|en] [PICTURE.bmp]  (a desktop's "Open with" hands
// the file over)
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/dialogs.h"
#include "app/form_main.h"
#include "app/translations.h"
#include "core/ui_language.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ruvel");
    QApplication::setApplicationVersion(RUVEL_VERSION);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption langOption(
        "lang", "The language of the windows: ja (Japanese) or en (English).", "ja|en");
    parser.addOption(langOption);
    parser.addPositionalArgument("picture", "A picture to open.", "[PICTURE]");
    parser.process(app);

    // The language is fixed before the first window is built.
    ruvel::UiLanguage language = ruvel::LanguageFromEnvironment(
        std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
        std::getenv("LANG"));
    if (parser.isSet(langOption)) {
        const auto chosen = ruvel::LanguageFromOption(parser.value(langOption).toStdString());
        if (!chosen) {
            fprintf(stderr, "ruvel: --lang takes ja or en\n");
            return 2;
        }
        language = *chosen;
    }
    InstallTranslations(app, language);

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

/*
 * InstallTranslations installs one translator owned by the application; CommandLineText looks up a
 * single text without installing anything, falling back to the source.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallTranslations(QCoreApplication& app, ruvel::UiLanguage language) {
    auto* translator = new QTranslator(&app);
    const bool loaded =
        language == ruvel::UiLanguage::English
            ? translator->load(":/i18n/ruvel_en.qm")
            : translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        // A translator that failed to load is deleted at once instead of staying a child of the
        // application.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QString CommandLineText(ruvel::UiLanguage language, const char* source) {
    if (language == ruvel::UiLanguage::English) {
        QTranslator english;
        if (english.load(":/i18n/ruvel_en.qm")) {
            const QString text = english.translate("CommandLine", source);
            // An empty result means no entry, so the UTF-8 source is used instead.
            if (!text.isEmpty()) return text;
        }
    }
    return QString::fromUtf8(source);
}

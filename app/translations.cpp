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
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

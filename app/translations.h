// Puts the program's language in place before any window is built: the
// English captions (compiled into the program from translations/ruvel_en.ts),
// or, for Japanese, Qt's own Japanese for its dialogs and buttons (from the
// system's Qt translations, when installed).
#pragma once

#include "core/ui_language.h"

class QCoreApplication;
class QString;

// Returns false when a translation the language needs could not be loaded
// (the program then runs with the texts it has).
bool InstallTranslations(QCoreApplication& app, ruvel::UiLanguage language);

// A text of the "CommandLine" context in `language`, for what is printed
// before the application object (and so any installed translator) exists.
QString CommandLineText(ruvel::UiLanguage language, const char* source);

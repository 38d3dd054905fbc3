// The words for each status text id, translated at the moment of use.
#pragma once

#include <QString>

#include "core/status_text.h"

QString StatusCaption(ruvel::StatusText text);

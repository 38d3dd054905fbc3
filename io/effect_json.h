// An effect as one JSON object, the same in a document, a preset file and
// the renderer's --effect file (docs/effects.md). Read strictly: an unknown
// key or kind, a missing key, a value of the wrong type or out of its range
// is refused with the key's name and the range; nothing is clamped.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>

#include "core/effect.h"

namespace ruvel::io {

QJsonObject EffectToJsonObject(const Effect& e);
// The object as indented text, as preset files are written.
QByteArray EffectToJson(const Effect& e);

// Fills `out` from the object (`out` is only written when the whole object
// is sound). The error's key is the path of the bad value ("ellipse.rx",
// "clip.polygon[3][1]").
std::optional<EffectError> EffectFromJsonObject(const QJsonObject& object, Effect& out);
// The same for a file's text; text that is not one JSON object is refused
// with the key "(file)".
std::optional<EffectError> EffectFromJson(const QByteArray& json, Effect& out);

}  // namespace ruvel::io

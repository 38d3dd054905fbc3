// The window's words for an effect that shows nothing on the picture, in
// the window's language: the status bar, the effect window and the question
// before a save or a copy that would leave such effects out.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/effect.h"
#include "core/effect_geometry.h"

// Why, as a clause: "中心のまわりにパネルが見つかりません". Empty for None.
QString EffectTroubleText(ruvel::EffectTrouble trouble);

// "集中線 2 は描かれません：…" for effect `index` (counted from 0, shown from 1).
QString UndrawnEffectText(const ruvel::Effect& effect, int32_t index, ruvel::EffectTrouble trouble);

// The question before a result leaves out `undrawn` effects, one line each.
QString LeaveOutEffectsQuestion(const std::vector<QString>& undrawn);

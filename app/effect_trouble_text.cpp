/*
 * Turns an EffectTrouble into a translated clause in the "EffectTrouble" context.
 * UndrawnEffectText embeds that clause in a line naming the effect, and LeaveOutEffectsQuestion
 * joins such lines into one question.
 */
#include "app/effect_trouble_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("EffectTrouble", text);
}

}  // namespace

QString EffectTroubleText(ruvel::EffectTrouble trouble) {
    switch (trouble) {
        // None yields an empty string, because the break falls through to the empty return.
        case ruvel::EffectTrouble::None:
            break;
        case ruvel::EffectTrouble::CentreOutside:
            return tr("中心が画像の外にあります");
        case ruvel::EffectTrouble::NoPanel:
            return tr("中心のまわりにパネルが見つかりません");
        case ruvel::EffectTrouble::NothingLeft:
            return tr("切り抜きの中に線が残りません");
    }
    return {};
}

QString UndrawnEffectText(const ruvel::Effect& effect, int32_t index,
                          ruvel::EffectTrouble trouble) {
    // The index is shown counted from 1: index 1 prints as 2.
    return tr("%1 %2 は描かれません：%3")
        .arg(QString::fromStdString(ruvel::EffectDisplayName(effect)))
        .arg(index + 1)
        .arg(EffectTroubleText(trouble));
}

QString LeaveOutEffectsQuestion(const std::vector<QString>& undrawn) {
    QStringList lines;
    // The lines are joined with newlines and placed at %1, between the question's opening and
    // closing sentences.
    for (const QString& line : undrawn) lines << line;
    return tr("次のエフェクトは結果に入りません。\n%1\nこのまま続けますか？").arg(lines.join('\n'));
}

/*
 * Maps each status id to its Japanese source text, which also serves as the translation key in the
 * "StatusText" context. QT_TRANSLATE_NOOP only marks each literal for extraction; the actual
 * lookup happens on each call, so a translator installed later shows in the next caption.
 */
#include "app/status_captions.h"

#include <QCoreApplication>

QString StatusCaption(ruvel::StatusText text) {
    using ruvel::StatusText;
    // This initial value gives the pointer a defined value even for an id that no case below
    // matches.
    const char* source = "";
    // The switch has no default, so a compiler's missing-enumerator warning can flag a new id that
    // lacks a caption.
    switch (text) {
        case StatusText::OpenPicture:
            source = QT_TRANSLATE_NOOP("StatusText", "画像を開くか貼り付けてください");
            break;
        case StatusText::FixCentre:
            source = QT_TRANSLATE_NOOP("StatusText", "クリックで中心を決定");
            break;
        case StatusText::LayConcentration:
            source = QT_TRANSLATE_NOOP("StatusText", "クリックで集中線を描画");
            break;
        case StatusText::LayBetweenMarks:
            // Wrapped literals are still one string to the macro and to the extraction tool.
            source = QT_TRANSLATE_NOOP("StatusText",
                                       "クリックで始点マークから終点マークまで集中線を描画");
            break;
        case StatusText::FirstDirectionPoint:
            source = QT_TRANSLATE_NOOP("StatusText", "1 点目: 平行線の向きを決める 2 点をクリック");
            break;
        case StatusText::SecondDirectionPoint:
            source = QT_TRANSLATE_NOOP(
                "StatusText", "2 点目: 平行線の向きを決めるもう 1 点をクリック (右クリックで戻る)");
            break;
        case StatusText::LayParallel:
            source = QT_TRANSLATE_NOOP("StatusText", "クリックで平行線を描画");
            break;
        case StatusText::FirstEndPoint:
            source = QT_TRANSLATE_NOOP("StatusText", "クリックで線の一方の端を決定");
            break;
        case StatusText::SecondEndPoint:
            source = QT_TRANSLATE_NOOP(
                "StatusText", "クリックで線のもう一方の端を決定して描画 (右クリックで取り消し)");
            break;
        case StatusText::Eraser:
            source = QT_TRANSLATE_NOOP("StatusText", "消しゴム: クリックで一番近い線を消す");
            break;
        case StatusText::PaintStartMarks:
            source = QT_TRANSLATE_NOOP("StatusText", "ドラッグで始点マークを描く");
            break;
        case StatusText::PaintEndMarks:
            source = QT_TRANSLATE_NOOP("StatusText", "ドラッグで終点マークを描く");
            break;
        case StatusText::EraseMarks:
            source = QT_TRANSLATE_NOOP("StatusText", "ドラッグでマークを消す");
            break;
        case StatusText::Pan:
            source = QT_TRANSLATE_NOOP("StatusText", "ドラッグで表示を移動");
            break;
        case StatusText::ShapeEffects:
            source = QT_TRANSLATE_NOOP(
                "StatusText",
                "ドラッグでエフェクトを作成、ハンドルのドラッグで形を変更 (Delete で削除)");
            break;
        case StatusText::DragClipRectangle:
            source = QT_TRANSLATE_NOOP("StatusText", "ドラッグで切り抜く矩形を指定");
            break;
        case StatusText::ClickInsidePanel:
            source = QT_TRANSLATE_NOOP("StatusText", "パネルの内側をクリック (Esc で取り消し)");
            break;
        case StatusText::ClickClipCorners:
            source = QT_TRANSLATE_NOOP(
                "StatusText",
                "クリックで多角形の角を追加、Enter か最後の角のクリックで完了 (Esc で取り消し)");
            break;
    }
    // This context must match the one given to QT_TRANSLATE_NOOP; if no translation is found, Qt
    // returns the Japanese source text unchanged.
    return QCoreApplication::translate("StatusText", source);
}

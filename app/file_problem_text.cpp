/*
 * Maps a FileProblem to one translated message. wordsOf picks the sentence for the error, looked
 * up in the translation context of the part that reports it. FileProblemText then fills %1 and %2
 * from the problem's args and appends the path on a line of its own. A library reason arrives as
 * finished text and is used unchanged; InvalidDocument defers to SnapshotProblemText for the finer
 * cause.
 */
#include "app/file_problem_text.h"

#include <QCoreApplication>

namespace {

using ruvel::SnapshotProblem;
using ruvel::io::FileError;

// The words before their values are filled in.
QString wordsOf(const ruvel::io::FileProblem& p) {
    // Each case returns the template before its values are filled in. Each string must be
    // translated under the same context it is listed with here (PictureImport, PngSieve,
    // StrokeExport or DocumentFile).
    switch (p.error) {
        case FileError::NotFound:
            return QCoreApplication::translate("PictureImport", "ファイルが見つかりません。");
        case FileError::NotRegularFile:
            return QCoreApplication::translate("DocumentFile", "通常のファイルではありません。");
        case FileError::NoMemory:
            return QCoreApplication::translate("DocumentFile", "メモリが足りません。");
        case FileError::LibraryReason:
            // The first argument is the whole message; QStringList::value gives an empty string
            // when args is empty.
            return p.args.value(0);
        case FileError::BmpUnreadable:
            return QCoreApplication::translate("PictureImport", "BMP ファイルとして読めません。");
        case FileError::PngUnreadable:
            return QCoreApplication::translate("PngSieve", "PNG ファイルを読めません。");
        case FileError::PngHeaderDamaged:
            return QCoreApplication::translate("PngSieve", "PNG ファイルの見出しが壊れています。");
        case FileError::PngTooManyChunks:
            return QCoreApplication::translate("PngSieve", "PNG ファイルのチャンクが多すぎます。");
        case FileError::BmpNotWritten:
            return QCoreApplication::translate("StrokeExport", "BMP ファイルを書けませんでした。");
        case FileError::PictureNotMade:
            return QCoreApplication::translate("StrokeExport", "画像を作れませんでした。");
        case FileError::FileNotWritten:
            return QCoreApplication::translate("StrokeExport", "ファイルを書けませんでした。");
        case FileError::DocumentPicturesNotMade:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントの画像を作れませんでした。");
        case FileError::DocumentNotSaved:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントを保存できませんでした。\n%1");
        case FileError::FileNotOpened:
            return QCoreApplication::translate("DocumentFile", "ファイルを開けませんでした。\n%1");
        case FileError::FileTooLarge:
            return QCoreApplication::translate("DocumentFile", "ファイルが大きすぎます。");
        case FileError::DamagedOrNotOpenRaster:
            return QCoreApplication::translate(
                "DocumentFile", "ファイルが壊れているか、OpenRaster ファイルではありません。");
        case FileError::NotOpenRaster:
            return QCoreApplication::translate("DocumentFile",
                                               "OpenRaster ファイルではありません。");
        case FileError::MergedImageTooLarge:
            // Two placeholders, filled from args[0] and args[1] by FileProblemText.
            return QCoreApplication::translate("DocumentFile",
                                               "統合画像が大きすぎます（%1 × %2）。");
        case FileError::MergedImageUnreadable:
            return QCoreApplication::translate(
                "DocumentFile", "統合画像（mergedimage.png）を読み込めませんでした。");
        case FileError::DataTooLarge:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントのデータが大きすぎます。");
        case FileError::DataNotRead:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントのデータを読み込めませんでした。");
        case FileError::DocumentSizeWrong:
            return QCoreApplication::translate(
                "DocumentFile", "ドキュメントの大きさが正しくありません（%1 × %2）。");
        case FileError::LayerListDamaged:
            return QCoreApplication::translate("DocumentFile",
                                               "レイヤーの一覧（stack.xml）が壊れています。");
        case FileError::LayerListSizeMismatch:
            return QCoreApplication::translate(
                "DocumentFile", "レイヤーの一覧とドキュメントの大きさが一致しません。");
        case FileError::PictureLayerUnreadable:
            return QCoreApplication::translate("DocumentFile",
                                               "下絵のレイヤーを読み込めませんでした。");
        case FileError::PictureLayerSizeMismatch:
            return QCoreApplication::translate("DocumentFile",
                                               "下絵のレイヤーの大きさが一致しません。");
        case FileError::MarksLayerUnreadable:
            return QCoreApplication::translate("DocumentFile",
                                               "始点終点のレイヤーを読み込めませんでした。");
        case FileError::DataDamaged:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントのデータが壊れています（%1）。");
        case FileError::DataNotJson:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントのデータが読めません（%1）。");
        case FileError::NewerFormat:
            // The two values are filled from args[0] and args[1].
            return QCoreApplication::translate(
                "DocumentFile",
                "新しい版の ruvel で保存されたドキュメントです（形式 %1、この版は %2 まで）。");
        case FileError::WrongFormatNumber:
            return QCoreApplication::translate("DocumentFile",
                                               "ドキュメントの形式番号が正しくありません（%1）。");
        case FileError::TriangleCountMismatch:
            return QCoreApplication::translate("DocumentFile", "線の三角形の数が一致しません。");
        case FileError::TriangleOutOfRange:
            return QCoreApplication::translate("DocumentFile",
                                               "線の座標が範囲外です（%1 番目の三角形）。");
        case FileError::InvalidDocument:
            // The cause is read from problem.snapshot rather than from args.
            return SnapshotProblemText(p.snapshot);
    }
    // Reached only when error holds a value outside the listed cases.
    return QCoreApplication::translate("DocumentFile", "メモリが足りません。");
}

}  // namespace

// Also callable on its own, wherever a SnapshotProblem is reported without a file error.
QString SnapshotProblemText(SnapshotProblem problem) {
    switch (problem) {
        case SnapshotProblem::PictureSize:
            return QCoreApplication::translate("DocumentFile", "下絵の大きさが正しくありません。");
        case SnapshotProblem::MarksSize:
            return QCoreApplication::translate("DocumentFile",
                                               "始点終点の大きさが下絵と一致しません。");
        case SnapshotProblem::MarksPixels:
            return QCoreApplication::translate("DocumentFile",
                                               "始点終点の画素が正しくありません。");
        case SnapshotProblem::StrokeCount:
            return QCoreApplication::translate("DocumentFile", "線の数が一致しません。");
        case SnapshotProblem::StrokeShape:
            return QCoreApplication::translate("DocumentFile", "線の形が壊れています。");
        case SnapshotProblem::StrokeTriangles:
            return QCoreApplication::translate("DocumentFile", "線の三角形が足りません。");
        case SnapshotProblem::CentreOrView:
            return QCoreApplication::translate("DocumentFile",
                                               "中心点または表示の値が範囲外です。");
        case SnapshotProblem::EffectRange:
            return QCoreApplication::translate("DocumentFile", "効果の値が範囲外です。");
        case SnapshotProblem::ParameterRange:
            return QCoreApplication::translate("DocumentFile", "パラメータの値が範囲外です。");
    }
    // Reached only for a value outside the listed cases.
    return QCoreApplication::translate("DocumentFile", "パラメータの値が範囲外です。");
}

QString FileProblemText(const ruvel::io::FileProblem& problem) {
    QString text = wordsOf(problem);
    // Library text is never substituted, so any "%1" it contains stays as written.
    if (problem.error != FileError::LibraryReason) {
        // Both placeholders are filled in a single arg call when at least two args exist, so a
        // first value containing "%2" is not substituted again. MergedImageTooLarge with args
        // "5000" and "4000" gives "（5000 × 4000）". Otherwise only %1 is filled from args[0], and
        // with no args the template is left as it is.
        const bool first = text.contains("%1"), second = text.contains("%2");
        if (first && second && problem.args.size() >= 2)
            text = text.arg(problem.args[0], problem.args[1]);
        else if (first && !problem.args.isEmpty())
            text = text.arg(problem.args[0]);
    }
    // The path, when present, goes on its own line after the message.
    if (!problem.path.isEmpty()) text += "\n" + problem.path;
    return text;
}

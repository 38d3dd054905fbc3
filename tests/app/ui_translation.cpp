// The two languages: under English every text of the three windows (and the
// version dialog, the status texts and the messages) is English; under
// Japanese the captions are the program's own and Qt's buttons are Japanese.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTranslator>
#include <QtTest>

#include "app/dialogs.h"
#include "app/file_problem_text.h"
#include "app/form_auto.h"
#include "app/form_effect.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/form_version.h"
#include "app/status_captions.h"
#include "app/translations.h"
#include "scripted_dialogs.h"

namespace {

// Returns true at the first UTF-16 unit in the CJK punctuation, hiragana and katakana block, the
// common CJK ideographs or the fullwidth and halfwidth forms; "編集(&E)" matches on its first unit,
// and a fullwidth digit such as "１" (U+FF11) falls in the last range. An empty text gives false,
// and units above the basic plane arrive as surrogates and never match.
bool hasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Walks the menu depth first: its title, then each action's text, tooltip and status tip, then any
// submenu the same way; empty texts are kept here and dropped later by everyText.
void collectMenu(const QMenu* menu, QStringList& texts) {
    texts << menu->title();
    for (const QAction* action : menu->actions()) {
        texts << action->text() << action->toolTip() << action->statusTip();
        if (action->menu()) collectMenu(action->menu(), texts);
    }
}

// Every text a user can meet on a window and everything inside it.
QStringList textsOf(QWidget& window) {
    QStringList texts;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren returns only descendants, so the window itself is added to the front to include
    // its own title and tips.
    widgets.prepend(&window);
    for (const QWidget* w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis();
        // The casts are not exclusive; a widget that matches several of them gives each of its
        // texts.
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        if (auto* group = qobject_cast<const QGroupBox*>(w)) texts << group->title();
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) texts << edit->placeholderText();
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        if (auto* list = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        if (auto* menu = qobject_cast<const QMenu*>(w)) collectMenu(menu, texts);
        // Any text gathered twice does no harm, since callers only test membership or check each
        // text on its own.
        if (auto* bar = qobject_cast<const QMenuBar*>(w))
            for (const QAction* action : bar->actions())
                if (action->menu()) collectMenu(action->menu(), texts);
    }
    return texts;
}

// Opening this document fails with a worded reason; the English test expects "The number of
// strokes does not match." followed by this path.
const QString kCountsDisagree = RUVEL_SAMPLES "/../tests/data/ora/counts_disagree.ora";

// The words of every reason a file can fail for, with values filled in.
QStringList everyFileProblem() {
    using ruvel::io::FileError;
    QStringList texts;
    // Walks every FileError value from 0 up to and including kLastFileError. The values "7" and
    // "9" fill each message's placeholders, so a leftover '%' means one was not filled.
    for (int e = 0; e <= static_cast<int>(ruvel::io::kLastFileError); ++e) {
        const auto error = static_cast<FileError>(e);
        // Qt's own words; and a document's data, worded by its problem below.
        if (error == FileError::LibraryReason || error == FileError::InvalidDocument) continue;
        texts << FileProblemText(ruvel::io::FileProblem(error, {"7", "9"}));
    }
    for (int p = 0; p <= static_cast<int>(ruvel::kLastSnapshotProblem); ++p)
        texts << SnapshotProblemText(static_cast<ruvel::SnapshotProblem>(p));
    // The order is fixed by the two loops, and the both-languages test pairs the two lists entry
    // by entry, so it depends on that order.
    return texts;
}

// Only translators parented to the application object are found. Each is removed and then deleted,
// so the next test starts from the untranslated texts.
void removeTranslators() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private:
    // The texts of the main window, both tool windows and the version
    // dialog, every status text, the file dialogs' filters, and the
    // messages of failed opens (a missing file, a folder).
    QStringList everyText() {
        // The scripted dialogs collect the failed opens' messages in errors instead of showing
        // boxes; those messages are added to the list further down.
        ScriptedDialogs dialogs;
        FormMain window(dialogs);
        window.show();
        window.formAuto().show();
        window.CmdEffectWindow->trigger();
        QStringList texts = textsOf(window) + textsOf(window.formParam()) +
                            textsOf(window.formAuto()) + textsOf(window.formEffect());
        FormVersion about(&window);
        texts += textsOf(about);
        // The bound is inclusive, so the last status text is included.
        for (int id = 0; id <= static_cast<int>(ruvel::kLastStatusText); ++id)
            texts << StatusCaption(static_cast<ruvel::StatusText>(id));
        texts += QtDialogs::openFilters() + QtDialogs::saveFilters() +
                 QtDialogs::documentFilters() + QtDialogs::effectFilters();
        // Three failed opens give three messages: a path that does not exist, a folder, and the
        // damaged document.
        window.openPicture("/nonexistent/page.bmp");
        window.openPicture(QDir::tempPath());
        window.openPicture(kCountsDisagree);
        texts += dialogs.errors;
        texts += everyFileProblem();
        // A null QString compares equal to an empty one, so every blank text goes, and the English
        // size check counts only texts with words in them.
        texts.removeAll(QString());
        return texts;
    }

private slots:
    void japaneseShowsTheCaptionsAndQtsOwnJapanese() {
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), ruvel::UiLanguage::Japanese));
        const QStringList texts = everyText();
        const char* const captions[] = {"ファイル(&F)",
                                        "編集(&E)",
                                        "表示(&V)",
                                        "座標",
                                        "線を１本消去(&B)",
                                        "1/8倍(&8)",
                                        "4倍",
                                        "ruvel パラメータ",
                                        "くさび型",
                                        "始点のみ指定",
                                        "ruvel自動描画パラメータ",
                                        "グレースケール始点終点変換",
                                        "終点　　10%(242未満)",
                                        "バージョン情報",
                                        "画像を開くか貼り付けてください",
                                        "消しゴム: クリックで一番近い線を消す",
                                        "すべてのファイル (*)",
                                        "エフェクト",
                                        "エフェクトウィンドウ(&E)",
                                        "別の乱数",
                                        "パネルに合わせる",
                                        "集中線",
                                        "流線",
                                        "エフェクト (*.json)"};
        for (const char* caption : captions)
            QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
        // Qt's own buttons speak Japanese too.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Qt's own button text must come out Japanese, which shows that InstallTranslations also
        // loaded Qt's translations and not only the program's.
        QVERIFY2(hasJapanese(box.button(QMessageBox::Yes)->text()),
                 qPrintable(box.button(QMessageBox::Yes)->text()));
        // Translators are removed at the end of every test so each test's language is only the one
        // it installs.
        removeTranslators();
    }

    void englishLeavesNoJapaneseCharacter() {
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), ruvel::UiLanguage::English));
        const QStringList texts = everyText();
        // Without a floor on the count, an empty list would pass the loop that checks for no
        // Japanese.
        QVERIFY(texts.size() > 80);
        for (const QString& text : texts) QVERIFY2(!hasJapanese(text), qPrintable(text));
        QVERIFY(texts.contains("&File"));
        QVERIFY(texts.contains("Click to fix the centre"));
        for (const char* caption : {"Effect", "&Effect Window", "New random seed", "Fit to panel",
                                    "Speed lines", "Effects (*.json)"})
            QVERIFY2(texts.contains(caption), caption);
        // A damaged document's reason comes from the core as a code, and is
        // worded here in the window's language.
        QVERIFY2(texts.contains("The number of strokes does not match.\n" + kCountsDisagree),
                 qPrintable(texts.filter("strokes").join('|')));
        removeTranslators();
    }

    // Every reason a file can fail for has words of its own in both
    // languages, with its values in them.
    void everyFileProblemIsWordedInBothLanguages() {
        // No translator is installed yet, so the untranslated source texts are the Japanese
        // wording.
        const QStringList japanese = everyFileProblem();
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), ruvel::UiLanguage::English));
        const QStringList english = everyFileProblem();
        removeTranslators();
        // Equal sizes, and no duplicates within either language, mean every problem has words of
        // its own in both.
        QCOMPARE(english.size(), japanese.size());
        QCOMPARE(QSet<QString>(japanese.begin(), japanese.end()).size(), japanese.size());
        QCOMPARE(QSet<QString>(english.begin(), english.end()).size(), english.size());
        // Entry i of each list is the same problem, because everyFileProblem always walks the
        // enums in the same order.
        for (int i = 0; i < japanese.size(); ++i) {
            QVERIFY2(hasJapanese(japanese[i]), qPrintable(japanese[i]));
            QVERIFY2(!hasJapanese(english[i]) && !english[i].isEmpty(), qPrintable(english[i]));
            QVERIFY2(!japanese[i].contains('%') && !english[i].contains('%'),
                     qPrintable(english[i]));
        }
        const auto sized =
            ruvel::io::FileProblem(ruvel::io::FileError::MergedImageTooLarge, {"22000", "16000"});
        QVERIFY(InstallTranslations(*QCoreApplication::instance(), ruvel::UiLanguage::English));
        QCOMPARE(FileProblemText(sized), QString("The merged image is too large (22000 × 16000)."));
        removeTranslators();
    }
};

// QTEST_MAIN creates a full application object, which the windows built in everyText need.
QTEST_MAIN(TranslationTest)
#include "ui_translation.moc"

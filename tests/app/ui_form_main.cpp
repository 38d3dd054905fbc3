// The main window on the offscreen platform: opening, saving, copying,
// pasting, the close question and the menus' enabling rules.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "io/result_formats.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

// Each slot builds its own FormMain over a fresh ScriptedDialogs. The window's commands take the
// answers queued in openAnswers, saveAnswers and questionAnswers, and the checks read back the
// errors and questions it records. An empty answer queue acts as a cancelled dialog. All pictures
// live in one temporary directory, which initTestCase fills before any other slot runs.
class FormMainTest : public QObject {
    Q_OBJECT

private:
    // QTemporaryDir removes the directory and its files when the test object is destroyed, so a
    // result written by one slot, such as page_c.bmp, stays visible to later slots. Slots that
    // need it absent remove it first.
    QTemporaryDir dir_;
    // Every file the tests read or write goes through this, including names inside a folder that
    // does not exist, such as no-such-folder/out.bmp, which make writes fail.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A window placed at the screen's corner with a picture opened in it.
    std::unique_ptr<FormMain> windowWith(ScriptedDialogs& dialogs, const QString& picture) {
        // The window is placed at the corner of the 800x800 offscreen screen and shown before
        // anything is opened in it.
        auto window = std::make_unique<FormMain>(dialogs);
        window->move(0, 0);
        window->show();
        // An empty name leaves the window without a picture, for the tests of disabled menus and
        // of pasting into an empty window.
        if (!picture.isEmpty()) {
            // The queued name is what the open dialog answers to CmdOpen_Click, so it must be
            // pushed before the call.
            dialogs.openAnswers.push_back(picture);
            window->CmdOpen_Click();
        }
        return window;
    }

    // A stroke from (100, 100) to (300, 200) drawn in picture coordinates.
    static void layStroke(FormMain& window) { window.document().DrawWedge(100, 100, 300, 200, 0); }

private slots:
    // Runs once before the other slots. page.bmp (400x300) fits the screen at zoom 1, while
    // big.bmp (2000x1000) does not and must be fitted.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(writePicture(path("page.bmp"), 400, 300, 180));
        QVERIFY(writePicture(path("big.bmp"), 2000, 1000, 200));
        // Text stored under a picture's extension: opening it must fail just as opening a missing
        // file does.
        QFile text(path("notes.bmp"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a picture\n");
    }

    // The client area's layout in pixels: box 377 x 193, bars 17 wide.
    void firstLayoutHasTheBoxAndBarsOfTheLayout() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, QString());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The vertical bar starts at x 376, inside the box's last column, and 376 + 17 = 393 gives
        // the client width.
        QCOMPARE(window->centralWidget()->size(), QSize(393, 208));
        QCOMPARE(window->pictDisp().geometry(), QRect(0, 0, 377, 193));
        QCOMPARE(window->vScroll().geometry(), QRect(376, 0, 17, 193));
        QCOMPARE(window->hScroll().geometry(), QRect(0, 192, 377, 17));
        // Back at the first size with a view wider than the box: the large
        // change is half the box, 188.5 rounded to even.
        dialogs.openAnswers.push_back(path("big.bmp"));
        window->CmdOpen_Click();
        // Returning to the minimum restores the first layout's box, which the fitted open of
        // big.bmp had grown.
        window->resize(window->minimumSize());
        // At zoom 1 the 2000-pixel view is wider than the 377-pixel box, so the horizontal bar has
        // a page step to check.
        window->CmdZoom_Click(1);
        QCOMPARE(window->pictDisp().innerWidth(), 377);
        QCOMPARE(window->hScroll().pageStep(), 188);
    }

    // A picture opened before the first activation (from the command line)
    // does not make the fitted size the minimum; and a window made smaller
    // than its minimum comes back to it.
    void minimumIsTheFirstShownSize() {
        ScriptedDialogs dialogs;
        FormMain window(dialogs);
        window.move(0, 0);
        window.show();
        // Recorded before any picture exists; this is the size the minimum must keep.
        const QSize first = window.size();
        QVERIFY(window.openPicture(path("big.bmp")));  // before any activation
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The short waits let queued events, including the first activation, run before the sizes
        // are compared.
        for (int i = 0; i < 5; ++i) QTest::qWait(20);
        // The fitted open has grown the window, yet the minimum stays at the size first shown.
        QVERIFY(window.size() != first);
        QCOMPARE(window.minimumSize(), first);
    }

    void opensAPictureLargerThanTheScreenFitted() {
        // The fitted sizes below depend on the offscreen screen being 800x800, so this check fails
        // first if the platform gives another size.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800));
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("big.bmp"));
        ruvel::Document& doc = window->document();

        QVERIFY(doc.hasPicture());
        // 2000 x 1000 in 800 x 800 pixels of room: 2.5 and 1.25 give factor 3.
        QCOMPARE(doc.zoom, int16_t(3));
        // 2000 / 3 and 1000 / 3 truncate to 666 and 333.
        QCOMPARE(doc.viewImage.width, 666);
        QCOMPARE(doc.viewImage.height, 333);
        QVERIFY(window->CmdZoom[3]->isChecked());
        QVERIFY(!window->CmdZoom[1]->isChecked());
        QCOMPARE(window->sourcePath(), path("big.bmp"));
        // The save path is the source name with _c added before the extension, and the caption
        // shows the save path, not the source.
        QCOMPARE(window->savePath(), path("big_c.bmp"));
        QCOMPARE(window->windowTitle(), "ruvel " + path("big_c.bmp"));
        // Retried because the box may take the view's new size only once pending events have run.
        QTRY_COMPARE(window->pictDisp().innerWidth(), 666);
        QTRY_COMPARE(window->pictDisp().innerHeight(), 333);
        QVERIFY(dialogs.errors.isEmpty());
    }

    void zoomCommandRebuildsTheViewAndKeepsThePictureOrigin() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("big.bmp"));
        ruvel::Document& doc = window->document();
        // At zoom 4 the view is 2000 / 4 = 500 by 1000 / 4 = 250.
        window->CmdZoom_Click(4);
        QCOMPARE(doc.viewImage.width, 500);
        QCOMPARE(doc.viewImage.height, 250);
        QVERIFY(window->CmdZoom[4]->isChecked());

        window->CmdZoom_Click(1);  // the view is now larger than the box
        QVERIFY(window->hScroll().isEnabled());
        // At zoom 1 the bar's value in view pixels equals the picture origin, so baseImage.originX
        // follows it to 40.
        window->hScroll().setValue(40);
        QCOMPARE(doc.baseImage.originX, 40);
        // Zoom 2 keeps the picture origin at 40 and derives the view origin 40 / 2 = 20, which the
        // bar then shows.
        window->CmdZoom_Click(2);
        QCOMPARE(doc.viewImage.originX, 20);
        QCOMPARE(doc.baseImage.originX, 40);
        QCOMPARE(window->hScroll().value(), 20);
    }

    void failedOpenKeepsTheDocument() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        ruvel::Document& doc = window->document();
        layStroke(*window);
        // These snapshots are compared after each failed open to show the picture and its strokes
        // were not replaced.
        const RVImageHandle base = doc.baseImage.handle;
        const int32_t triangles = doc.strokes.triangleCount;
        QVERIFY(triangles > 0);

        // One file that is not a picture and one that does not exist. Each must give exactly one
        // error that names the file.
        for (const QString& bad : {path("notes.bmp"), path("missing.bmp")}) {
            dialogs.openAnswers.push_back(bad);
            window->CmdOpen_Click();
            QCOMPARE(dialogs.errors.size(), 1);
            // takeFirst empties the list, so the next pass can again expect a count of 1.
            QVERIFY(dialogs.errors.takeFirst().contains(bad));
            QCOMPARE(doc.baseImage.handle, base);
            QCOMPARE(doc.strokes.triangleCount, triangles);
            QVERIFY(doc.isUnsaved());
            QCOMPARE(window->sourcePath(), path("page.bmp"));
            QCOMPARE(window->windowTitle(), "ruvel " + path("page_c.bmp") + "*");  // unsaved
        }
        // A cancelled dialog changes nothing and says nothing.
        window->CmdOpen_Click();
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(doc.baseImage.handle, base);
    }

    void pictureTooLargeToEditIsRefused() {
        // Width plus height above 32767 does not fit 16-bit picture coordinates.
        QVERIFY(writePicture(path("wide.bmp"), 32768, 4, 255));
        ScriptedDialogs dialogs;
        // 32768 + 4 = 32772 is over the limit. The refused open must leave the 400-wide page, its
        // handle and its source path in place.
        auto window = windowWith(dialogs, path("page.bmp"));
        const RVImageHandle base = window->document().baseImage.handle;
        dialogs.openAnswers.push_back(path("wide.bmp"));
        window->CmdOpen_Click();
        QCOMPARE(dialogs.errors.size(), 1);
        QCOMPARE(window->document().baseImage.handle, base);
        QCOMPARE(window->document().baseImage.width, 400);
        QCOMPARE(window->sourcePath(), path("page.bmp"));
    }

    void tinyAndEmptyPicturesOpenWithoutHarm() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, QString());
        // 1x1 and 3x1 are the smallest real pictures, while 0x40 and 40x0 have no pixels at all.
        // Each is opened and gets a stroke reaching past its edges, then is zoomed, undone,
        // redone, copied and written, and none of this may report an error.
        for (const QSize size : {QSize(1, 1), QSize(0, 40), QSize(40, 0), QSize(3, 1)}) {
            const QString name =
                path(QString("tiny%1x%2.bmp").arg(size.width()).arg(size.height()));
            QVERIFY(writePicture(name, size.width(), size.height(), 128));
            QVERIFY(window->openPicture(name));
            ruvel::Document& doc = window->document();
            // Pictures this small fit the screen, so the fitted zoom stays 1.
            QCOMPARE(doc.zoom, int16_t(1));
            doc.DrawWedge(0, 0, 30, 30, -1);
            window->CmdZoom_Click(2);
            window->CmdBack_Click();
            window->CmdForward_Click();
            window->CmdCopy_Click();
            QVERIFY(window->WriteResult(path("tiny_c.bmp")));
        }
        QVERIFY(dialogs.errors.isEmpty());
    }

    void saveWritesTheStrokesAloneAndTheFrameWhenAsked() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        ruvel::Document& doc = window->document();
        layStroke(*window);
        QVERIFY(doc.isUnsaved());

        // The automatic name needs no dialog and writes page_c.bmp next to the source.
        window->CmdSaveAsAutoName_Click();
        QVERIFY(!doc.isUnsaved());
        QFile file(path("page_c.bmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        // An 8-bit BMP: 54 header bytes plus a 256-entry palette of 4 bytes each make 1078. The
        // 400 * 300 pixel bytes follow with no row padding, since 400 is a multiple of 4.
        QCOMPARE(bytes.size(), 1078 + 400 * 300);
        int black = 0;
        // Every pixel byte is 0 or 255, so the file holds only the strokes on white.
        for (int i = 1078; i < bytes.size(); ++i) {
            const int v = static_cast<uint8_t>(bytes.at(i));
            QVERIFY(v == 0 || v == 255);  // no trace of the grey picture
            black += v == 0;
        }
        QVERIFY(black > 100);
        QCOMPARE(bmpPixel(bytes, 400, 300, 100, 100), 0);    // the stroke's tip
        QCOMPARE(bmpPixel(bytes, 400, 300, 300, 200), 0);    // its wide end
        QCOMPARE(bmpPixel(bytes, 400, 300, 5, 5), 255);      // the picture's black square
        QCOMPARE(bmpPixel(bytes, 400, 300, 399, 299), 255);  // corners: no frame

        // With the border box checked, the same save adds a one-pixel black frame on rows 0 and
        // 299 and columns 0 and 399, while (1, 1) stays white.
        window->formParam().ChkBorder->setChecked(true);
        window->CmdSaveAsAutoName_Click();
        // The file was closed above, so it can be reopened to read the framed result.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray framed = file.readAll();
        QCOMPARE(framed.size(), bytes.size());
        for (int x : {0, 150, 399}) {
            QCOMPARE(bmpPixel(framed, 400, 300, x, 0), 0);
            QCOMPARE(bmpPixel(framed, 400, 300, x, 299), 0);
        }
        for (int y : {0, 150, 299}) {
            QCOMPARE(bmpPixel(framed, 400, 300, 0, y), 0);
            QCOMPARE(bmpPixel(framed, 400, 300, 399, y), 0);
        }
        QCOMPARE(bmpPixel(framed, 400, 300, 1, 1), 255);
        QVERIFY(dialogs.errors.isEmpty());
    }

    // A result the image libraries could not write says why (io's reason
    // under the headline); the engine's BMP keeps its one line.
    void failedSavesSayWhyExceptTheBmp() {
        // One pass per result format. The missing folder makes every write fail.
        for (const ruvel::io::ResultFormatInfo& f : ruvel::io::resultFormats()) {
            ScriptedDialogs dialogs;
            auto window = windowWith(dialogs, path("page.bmp"));
            layStroke(*window);
            const QString target = path("no-such-folder/out") + ruvel::io::extensionOf(f.format);
            dialogs.saveAnswers.push_back(target);
            window->CmdSaveAs_Click();
            // A format without an encode function gets only the headline; a format with one gets
            // io's reason as a second line.
            const QString expected =
                f.encode == nullptr
                    ? QString("セーブに失敗しました。")
                    : QString("セーブに失敗しました。\nファイルを書けませんでした。");
            QCOMPARE(dialogs.errors, QStringList{expected});
            // A failed write leaves no file at the target.
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    void saveUnderANameUsesTheDialogsPath() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        layStroke(*window);
        dialogs.saveAnswers.push_back(path("chosen.bmp"));
        window->CmdSaveAs_Click();
        // The dialog starts from the automatic name. Its answer then becomes the save path and the
        // caption, and the file is written.
        QCOMPARE(dialogs.saveInitialPaths, QStringList{path("page_c.bmp")});
        QCOMPARE(window->savePath(), path("chosen.bmp"));
        QCOMPARE(window->windowTitle(), "ruvel " + path("chosen.bmp"));
        QVERIFY(QFile::exists(path("chosen.bmp")));
        QVERIFY(!window->document().isUnsaved());
    }

    void copyAndPasteGoThroughTheClipboard() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        ruvel::Document& doc = window->document();
        layStroke(*window);
        window->formParam().ChkBorder->setChecked(true);  // the copy never has a frame

        // Copying clears the unsaved state just as a save does.
        window->CmdCopy_Click();
        QVERIFY(!doc.isUnsaved());
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(400, 300));
        // The copy is the strokes on white: the tip at (100, 100) is black, and the corner and (5,
        // 5) are white.
        QCOMPARE(qGray(copied.pixel(100, 100)), 0);
        QCOMPARE(qGray(copied.pixel(0, 0)), 255);
        QCOMPARE(qGray(copied.pixel(5, 5)), 255);

        // Pasting makes the copied image the picture and clears the strokes (count 0); the stroke
        // now survives only as the picture's black pixels.
        window->CmdPaste_Click();
        QCOMPARE(doc.strokes.triangleCount, 0);
        QCOMPARE(doc.baseImage.width, 400);
        QCOMPARE(doc.baseImage.height, 300);
        const QImage pasted = engineImagePixels(doc.baseImage.handle);
        QCOMPARE(greyAt(pasted, 100, 100), 0);
        QCOMPARE(greyAt(pasted, 0, 0), 255);
        // Pasting keeps the names made from the last opened file; the caption
        // says where a save of the pasted picture goes.
        QCOMPARE(window->sourcePath(), path("page.bmp"));
        QCOMPARE(window->windowTitle(), "ruvel 〔クリップボード〕 → " + path("page_c.bmp"));
    }

    void pasteWithoutAPictureOnTheClipboardDoesNothing() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        const RVImageHandle base = window->document().baseImage.handle;
        // Only text on the clipboard, so Paste has no picture to take.
        QGuiApplication::clipboard()->setText("only text");
        window->CmdPaste_Click();  // the item's rule: no picture, nothing happens
        QCOMPARE(window->document().baseImage.handle, base);
        QVERIFY(dialogs.errors.isEmpty());
    }

    void closeQuestionAnswers() {
        {  // Cancel keeps the window, its strokes and the unsaved state.
            ScriptedDialogs dialogs;
            auto window = windowWith(dialogs, path("page.bmp"));
            layStroke(*window);
            dialogs.questionAnswers.push_back(Dialogs::Answer::Cancel);
            // close() returns false when the close is refused. The question names the save path.
            QVERIFY(!window->close());
            QCOMPARE(dialogs.questions,
                     QStringList{path("page_c.bmp") + "への変更を保存しますか？"});
            QVERIFY(window->isVisible());
            QVERIFY(window->document().strokes.triangleCount > 0);
            QVERIFY(window->document().isUnsaved());
        }
        {  // No closes without writing.
            // Removed first, so its absence afterwards shows that No wrote nothing.
            QFile::remove(path("page_c.bmp"));
            ScriptedDialogs dialogs;
            auto window = windowWith(dialogs, path("page.bmp"));
            layStroke(*window);
            dialogs.questionAnswers.push_back(Dialogs::Answer::No);
            QVERIFY(window->close());
            QVERIFY(!QFile::exists(path("page_c.bmp")));
        }
        {  // Yes writes, then closes.
            ScriptedDialogs dialogs;
            auto window = windowWith(dialogs, path("page.bmp"));
            layStroke(*window);
            dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
            QVERIFY(window->close());
            QVERIFY(QFile::exists(path("page_c.bmp")));
        }
        {  // Yes with a failing write says so and keeps the window and strokes.
            ScriptedDialogs dialogs;
            auto window = windowWith(dialogs, path("page.bmp"));
            layStroke(*window);
            dialogs.saveAnswers.push_back(path("no-such-folder/out.bmp"));
            // This Save As fails with one error. The later Yes fails to write as well, adds a
            // second error and refuses the close.
            window->CmdSaveAs_Click();
            QCOMPARE(dialogs.errors, QStringList{"セーブに失敗しました。"});
            dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
            QVERIFY(!window->close());
            QCOMPARE(dialogs.errors.size(), 2);
            QVERIFY(window->document().strokes.triangleCount > 0);
        }
        {  // Nothing unsaved: no question.
            ScriptedDialogs dialogs;
            auto window = windowWith(dialogs, path("page.bmp"));
            // No strokes were laid, so the close asks nothing.
            QVERIFY(window->close());
            QVERIFY(dialogs.questions.isEmpty());
        }
    }

    void menusFollowTheirRules() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, QString());
        // Only text, so the paste rule must disable Paste.
        QGuiApplication::clipboard()->setText("text only");
        // Emitting aboutToShow runs the menu's enabling rules, just as opening the menu would.
        emit window->MenuFile->aboutToShow();
        QVERIFY(!window->CmdSaveAs->isEnabled());
        QVERIFY(!window->CmdSaveAsAutoName->isEnabled());
        QVERIFY(window->CmdOpen->isEnabled());
        emit window->MenuEdit->aboutToShow();
        QVERIFY(!window->CmdCopy->isEnabled());
        QVERIFY(!window->CmdPaste->isEnabled());
        QVERIFY(!window->CmdOrigin->isEnabled());
        QVERIFY(!window->CmdBack->isEnabled());
        QVERIFY(!window->CmdForward->isEnabled());
        emit window->MenuDisp->aboutToShow();
        QVERIFY(!window->CmdRedraw->isEnabled());
        QVERIFY(!window->CmdZoom[2]->isEnabled());
        QVERIFY(window->CmdParam->isEnabled());

        // Shortcuts whose item would be disabled do nothing.
        window->CmdCopy_Click();
        window->CmdSaveAsAutoName_Click();
        window->CmdRedraw_Click();
        // Without a picture there is no view image, so its handle stays 0 even after Redraw.
        QCOMPARE(window->document().viewImage.handle, 0);
        QVERIFY(dialogs.errors.isEmpty());

        dialogs.openAnswers.push_back(path("page.bmp"));
        window->CmdOpen_Click();
        emit window->MenuFile->aboutToShow();
        QVERIFY(window->CmdSaveAs->isEnabled());
        emit window->MenuEdit->aboutToShow();
        QVERIFY(window->CmdCopy->isEnabled());
        QVERIFY(window->CmdOrigin->isEnabled());
        // A freshly opened picture has nothing to undo.
        QVERIFY(!window->CmdBack->isEnabled());
        layStroke(*window);
        emit window->MenuEdit->aboutToShow();
        QVERIFY(window->CmdBack->isEnabled());
        QVERIFY(window->CmdBackAll->isEnabled());
        QVERIFY(!window->CmdForward->isEnabled());
        // Undoing the only stroke disables Back and enables Forward.
        window->CmdBack_Click();
        emit window->MenuEdit->aboutToShow();
        QVERIFY(!window->CmdBack->isEnabled());
        QVERIFY(window->CmdForward->isEnabled());
        emit window->MenuEdit->aboutToHide();  // shortcuts reach the commands again
        // On hide the items are enabled again, so their shortcuts reach the commands, each of
        // which applies its own rule.
        QVERIFY(window->CmdForward->isEnabled() && window->CmdBack->isEnabled());
    }

    void pastedPictureCannotBeSavedToAFile() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, QString());
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(picture);
        window->CmdPaste_Click();
        QVERIFY(window->document().hasPicture());
        // With nothing opened there is no save path, so the caption names only the clipboard.
        QCOMPARE(window->windowTitle(), QString("ruvel 〔クリップボード〕"));
        emit window->MenuFile->aboutToShow();
        QVERIFY(!window->CmdSaveAsAutoName->isEnabled());
        layStroke(*window);
        // The automatic save is refused silently and the strokes stay unsaved.
        window->CmdSaveAsAutoName_Click();  // Ctrl+S: nothing, no message
        QVERIFY(dialogs.errors.isEmpty());
        QVERIFY(window->document().isUnsaved());
    }

    // A save never silently replaces a file this document has not written:
    // here the earlier result of the opened page, after a paste.
    void firstSaveOntoAnExistingFileAsks() {
        // Starts without the page's result, so the first save has nothing to overwrite.
        QFile::remove(path("page_c.bmp"));
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        layStroke(*window);
        window->CmdSaveAsAutoName_Click();  // no file there yet: no question
        QVERIFY(dialogs.questions.isEmpty());
        const qint64 pageResult = QFileInfo(path("page_c.bmp")).size();
        QCOMPARE(pageResult, 1078 + 400 * 300);
        layStroke(*window);
        // page_c.bmp was written by this document, so overwriting it needs no question.
        window->CmdSaveAsAutoName_Click();  // its own file: no question either
        QVERIFY(dialogs.questions.isEmpty());

        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(picture);
        // After the paste, the automatic name still points at page_c.bmp, which the pasted picture
        // has not written, so the next save asks first.
        window->CmdPaste_Click();
        layStroke(*window);
        const QString question = path("page_c.bmp") + "\n上書きしますか？";
        dialogs.questionAnswers.push_back(Dialogs::Answer::No);
        window->CmdSaveAsAutoName_Click();
        QCOMPARE(dialogs.questions, QStringList{question});
        QCOMPARE(QFileInfo(path("page_c.bmp")).size(), pageResult);  // No: nothing written
        QVERIFY(window->document().isUnsaved());

        dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
        window->CmdSaveAsAutoName_Click();
        QCOMPARE(dialogs.questions.size(), 2);
        // Yes replaces the file with the 64x48 result: 1078 + 3072 bytes, with no padding because
        // 64 is a multiple of 4.
        QCOMPARE(QFileInfo(path("page_c.bmp")).size(), 1078 + 64 * 48);
        QVERIFY(!window->document().isUnsaved());
        layStroke(*window);
        // After the pasted picture's own write, later saves ask nothing, so the count stays 2.
        window->CmdSaveAsAutoName_Click();  // written by this document now
        QCOMPARE(dialogs.questions.size(), 2);
        QVERIFY(dialogs.errors.isEmpty());
    }

    void captionMarksUnsavedStrokesAndTheStatusBarConfirms() {
        QFile::remove(path("page_c.bmp"));
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        const QString saved = "ruvel " + path("page_c.bmp");
        QCOMPARE(window->windowTitle(), saved);
        // A stroke drawn straight on the document still updates the caption, which gains a
        // trailing *.
        window->document().DrawWedge(100, 100, 300, 200, -1);
        QCOMPARE(window->windowTitle(), saved + "*");
        window->CmdSaveAsAutoName_Click();
        QCOMPARE(window->windowTitle(), saved);
        // The status bar names the file just written.
        QVERIFY(window->messageBar().currentMessage().contains(path("page_c.bmp")));
        window->document().DrawWedge(100, 100, 300, 250, -1);
        QCOMPARE(window->windowTitle(), saved + "*");
        // Copying also clears the *, and the status bar reports the copy instead.
        window->CmdCopy_Click();
        QCOMPARE(window->windowTitle(), saved);
        QCOMPARE(window->messageBar().currentMessage(), QString("クリップボードにコピーしました"));
        // Below the client area: the picture box keeps the layout's size.
        QVERIFY(window->messageBar().geometry().top() >=
                window->centralWidget()->geometry().bottom());
    }

    void closeWithoutASavePathAsksForAName() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, QString());
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(picture);
        window->CmdPaste_Click();
        layStroke(*window);

        // Cancelling the dialog keeps the window and its strokes.
        dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
        QVERIFY(!window->close());
        QCOMPARE(dialogs.questions, QStringList{"クリップボードの画像への変更を保存しますか？"});
        // With no save path, Yes opens the save dialog once. Its empty answer queue cancels it,
        // which refuses the close.
        QCOMPARE(dialogs.saveInitialPaths.size(), 1);
        QVERIFY(window->isVisible());
        QVERIFY(window->document().strokes.triangleCount > 0);
        QVERIFY(window->document().isUnsaved());

        // A chosen name is written (as a BMP, named so) and the window closes.
        QFile::remove(path("pasted.bmp"));
        dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
        // Typed without an extension, the name is written as pasted.bmp.
        dialogs.saveAnswers.push_back(path("pasted"));
        QVERIFY(window->close());
        QCOMPARE(QFileInfo(path("pasted.bmp")).size(), 1078 + 64 * 48);
        QVERIFY(dialogs.errors.isEmpty());
    }

    // A name without a result format's extension is written as a BMP and
    // made to say so; a result format's extension is kept (and written).
    void saveAsAppendsTheBmpExtension_data() {
        // Each row pairs the name typed in the save dialog with the name expected on disk. Only
        // .bmp in any case, or a result format's extension, is kept; .jpg is neither and gets .bmp
        // added.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "plain"
                                      << "plain.bmp";
        QTest::newRow("another extension") << "shot.jpg"
                                           << "shot.jpg.bmp";
        QTest::newRow("bmp in capitals") << "UPPER.BMP"
                                         << "UPPER.BMP";
        QTest::newRow("a result format") << "layer.png"
                                         << "layer.png";
    }

    void saveAsAppendsTheBmpExtension() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        dialogs.saveAnswers.push_back(path(typed));
        window->CmdSaveAs_Click();
        // The save path is the name actually written, not the one typed.
        QCOMPARE(window->savePath(), path(written));
        // A BMP result has the known size; other formats need only be non-empty.
        if (written.endsWith(".bmp", Qt::CaseInsensitive))
            QCOMPARE(QFileInfo(path(written)).size(), 1078 + 400 * 300);
        else
            QVERIFY(QFileInfo(path(written)).size() > 0);
        // When .bmp was appended, nothing may appear under the typed name.
        if (typed != written) QVERIFY(!QFile::exists(path(typed)));
    }

    void theMouseLaysAStrokeAndShowsThePosition() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, path("page.bmp"));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The short waits let the exposed window finish laying out the box before the mouse
        // checks.
        for (int i = 0; i < 5; ++i) QTest::qWait(20);
        ruvel::Document& doc = window->document();
        QCOMPARE(doc.zoom, int16_t(1));
        PictDisp& box = window->pictDisp();

        QTest::mouseMove(&box, QPoint(100, 100));
        // At zoom 1 with the picture at the origin, the position shown is the widget position.
        QCOMPARE(window->MenuPoint->title(), QString("( 100, 100)"));
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // The first click starts a stroke, and while laying the pointer becomes an arrow.
        QCOMPARE(doc.clickState, ruvel::ClickState::Laying);
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(&box, QPoint(300, 150));
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
        // The second click finishes the stroke as one triangle and marks the document unsaved.
        QCOMPARE(doc.strokes.triangleCount, 1);
        QVERIFY(doc.isUnsaved());
        // On the screen: black along the stroke's axis (away from the centre's
        // asterisk, whose XOR lines would invert it), the picture beside it.
        QCOMPARE(greyAt(box.backing(), 340, 160), 0);
        // (250, 60) lies off the stroke and shows the page's grey.
        QCOMPARE(greyAt(box.backing(), 250, 60), 180);
        window->CmdBack_Click();
        // Undoing the stroke brings the grey back along its axis.
        QCOMPARE(greyAt(box.backing(), 340, 160), 180);
    }

    void pointerShapeFollowsTheState() {
        ScriptedDialogs dialogs;
        auto window = windowWith(dialogs, QString());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // With no picture the pointer is an up arrow; opening a picture makes it a cross.
        QCOMPARE(window->cursor().shape(), Qt::UpArrowCursor);
        dialogs.openAnswers.push_back(path("page.bmp"));
        window->CmdOpen_Click();
        QCOMPARE(window->cursor().shape(), Qt::CrossCursor);
        // The state is set directly, and UpdatePointerShape is then called to apply it to the
        // pointer.
        window->document().clickState = ruvel::ClickState::Laying;
        window->document().UpdatePointerShape();
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(FormMainTest)
#include "ui_form_main.moc"

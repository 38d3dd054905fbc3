// The document file through the main window: a saved document reopened
// gives back the same strokes, history, state and parameters; damaged files
// leave the current document alone; the recent files; crash recovery.
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <functional>
#include <optional>

#include "app/form_auto.h"
#include "app/form_main.h"
#include "app/form_param.h"
#include "app/pict_disp.h"
#include "app/recent_files.h"
#include "app/recovery.h"
#include "app/user_settings.h"
#include "io/document_file.h"
#include "io/layer_images.h"
#include "io/zip_archive.h"
#include "scripted_dialogs.h"
#include "tests/shared/effect_builders.h"
#include "ui_test_support.h"

// Qt Test fixture for document files, recent files and recovery. QTEST_MAIN runs each private slot
// in turn, and all slots share dir_ and the settings cleared in initTestCase. page.bmp, written
// once there, is the picture every window opens first, and later slots also reuse files such as
// other.bmp written by earlier ones.
class DocumentTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder for the whole run, so a file written by one slot is still there for a
    // later one.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Returns null when page.bmp cannot be opened, so the caller's QVERIFY(window) ends the slot
    // there and nothing later works on an empty window.
    std::unique_ptr<FormMain> windowWithPicture(ScriptedDialogs& dialogs) {
        auto window = std::make_unique<FormMain>(dialogs);
        window->show();
        if (!window->openPicture(path("page.bmp"))) return nullptr;
        return window;
    }

    // Three strokes around a centre, the way clicks lay them.
    static void layStrokes(FormMain& w) {
        // The fixed seed is set before the wedges are drawn, so two windows given the same strokes
        // can be compared byte for byte. The centre (150, 100) and the Laying state stand in for
        // the clicks that would fix a centre, and each DrawWedge gets its point together with that
        // centre.
        ruvel::Document& doc = w.document();
        doc.seedRandom(11);
        doc.ox = 150;
        doc.oy = 100;
        doc.clickState = ruvel::ClickState::Laying;
        doc.DrawWedge(20, 20, 150, 100, 0);
        doc.DrawWedge(290, 30, 150, 100, 0);
        doc.DrawWedge(40, 190, 150, 100, 0);
    }

    // Writes the result and reads it back. Any failure, in the write or the read, gives an empty
    // array, which is why callers check that a result is not empty before comparing two of them.
    static QByteArray resultBmp(FormMain& w, const QString& file) {
        if (!w.WriteResult(file)) return {};
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void initTestCase() {
        // With test mode on, QStandardPaths points at test locations, and the application name
        // keeps this run's settings under a name of its own.
        QStandardPaths::setTestModeEnabled(true);  // settings apart from the user's
        QCoreApplication::setApplicationName("ruvel-test-document");
        QVERIFY(dir_.isValid());
        // 301 by 203 in grey 180. The width is not a multiple of four, so every row of an 8-bit
        // BMP carries padding: 301 rounds up to 304 bytes, which the size check in the
        // close-question slot relies on.
        QVERIFY(writePicture(path("page.bmp"), 301, 203, 180));
        // Starts the recent-file list empty. Opening pictures in later slots adds to it.
        user_settings::open()->clear();
    }

    void reopenedDocumentContinuesWhereItStopped() {
        ScriptedDialogs dialogs;
        auto first = windowWithPicture(dialogs);
        QVERIFY(first);
        // Changes on both parameter panels and the border check box, so the reopened window can be
        // shown to take them from the file and not from its defaults.
        first->formParam().SliderHaba->setValue(30);
        first->formParam().ChkBorder->setChecked(true);
        first->formAuto().SliderAuto[2]->setValue(120);
        layStrokes(*first);
        // After this there are two live strokes and a redo limit of three. The file has to keep
        // both numbers, because the second window later restores up to the limit.
        first->document().TakeBack();  // the third stroke waits to be restored
        // A line on marker row 5 from x 5 to x 60 in value 0. With a height of 203, engine row 5
        // is picture row 202 - 5 = 197, which is where the check below looks.
        RVDrawLine(first->document().ensureMarkerImage(), 5, 5, 60, 5, 0, 1);
        first->CmdZoom_Click(2);
        // live is the result with two strokes and oneLess the result with one. The Restore brings
        // the window back to two before it is saved, and the assertion proves that the take-back
        // changes the bytes.
        const QByteArray live = resultBmp(*first, path("before.bmp"));
        first->document().TakeBack();
        const QByteArray oneLess = resultBmp(*first, path("before_less.bmp"));
        first->document().Restore();
        QVERIFY(!live.isEmpty() && live != oneLess);

        // saveAnswers queues the name the scripted save dialog returns, and saveInitialPaths
        // records the path that dialog was offered.
        dialogs.saveAnswers.push_back(path("page.ora"));
        first->saveDocumentFromMenu();
        QCOMPARE(dialogs.saveInitialPaths.value(0),
                 path("page.ora"));  // NAME.ora beside the picture
        QVERIFY(QFileInfo::exists(path("page.ora")));
        QVERIFY(!first->document().isUnsaved());
        const ruvel::LineParams line = first->formParam().params();
        const ruvel::AutoParams autoParams = first->formAuto().params();
        const ruvel::Document& a = first->document();
        // Copied before reset, because a is a reference into the window that reset destroys.
        const int32_t count = a.strokes.triangleCount, limit = a.strokes.redoLimit;
        const QString savePath = first->savePath();
        // From here on only the file and the settings link the two windows.
        first.reset();

        // Reached by the open command, as any picture file.
        ScriptedDialogs dialogs2;
        auto second = std::make_unique<FormMain>(dialogs2);
        second->show();
        dialogs2.openAnswers.push_back(path("page.ora"));
        // The .ora comes through the ordinary open command, with its name queued for the scripted
        // open dialog. The QVERIFY2 prints every error message if one appeared.
        second->CmdOpen_Click();
        QVERIFY2(dialogs2.errors.isEmpty(), qPrintable(dialogs2.errors.join('\n')));
        ruvel::Document& b = second->document();
        QCOMPARE(b.strokes.triangleCount, count);
        QCOMPARE(b.strokes.redoLimit, limit);
        QCOMPARE(b.zoom, int16_t(2));
        QCOMPARE(b.ox, 150);
        QCOMPARE(b.clickState, ruvel::ClickState::Laying);
        QVERIFY(second->formParam().params() == line);
        QVERIFY(second->formAuto().params() == autoParams);
        QCOMPARE(second->formParam().borderValue(), 1);
        // The result's save path is carried in the document too, apart from the document's own
        // path.
        QCOMPARE(second->savePath(), savePath);
        QCOMPARE(second->documentPath(), path("page.ora"));
        // Same bytes as before saving: strokes, zoom, parameters and marks all came back.
        QCOMPARE(resultBmp(*second, path("after.bmp")), live);
        // A take-back and a restore after reopening give the same one-stroke result as before.
        b.TakeBack();
        QCOMPARE(resultBmp(*second, path("after_less.bmp")), oneLess);
        b.Restore();
        b.Restore();  // the stroke taken back before saving
        QCOMPARE(b.strokes.triangleCount, limit);
        // The start mark painted on engine row 5 (picture row 197) came back.
        const QImage marks = engineImagePixels(b.markerImage.handle);
        // 0 on the drawn line and 255 in a row it does not touch.
        QCOMPARE(greyAt(marks, 20, 197), 0);
        QCOMPARE(greyAt(marks, 20, 150), 255);

        // Saving again needs no name.
        second->saveDocumentFromMenu();
        // No save dialog is offered now that the window knows its document path.
        QCOMPARE(dialogs2.saveInitialPaths.size(), 0);
    }

    // Pasting sets the clipboard caption in the window title, and a document opened afterwards has
    // to replace it. The pasted picture is 40 by 30 in grey 200.
    void openingADocumentAfterAPasteLeavesNoClipboardCaption() {
        ScriptedDialogs dialogs;
        auto window = windowWithPicture(dialogs);
        QVERIFY(window);
        layStrokes(*window);
        dialogs.saveAnswers.push_back(path("caption.ora"));
        window->saveDocumentFromMenu();
        QVERIFY(QFileInfo::exists(path("caption.ora")));

        QImage picture(40, 30, QImage::Format_Grayscale8);
        picture.fill(200);
        QGuiApplication::clipboard()->setImage(picture);
        window->CmdPaste_Click();
        QVERIFY(window->windowTitle().contains("クリップボード"));
        dialogs.openAnswers.push_back(path("caption.ora"));
        window->CmdOpen_Click();
        QCOMPARE(window->documentPath(), path("caption.ora"));
        QVERIFY2(!window->windowTitle().contains("クリップボード"),
                 qPrintable(window->windowTitle()));
    }

    // A document or a picture is read and decoded off the window thread:
    // the window's timers run meanwhile. An open begun while another file
    // is still being read is the one opened; the first gives way without a
    // message and nothing of it is adopted.
    void openingReadsOffTheWindowThread() {
        // A noisy page, so that decoding it takes a while.
        QImage noise(2400, 1800, QImage::Format_Grayscale8);
        for (int y = 0; y < noise.height(); ++y) {
            uchar* row = noise.scanLine(y);
            for (int x = 0; x < noise.width(); ++x)
                row[x] = static_cast<uchar>((x * 7919 + y * 104729) >> 3);
        }
        // This picture is saved as the PNG, and as noise.ora once strokes are laid on it, so both
        // kinds of open read the same large page.
        QVERIFY(noise.save(path("noise.png")));
        ScriptedDialogs dialogs;
        auto w = windowWithPicture(dialogs);
        QVERIFY(w);
        QVERIFY(w->openPicture(path("noise.png")));
        layStrokes(*w);
        const int32_t strokes = w->document().strokes.triangleCount;
        // Saved here so the later opens of noise.ora give back these strokes.
        QVERIFY(w->saveDocument(path("noise.ora")));
        struct Case {
            const char* file;
            bool document;
            int32_t triangles;
        };
        // A zero-time timer is queued before each open. It fires only if events are processed
        // while the open waits, so ranMeanwhile shows the window's loop ran during reading. A
        // picture opens with no strokes, and the document opens with the saved count.
        for (const Case& c : {Case{"noise.png", false, 0}, Case{"noise.ora", true, strokes}}) {
            bool ranMeanwhile = false;
            QTimer::singleShot(0, w.get(), [&] { ranMeanwhile = true; });
            QVERIFY(c.document ? w->openDocument(path(c.file)) : w->openPicture(path(c.file)));
            QVERIFY2(ranMeanwhile, c.file);
            QCOMPARE(w->document().strokes.triangleCount, c.triangles);
        }
        // A second open while the first is read, either way round.
        for (const Case& c : {Case{"noise.ora", true, strokes}, Case{"noise.png", false, 0}}) {
            bool second = false;
            QTimer::singleShot(0, w.get(), [&] {
                second = c.document ? w->openDocument(path(c.file)) : w->openPicture(path(c.file));
            });
            const char* first = c.document ? "noise.png" : "noise.ora";
            QVERIFY2(!(c.document ? w->openPicture(path(first)) : w->openDocument(path(first))),
                     first);
            QVERIFY2(second, c.file);
            QCOMPARE(w->document().strokes.triangleCount, c.triangles);
            // Opening a picture leaves no document path, and opening a document sets it.
            QCOMPARE(w->documentPath(), c.document ? path(c.file) : QString());
            QCOMPARE(dialogs.errors, QStringList());
        }
    }

    // Opening builds the view once, whatever factor and mode the document
    // was saved in and whatever mode the window was in before; the view is
    // the one a redraw builds. Opening a picture builds it once too.
    void openingBuildsTheViewOnce() {
        struct Case {
            const char* file;
            int zoom;
            bool autoMode;      // the document's
            bool windowInAuto;  // the window's, before the open
        };
        // Five cases mix plain and auto mode, factors 1 to 3, and a window already in auto mode
        // before the open.
        const Case cases[] = {{"once-plain.ora", 1, false, false},
                              {"once-zoomed.ora", 2, false, false},
                              {"once-auto.ora", 3, true, false},
                              {"once-into-auto.ora", 2, false, true},
                              {"once-auto-into-auto.ora", 1, true, true}};
        for (const Case& c : cases) {
            ScriptedDialogs dialogs;
            // Each case saves its own document from a fresh window that has strokes, a marker
            // line, the case's mode and the case's factor.
            auto first = windowWithPicture(dialogs);
            QVERIFY(first);
            layStrokes(*first);
            RVDrawLine(first->document().ensureMarkerImage(), 5, 5, 60, 5, 0, 1);
            if (c.autoMode) first->formParam().ChkCircleAuto->setChecked(true);
            first->CmdZoom_Click(c.zoom);
            QVERIFY(first->saveDocument(path(c.file)));
            first.reset();

            // The same scripted dialogs serve this second window, so errors collected since the
            // first window are checked together.
            auto second = std::make_unique<FormMain>(dialogs);
            second->show();
            ruvel::Document& doc = second->document();
            QVERIFY(second->openPicture(path("page.bmp")));
            // Opening the picture alone counts one build. The count is taken again after any mode
            // change, so only the document's open is measured.
            QCOMPARE(doc.viewBuilds(), int64_t{1});
            if (c.windowInAuto) second->formParam().ChkCircleAuto->setChecked(true);
            const int64_t before = doc.viewBuilds();
            QVERIFY(second->openDocument(path(c.file)));
            QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
            QVERIFY2(doc.viewBuilds() - before == 1, c.file);
            QCOMPARE(doc.zoom, int16_t(c.zoom));
            QCOMPARE(doc.autoMode, c.autoMode);
            // View and screen are captured, then a redraw runs. Equality afterwards shows that
            // opening left the view a redraw would make.
            const QImage view = engineImagePixels(doc.viewImage.handle);
            const QImage screen = second->pictDisp().backing().copy();
            second->CmdRedraw_Click();
            QVERIFY2(engineImagePixels(doc.viewImage.handle) == view, c.file);
            QVERIFY2(second->pictDisp().backing() == screen, c.file);  // overlay lines included
        }
    }

    // The picture layer's bytes from the file opened are written again by
    // the next save while the picture is unchanged. The file's bytes are
    // made unlike a save's (zlib level 0), so their reuse shows.
    void savingReusesThePictureLayerOfTheFileOpened() {
        ScriptedDialogs dialogs;
        auto first = windowWithPicture(dialogs);
        QVERIFY(first);
        layStrokes(*first);
        QVERIFY(first->saveDocument(path("reuse-saved.ora")));
        first.reset();
        // The saved file is taken apart and rebuilt entry by entry, with only data/picture.png
        // swapped for the primed encoding.
        QFile saved(path("reuse-saved.ora"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = saved.readAll();
        const ruvel::io::ZipReader source(savedBytes);
        const ruvel::io::DocumentReadResult read = ruvel::io::DecodeDocument(savedBytes);
        QCOMPARE(read.kind, ruvel::io::DocumentReadResult::Kind::Document);
        QImage primedImage = ruvel::io::GreyImage(read.snapshot.picture);
        // The layer's dots per metre are copied onto the re-encoded picture so it carries the same
        // resolution as the saved one.
        const QSize dpm = ruvel::io::LayerDotsPerMetre(read.snapshot);
        primedImage.setDotsPerMeterX(dpm.width());
        primedImage.setDotsPerMeterY(dpm.height());
        const QByteArray primed = ruvel::io::EncodePng(primedImage, 100);
        ruvel::io::ZipWriter zip;
        for (const QString& name : source.names())
            QVERIFY(zip.add(name, name == "data/picture.png" ? primed : *source.read(name, 1 << 26),
                            false));
        QFile primedFile(path("reuse-primed.ora"));
        QVERIFY(primedFile.open(QIODevice::WriteOnly));
        primedFile.write(*zip.finish());
        primedFile.close();

        struct Case {
            const char* name;
            bool changePicture;
        };
        // Each case reopens the primed file and adds a stroke. The second case also draws on the
        // base picture, so the picture layer can no longer be reused.
        for (const Case c : {Case{"a stroke more", false}, Case{"the picture changed", true}}) {
            ScriptedDialogs dialogs2;
            FormMain w(dialogs2);
            w.show();
            QVERIFY(w.openDocument(path("reuse-primed.ora")));
            ruvel::Document& doc = w.document();
            doc.DrawWedge(100, 150, 150, 100, 0);
            if (c.changePicture) RVDrawLine(doc.baseImage.handle, 3, 3, 40, 3, 0, 1);
            QVERIFY(w.saveDocument(path("reuse-again.ora")));
            QFile again(path("reuse-again.ora"));
            QVERIFY(again.open(QIODevice::ReadOnly));
            const ruvel::io::ZipReader written(again.readAll());
            const QByteArray picture = written.read("data/picture.png", 1 << 26).value_or("");
            // The primed bytes have to come through exactly when the picture is unchanged, and
            // must not come through otherwise.
            QVERIFY2((picture == primed) == !c.changePicture, c.name);
            const ruvel::io::DocumentReadResult back =
                ruvel::io::ReadDocumentFile(path("reuse-again.ora"));
            QCOMPARE(back.kind, ruvel::io::DocumentReadResult::Kind::Document);
            // Whichever bytes were written, the picture they decode to has to equal the document's
            // base image. The width is passed as the row stride, and the engine image is freed
            // right after the comparison.
            const RVImageHandle reread = RVCreateImageFromPixels(
                back.snapshot.picture.width, back.snapshot.picture.height,
                back.snapshot.picture.bytes.data(), back.snapshot.picture.width);
            const bool same = engineImagePixels(doc.baseImage.handle) == engineImagePixels(reread);
            RVFreeImage(reread);
            QVERIFY2(same, c.name);
        }
    }

    // Every way another picture or document takes the place of unsaved
    // strokes asks the close question first: Cancel keeps everything, No
    // lets the strokes go, Yes writes the result and then goes on.
    void unsavedStrokesAreAskedForBeforeAnotherPictureReplacesThem() {
        // A 50 by 40 picture and a document made from it, both unlike page.bmp, so a replacement
        // shows in baseImage.height.
        QVERIFY(writePicture(path("other.bmp"), 50, 40, 200));
        {
            ScriptedDialogs d;
            FormMain maker(d);
            QVERIFY(maker.openPicture(path("other.bmp")));
            QVERIFY(maker.saveDocument(path("other.ora")));
        }
        // The pasted picture has the same 50 by 40 size, so every way is checked against a height
        // of 40.
        QImage clip(50, 40, QImage::Format_Grayscale8);
        clip.fill(200);
        using Answer = Dialogs::Answer;
        enum class Via { OpenCommand, Drop, RecentFile, OpenDocument, Paste };
        const struct {
            const char* name;
            Via via;
        } ways[] = {{"open command", Via::OpenCommand},
                    {"drop", Via::Drop},
                    {"recent file", Via::RecentFile},
                    {"document", Via::OpenDocument},
                    {"paste", Via::Paste}};
        // Five ways times three answers gives fifteen runs, each on a fresh window with unsaved
        // strokes and one queued answer.
        for (const auto& way : ways) {
            for (const Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
                const QString what =
                    QString("%1, answer %2").arg(way.name).arg(static_cast<int>(answer));
                // Removed before each run, so the file's existence after the run reflects only
                // this run's answer.
                QFile::remove(path("page_c.bmp"));
                ScriptedDialogs dialogs;
                auto w = windowWithPicture(dialogs);
                QVERIFY(w);
                layStrokes(*w);
                const int32_t count = w->document().strokes.triangleCount;
                dialogs.questionAnswers.push_back(answer);
                switch (way.via) {
                    case Via::OpenCommand:
                        dialogs.openAnswers.push_back(path("other.bmp"));
                        w->CmdOpen_Click();
                        break;
                    case Via::Drop: {
                        QMimeData data;
                        data.setUrls({QUrl::fromLocalFile(path("other.bmp"))});
                        const QPoint at = w->rect().center();
                        // The enter event has to be accepted before a drop is sent to the same
                        // point with the same URL.
                        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton,
                                              Qt::NoModifier);
                        QCoreApplication::sendEvent(w.get(), &enter);
                        QVERIFY2(enter.isAccepted(), qPrintable(what));
                        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(w.get(), &drop);
                        break;
                    }
                    case Via::RecentFile: {
                        // Remembering other.bmp and emitting aboutToShow fills the menu, and the
                        // newest entry comes first.
                        recent_files::remember(path("other.bmp"));
                        emit w->MenuRecent->aboutToShow();
                        QAction* item = w->MenuRecent->actions().value(0);
                        QVERIFY2(item && item->text() == path("other.bmp"), qPrintable(what));
                        item->trigger();
                        break;
                    }
                    case Via::OpenDocument:
                        dialogs.openAnswers.push_back(path("other.ora"));
                        w->openDocumentFromMenu();
                        break;
                    case Via::Paste:
                        QGuiApplication::clipboard()->setImage(clip);
                        w->CmdPaste_Click();
                        break;
                }
                // Exactly one question, and it names the result file page_c.bmp, not the picture.
                QVERIFY2(dialogs.questions ==
                             QStringList{path("page_c.bmp") + "への変更を保存しますか？"},
                         qPrintable(what + ": " + dialogs.questions.join("|")));
                QVERIFY2(dialogs.errors.isEmpty(),
                         qPrintable(what + ": " + dialogs.errors.join("|")));
                const ruvel::Document& doc = w->document();
                // Cancel leaves the strokes, the unsaved flag, the 203-row picture and the source
                // path as they were. No and Yes both end with the 40-row replacement and no
                // strokes.
                if (answer == Answer::Cancel) {
                    QVERIFY2(doc.strokes.triangleCount == count, qPrintable(what));
                    QVERIFY2(doc.isUnsaved(), qPrintable(what));
                    QVERIFY2(doc.baseImage.height == 203, qPrintable(what));
                    QCOMPARE(w->sourcePath(), path("page.bmp"));
                } else {
                    QVERIFY2(doc.strokes.triangleCount == 0, qPrintable(what));
                    QVERIFY2(doc.baseImage.height == 40, qPrintable(what));
                }
                // Only Yes writes the strokes, and it writes them all.
                QVERIFY2(QFileInfo::exists(path("page_c.bmp")) == (answer == Answer::Yes),
                         qPrintable(what));
                if (answer == Answer::Yes) {
                    QFile written(path("page_c.bmp"));
                    QVERIFY(written.open(QIODevice::ReadOnly));
                    const QByteArray bmp = written.readAll();
                    // 1078 bytes of BMP header and 256-entry palette (14 + 40 + 1024), then 203
                    // rows of 304 bytes: 1078 + 61712 = 62790.
                    QCOMPARE(bmp.size(), 1078 + 304 * 203);
                    QVERIFY2(bmp.mid(1078).count(char(0)) > 0, qPrintable(what));
                }
            }
        }
    }

    // Once the work has a document file, Yes in the close question keeps
    // the last strokes in the document too, not only in the result.
    void closeQuestionYesAlsoSavesTheDocument() {
        // Run once by closing the window and once by opening another picture in place of the work.
        for (const bool closing : {true, false}) {
            QFile::remove(path("page_c.bmp"));
            QFile::remove(path("work.ora"));
            ScriptedDialogs dialogs;
            auto w = windowWithPicture(dialogs);
            QVERIFY(w);
            layStrokes(*w);
            // Saved with three strokes. The wedge after it makes the work unsaved, with one stroke
            // more than work.ora holds.
            QVERIFY(w->saveDocument(path("work.ora")));
            w->document().DrawWedge(200, 150, 150, 100, 0);  // after the save
            const int32_t count = w->document().strokes.triangleCount;
            dialogs.questionAnswers.push_back(Dialogs::Answer::Yes);
            if (closing) {
                QVERIFY(w->close());
            } else {
                QVERIFY(writePicture(path("other.bmp"), 50, 40, 200));
                QVERIFY(w->openPicture(path("other.bmp")));
            }
            QCOMPARE(dialogs.questions.size(), 1);
            QVERIFY(QFileInfo::exists(path("page_c.bmp")));
            const ruvel::io::DocumentReadResult kept =
                ruvel::io::ReadDocumentFile(path("work.ora"));
            // work.ora has to hold the stroke count from after the extra wedge, so Yes rewrote the
            // document as well as the result.
            QCOMPARE(int(kept.kind), int(ruvel::io::DocumentReadResult::Kind::Document));
            QCOMPARE(kept.snapshot.triangleCount, count);
        }
    }

    void damagedFilesKeepTheCurrentDocument() {
        ScriptedDialogs dialogs;
        auto w = windowWithPicture(dialogs);
        QVERIFY(w);
        layStrokes(*w);
        const int32_t count = w->document().strokes.triangleCount;
        // A folder of damaged .ora files found relative to the samples path. More than ten are
        // required, so an empty or missing folder fails instead of passing trivially.
        const QDir corpus(RUVEL_SAMPLES "/../tests/data/ora");
        const QStringList files = corpus.entryList({"*.ora"});
        QVERIFY(files.size() > 10);
        for (const QString& name : files) {
            if (name.startsWith("sound")) continue;  // sound documents open
            // Errors are cleared for each file, so exactly one message per failed open is checked.
            dialogs.errors.clear();
            QVERIFY2(!w->openPicture(corpus.filePath(name)), qPrintable(name));
            QCOMPARE(dialogs.errors.size(), 1);
            QCOMPARE(w->document().strokes.triangleCount, count);
            QCOMPARE(w->sourcePath(), path("page.bmp"));
        }
    }

    void recentFilesKeepTheLastEightAndDisableMissingOnes() {
        // An entry already in the list moves to the front and keeps the others in order. With
        // eight entries, a new one pushes out the oldest: /f7 goes and /f6 becomes the last.
        QCOMPARE(recent_files::withFile({"/a", "/b", "/c"}, "/b"), QStringList({"/b", "/a", "/c"}));
        QStringList many;
        for (int i = 0; i < 8; ++i) many << QString("/f%1").arg(i);
        QCOMPARE(recent_files::withFile(many, "/new").size(), 8);
        QCOMPARE(recent_files::withFile(many, "/new").last(), QString("/f6"));

        // Earlier slots' opens put entries in the list, so it is cleared before this slot counts
        // menu items.
        user_settings::open()->clear();
        QVERIFY(writePicture(path("gone.bmp"), 20, 20, 200));
        ScriptedDialogs dialogs;
        FormMain w(dialogs);
        QVERIFY(w.openPicture(path("gone.bmp")));
        QVERIFY(w.openPicture(path("page.bmp")));
        QFile::remove(path("gone.bmp"));
        // The menu lists newest first. The entry whose file was removed stays in the list but is
        // disabled.
        emit w.MenuRecent->aboutToShow();
        const QList<QAction*> items = w.MenuRecent->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), path("page.bmp"));
        QVERIFY(items[0]->isEnabled());
        QCOMPARE(items[1]->text(), path("gone.bmp"));
        QVERIFY(!items[1]->isEnabled());
    }

    void recoveryWritesUnsavedWorkAndRestoresItAfterACrash() {
        const QString folder = path("recovery");
        ScriptedDialogs dialogs;
        auto w = windowWithPicture(dialogs);
        QVERIFY(w);
        // Checks are driven by calling check() by hand, and the written signal shows when a copy
        // has finished.
        w->startRecovery(folder);
        Recovery& r = *w->recovery();
        QSignalSpy written(&r, &Recovery::written);

        r.check();  // nothing unsaved yet
        QVERIFY(!r.writing() && !QFileInfo::exists(r.ownFile()));
        layStrokes(*w);
        // While startGiven is set, check() starts no write, even though strokes are unsaved.
        w->document().startGiven = true;  // a stroke is being laid: wait
        r.check();
        QVERIFY(!r.writing());
        w->document().startGiven = false;
        r.check();
        // Waits up to 20 seconds for the copy. The signal's first argument is expected to be true.
        QVERIFY(written.wait(20000));
        QCOMPARE(written.at(0).at(0).toBool(), true);
        const ruvel::io::DocumentReadResult copy = ruvel::io::ReadDocumentFile(r.ownFile());
        QCOMPARE(int(copy.kind), int(ruvel::io::DocumentReadResult::Kind::Document));
        QCOMPARE(copy.snapshot.triangleCount, w->document().strokes.triangleCount);

        // A crash leaves the file under a process that is gone.
        const QString orphan = QDir(folder).filePath("ruvel-999999999.ora");
        QVERIFY(QFile::copy(r.ownFile(), orphan));
        const QByteArray laid = resultBmp(*w, path("laid.bmp"));
        // Once the work counts as saved, the next check removes this window's own copy.
        w->document().markSaved();  // as if saved: the copy goes
        r.check();
        QVERIFY(!QFileInfo::exists(r.ownFile()));
        w.reset();

        ScriptedDialogs dialogs2;
        // The restore question is answered Yes. startRecovery then returns true, and the second
        // window restores the orphan's work.
        dialogs2.questionAnswers.push_back(Dialogs::Answer::Yes);
        FormMain again(dialogs2);
        again.show();
        QVERIFY(again.startRecovery(folder));
        QCOMPARE(dialogs2.questions.value(0),
                 QString("前回は正常に終了しませんでした。作業を復元しますか？"));
        QVERIFY(again.document().isUnsaved());  // restored work is unsaved
        QVERIFY(again.windowTitle().contains("復元"));
        // The restored result equals the one laid before the crash copy.
        QCOMPARE(resultBmp(again, path("restored.bmp")), laid);
        QVERIFY(!QFileInfo::exists(orphan));
        // After the restore the orphan has left the folder, and one copy is kept in old.
        QCOMPARE(QDir(folder + "/old").entryList({"*.ora"}).size(), 1);
    }

    // Every change reaches the copy: effects made, changed, undone and
    // redone, and the panel cut of clicked strokes, after the first copy.
    void recoveryFollowsEffectEdits() {
        ScriptedDialogs dialogs;
        auto w = windowWithPicture(dialogs);
        QVERIFY(w);
        // The recovery here is started with a zero duration as its second argument.
        w->startRecovery(path("recovery-effects"), std::chrono::milliseconds(0));
        Recovery& r = *w->recovery();
        QSignalSpy written(&r, &Recovery::written);
        ruvel::Document& doc = w->document();
        // One check-and-wait cycle. It returns nothing when check() starts no write or no copy
        // arrives within 20 seconds, and otherwise returns the snapshot read back from the own
        // file.
        const auto copy = [&]() -> std::optional<ruvel::DocumentSnapshot> {
            written.clear();
            r.check();
            if (!r.writing() || !written.wait(20000)) return std::nullopt;
            return ruvel::io::ReadDocumentFile(r.ownFile()).snapshot;
        };
        layStrokes(*w);
        // The first copy, from strokes only, comes before any effect step.
        QVERIFY(copy());
        const ruvel::Effect burst = ruvel::testing::RadialBurst(
            {.centre = {150, 100}, .rx = 30, .ry = 20, .count = 40, .width = 5, .seed = 3});
        const struct Step {
            const char* name;
            std::function<void()> act;
        } steps[] = {
            {"a first effect", [&] { doc.createEffect(burst); }},
            {"a second effect", [&] { doc.createEffect(burst); }},
            {"an effect changed",
             [&] {
                 ruvel::Effect more = burst;
                 more.count = 80;
                 // Index 1 is the second effect, now with 80 lines instead of 40.
                 doc.changeEffect(1, more);
             }},
            {"undone", [&] { doc.undo(); }},
            {"redone", [&] { doc.redo(); }},
            {"deleted", [&] { doc.deleteEffect(0); }},
            {"the panel cut", [&] { doc.setStrokeClipOn(true); }},
        };
        // After every step a fresh copy has to exist and match the document's effects and stroke
        // clip.
        for (const Step& step : steps) {
            step.act();
            const std::optional<ruvel::DocumentSnapshot> kept = copy();
            QVERIFY2(kept, step.name);
            QVERIFY2(kept->effects == doc.effects(), step.name);
            QVERIFY2(kept->strokeClip == doc.strokeClip(), step.name);
        }
        // Nothing changed: nothing written.
        written.clear();
        r.check();
        QVERIFY(!r.writing());
    }

    // Copies set aside together keep the newest by their own times, whatever
    // their names (process ids) say.
    void copiesSetAsideKeepTheNewestByTheirTimes() {
        const QString folder = path("recovery3");
        QDir().mkpath(folder);
        const QDateTime now = QDateTime::currentDateTime();
        // pid order and age order disagree: the highest pid is the oldest.
        const struct {
            const char* pid;
            int hoursOld;
        } copies[] = {{"999999991", 1}, {"999999992", 2}, {"999999993", 3}, {"999999994", 4}};
        for (const auto& c : copies) {
            QFile f(QDir(folder).filePath(QString("ruvel-%1.ora").arg(c.pid)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The content is the id, so each copy in old can be told apart by reading it.
            f.write(c.pid);
            // Flushed so that no pending write can change the modification time after it is set.
            QVERIFY(f.flush());  // written before the time is set
            QVERIFY(
                f.setFileTime(now.addSecs(-3600 * c.hoursOld), QFileDevice::FileModificationTime));
        }
        ScriptedDialogs dialogs;
        dialogs.questionAnswers.push_back(Dialogs::Answer::No);
        FormMain w(dialogs);
        // Answered No, so nothing is restored and startRecovery returns false. The copies are
        // still set aside.
        QVERIFY(!w.startRecovery(folder));
        QStringList kept;
        const QDir old(folder + "/old");
        for (const QString& name : old.entryList({"*.ora"}, QDir::Files)) {
            QFile f(old.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            kept << QString::fromLatin1(f.readAll());
        }
        kept.sort();
        // The three newest (1, 2 and 3 hours old) are kept, and the 4-hour one is dropped even
        // though its id is highest.
        QCOMPARE(kept, (QStringList{"999999991", "999999992", "999999993"}));
    }

    void refusedRecoveryIsMovedAsideKeepingTheLastThree() {
        const QString folder = path("recovery2");
        QDir().mkpath(folder);
        // Five files with ids 999999990 to 999999994, holding only "x", so none is a readable
        // document.
        for (int i = 0; i < 5; ++i) {
            QFile f(QDir(folder).filePath(QString("ruvel-99999999%1.ora").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        ScriptedDialogs dialogs;
        dialogs.questionAnswers.push_back(Dialogs::Answer::No);
        FormMain w(dialogs);
        QVERIFY(!w.startRecovery(folder));
        QCOMPARE(dialogs.questions.size(), 1);
        // A refused recovery leaves the window without a picture, empties the folder, and keeps
        // three copies in old.
        QVERIFY(!w.document().hasPicture());
        QCOMPARE(QDir(folder).entryList({"*.ora"}, QDir::Files).size(), 0);
        QCOMPARE(QDir(folder + "/old").entryList({"*.ora"}).size(), 3);
    }
};

// Creates the application object and runs every slot of DocumentTest. The moc include below is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DocumentTest)
#include "ui_document.moc"

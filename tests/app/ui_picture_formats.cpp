// The main window with picture files other than BMP: opening them by the
// open command and by dropping one file, and saving in the format a name's
// extension asks for.
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <functional>

#include "app/form_main.h"
#include "app/form_param.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

class PictureFormatsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    std::unique_ptr<FormMain> openWindow(ScriptedDialogs& dialogs, const QString& picture) {
        auto window = std::make_unique<FormMain>(dialogs);
        window->move(0, 0);
        window->show();
        dialogs.openAnswers.push_back(picture);
        window->CmdOpen_Click();
        return window;
    }

    // Sends a drag carrying `data` over the window and, when the window took
    // it, drops it (after `between`, if given); returns whether the window
    // took the entry and the drop. A drop event arrives accepted, as the
    // platform delivers it, so a refusal has to be said.
    static std::pair<bool, bool> dropOn(FormMain& window, QMimeData* data,
                                        const std::function<void()>& between = {}) {
        const QPoint at = window.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        if (!enter.isAccepted()) return {false, false};
        if (between) between();
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        drop.accept();
        QCoreApplication::sendEvent(&window, &drop);
        return {true, drop.isAccepted()};
    }

    static QMimeData* filesData(const QStringList& files) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        return data;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir().mkpath(path("scans"));
        // A colour picture: pure red reads as grey 76, half-transparent black
        // over white as 128.
        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(qRgb(255, 0, 0));
        for (int x = 0; x < 30; ++x) picture.setPixel(x, 19, qRgba(0, 0, 0, 127));
        QVERIFY(picture.save(path("scans/red.png")));
        QVERIFY(picture.convertToFormat(QImage::Format_RGB32).save(path("scans/red.tif")));
        QVERIFY(writePicture(path("page.bmp"), 400, 300, 180));
    }

    void openCommandTakesAnyReadableFormatAndStartsInItsFolder() {
        ScriptedDialogs dialogs;
        auto window = openWindow(dialogs, path("scans/red.png"));
        ruvel::Document& doc = window->document();
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(doc.baseImage.width, 32);  // the stride
        QCOMPARE(doc.baseImage.height, 20);
        std::vector<uint8_t> rows(32 * 20);
        QCOMPARE(RVGetImagePixels(doc.baseImage.handle, rows.data(), 32), 0);
        QCOMPARE(int(rows[0]), 76);
        QCOMPARE(int(rows[19 * 32 + 5]), 128);
        QCOMPARE(window->savePath(), path("scans/red_c.bmp"));

        dialogs.openAnswers.push_back(path("scans/red.tif"));
        window->CmdOpen_Click();
        QCOMPARE(dialogs.openStartFolders, (QStringList{QString(), path("scans")}));
        QCOMPARE(window->sourcePath(), path("scans/red.tif"));
        QVERIFY(dialogs.errors.isEmpty());
    }

    void oneDroppedFileOpensAndAnythingElseIsRefused() {
        ScriptedDialogs dialogs;
        auto window = openWindow(dialogs, path("page.bmp"));
        ruvel::Document& doc = window->document();
        doc.DrawWedge(100, 100, 300, 200, 0);
        const RVImageHandle base = doc.baseImage.handle;

        auto* text = new QMimeData;
        text->setText(path("scans/red.png"));
        QMimeData* refused[] = {filesData({path("scans/red.png"), path("scans/red.tif")}), text,
                                filesData({path("scans")}), filesData({})};
        for (QMimeData* data : refused) {
            QCOMPARE(dropOn(*window, data), std::pair(false, false));
            QCOMPARE(doc.baseImage.handle, base);
            QCOMPARE(window->sourcePath(), path("page.bmp"));
            delete data;
        }
        QVERIFY(dialogs.errors.isEmpty());

        // A file that is gone by the time it is dropped: refused, not taken.
        QVERIFY(QFile::copy(path("scans/red.png"), path("scans/brief.png")));
        std::unique_ptr<QMimeData> brief(filesData({path("scans/brief.png")}));
        QCOMPARE(dropOn(*window, brief.get(), [&] { QFile::remove(path("scans/brief.png")); }),
                 std::pair(true, false));
        QCOMPARE(doc.baseImage.handle, base);
        QCOMPARE(window->sourcePath(), path("page.bmp"));

        // The stroke is unsaved: the drop asks first, and No lets it go.
        QVERIFY(dialogs.questions.isEmpty());
        dialogs.questionAnswers.push_back(Dialogs::Answer::No);
        std::unique_ptr<QMimeData> one(filesData({path("scans/red.png")}));
        QCOMPARE(dropOn(*window, one.get()), std::pair(true, true));
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(window->sourcePath(), path("scans/red.png"));
        QCOMPARE(doc.baseImage.height, 20);
        QCOMPARE(doc.strokes.triangleCount, 0);
    }

    void saveAsWritesTheFormatItsNameAsksForAndSaveKeepsIt() {
        ScriptedDialogs dialogs;
        auto window = openWindow(dialogs, path("page.bmp"));
        ruvel::Document& doc = window->document();
        doc.DrawWedge(100, 100, 300, 200, 0);

        const std::pair<const char*, const char*> cases[] = {
            {"out.png", "png"}, {"out.TIF", "tiff"}, {"out.svg", "svg"}, {"out.bmp", "bmp"}};
        for (const auto& [name, format] : cases) {
            dialogs.saveAnswers.push_back(path(name));
            window->CmdSaveAs_Click();
            QCOMPARE(window->savePath(), path(name));
            QCOMPARE(QImageReader(path(name)).format(), QByteArray(format));
        }
        QFile pdfProbe(path("out.pdf"));
        dialogs.saveAnswers.push_back(path("out.pdf"));
        window->CmdSaveAs_Click();
        QVERIFY(pdfProbe.open(QIODevice::ReadOnly));
        QVERIFY(pdfProbe.read(5) == "%PDF-");
        pdfProbe.close();

        // Save (Ctrl+S) writes the save path's format again.
        dialogs.saveAnswers.push_back(path("again.png"));
        window->CmdSaveAs_Click();
        QFile::remove(path("again.png"));
        doc.DrawWedge(50, 50, 200, 250, 0);
        QVERIFY(doc.isUnsaved());
        window->CmdSaveAsAutoName_Click();
        QCOMPARE(QImageReader(path("again.png")).format(), QByteArray("png"));
        QVERIFY(!doc.isUnsaved());
        QVERIFY(dialogs.errors.isEmpty());
    }
};

QTEST_MAIN(PictureFormatsTest)
#include "ui_picture_formats.moc"

// ruvel-render run as a process on small batches: repeatable with a seed for
// any number of workers, a damaged page fails alone, the input is never
// written over, usage errors exit 2.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "io/document_file.h"

namespace {

struct Run {
    int status = -1;
    QString errors;
};

Run render(const QStringList& args) {
    QProcess p;
    p.start(RUVEL_RENDER, args);
    if (!p.waitForFinished(240000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder by name, with its contents.
QMap<QString, QByteArray> folder(const QString& path) {
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(path).entryList(QDir::Files))
        out[name] = fileBytes(QDir(path).filePath(name));
    return out;
}

}  // namespace

class RenderBatchTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString at(const QString& name) const { return dir_.filePath(name); }

    // Copies of the marked sample under other names (each page gets its own
    // seed from its name, so their strokes differ).
    QStringList pages(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            const QString path = at(QString("pages/page%1.bmp").arg(i));
            QDir().mkpath(at("pages"));
            if (!QFile::exists(path)) QFile::copy(RUVEL_SAMPLES "/marks.bmp", path);
            out << path;
        }
        return out;
    }

private slots:
    void seedGivesTheSameBytesForAnyNumberOfWorkers() {
        const QStringList in = pages(5);
        const QStringList spread = {"--seed", "7", "--quiet", "--auto-step", "3"};
        QMap<QString, QByteArray> first;
        const QList<QStringList> runs = {{"-j", "1", "-o", at("j1a")},
                                         {"-j", "1", "-o", at("j1b")},
                                         {"-j", "4", "-o", at("j4")}};
        for (const QStringList& r : runs) {
            const Run run = render(spread + r + in);
            QCOMPARE(run.status, 0);
            QCOMPARE(run.errors, QString());
            const QMap<QString, QByteArray> out = folder(r.last());
            QCOMPARE(out.size(), 5);
            if (first.isEmpty())
                first = out;
            else
                QVERIFY(out == first);
        }
        // The spreads are at work: pages differ from one another, and another
        // seed gives other strokes.
        QVERIFY(first["page0_c.bmp"] != first["page1_c.bmp"]);
        QCOMPARE(render({"--seed", "8", "--quiet", "-o", at("seed8"), in[0]}).status, 0);
        QVERIFY(fileBytes(at("seed8/page0_c.bmp")) != first["page0_c.bmp"]);
        QCOMPARE(fileBytes(at("seed8/page0_c.bmp")).size(), first["page0_c.bmp"].size());
    }

    void everyFormatInAndOut() {
        // The marked sample as PNG and TIFF pages: the same greys, so the
        // same strokes as from the BMP.
        QImage sample(RUVEL_SAMPLES "/marks.bmp");
        QVERIFY(!sample.isNull());
        QDir().mkpath(at("formats"));
        QVERIFY(sample.convertToFormat(QImage::Format_Grayscale8).save(at("formats/p.png")));
        QVERIFY(sample.convertToFormat(QImage::Format_Grayscale8).save(at("formats/t.tif")));
        QFile::copy(RUVEL_SAMPLES "/marks.bmp", at("formats/b.bmp"));
        const QStringList in = {at("formats/b.bmp"), at("formats/p.png"), at("formats/t.tif")};
        const QStringList same = {"--seed",         "1", "--auto-step-spread", "0",
                                  "--angle-spread", "0", "--start-spread",     "0",
                                  "--end-spread",   "0"};
        QCOMPARE(render(same + QStringList{"-o", at("fromall")} + in).status, 0);
        const QByteArray fromBmp = fileBytes(at("fromall/b_c.bmp"));
        QVERIFY(fromBmp.startsWith("BM"));
        QCOMPARE(fileBytes(at("fromall/p_c.bmp")), fromBmp);
        QCOMPARE(fileBytes(at("fromall/t_c.bmp")), fromBmp);

        const QList<QPair<QString, QByteArray>> outputs = {
            {"png", "\x89PNG"}, {"tif", "II*"}, {"svg", "<?xml"}, {"pdf", "%PDF"}};
        for (const auto& [ext, magic] : outputs) {
            const QString format = ext == "tif" ? "tiff" : ext;
            const Run run = render(
                same + QStringList{"--format", format, "-o", at("to" + ext), at("formats/b.bmp")});
            QCOMPARE(run.status, 0);
            const QByteArray bytes = fileBytes(at("to" + ext + "/b_c." + ext));
            QVERIFY2(bytes.startsWith(magic), qPrintable(ext));
        }
        // The document file: the page as the program reopens it, with the
        // converted marks and every stroke.
        QCOMPARE(
            render(same + QStringList{"--format", "ora", "-o", at("toora"), at("formats/b.bmp")})
                .status,
            0);
        const ruvel::io::DocumentReadResult doc = ruvel::io::ReadDocumentFile(at("toora/b_c.ora"));
        QVERIFY2(doc.kind == ruvel::io::DocumentReadResult::Kind::Document,
                 qPrintable(QString::number(int(doc.problem.error))));
        QVERIFY(doc.snapshot.triangleCount > 0);
        QVERIFY(!doc.snapshot.marks.empty());
        QCOMPARE(QString::fromStdString(doc.snapshot.sourcePath), at("formats/b.bmp"));

        // A raster result reads back as the BMP's strokes.
        const QImage png(at("topng/b_c.png"));
        const QImage bmp(at("fromall/b_c.bmp"));
        QCOMPARE(png.size(), bmp.size());
        for (int y = 0; y < bmp.height(); y += 7)
            for (int x = 0; x < bmp.width(); x += 7)
                QCOMPARE(qAlpha(png.pixel(x, y)) == 255, qGray(bmp.pixel(x, y)) == 0);
    }

    void aDamagedPageFailsAloneAndIsNamed() {
        QStringList in = pages(2);
        const QString damaged = at("pages/damaged.bmp");
        QFile::copy(RUVEL_TEST_DATA "/bmp/core_cut.bmp", damaged);
        in.insert(1, damaged);
        in << at("pages/missing.bmp");
        const Run run = render(QStringList{"--seed", "1", "-j", "2", "-o", at("damaged")} + in);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(damaged + ": cannot be read as a picture"),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.contains("missing.bmp: cannot be read"), qPrintable(run.errors));
        // Not a terminal: no progress line, but the summary for the log.
        const QStringList lines = run.errors.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(QRegularExpression("^2 written, 0 skipped, 2 failed, \\d+\\.\\d s$")
                     .match(lines.last())
                     .hasMatch(),
                 qPrintable(run.errors));
        QCOMPARE(folder(at("damaged")).keys(), (QStringList{"page0_c.bmp", "page1_c.bmp"}));
        // --quiet leaves the errors alone; a desktop's platform in the
        // environment changes nothing (no display is ever opened).
        QProcess quiet;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        quiet.setProcessEnvironment(env);
        quiet.start(RUVEL_RENDER,
                    QStringList{"--quiet", "--seed", "1", "-o", at("damaged-q")} + in);
        QVERIFY(quiet.waitForFinished(240000));
        QCOMPARE(quiet.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quiet.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(quiet.readAllStandardError()).count('\n'), 2);
        QCOMPARE(folder(at("damaged-q")), folder(at("damaged")));
    }

    void pagesWithoutACentreNeedOneGiven() {
        // The marked sample without its centre dot: grey 1 to 189 only there.
        QFile in(RUVEL_SAMPLES "/marks.bmp");
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        const int pixels = 1078;
        for (int i = pixels; i < bytes.size(); ++i) {
            const auto v = static_cast<uint8_t>(bytes[i]);
            if (v >= 1 && v <= 189) bytes[i] = char(255);
        }
        QFile out(at("nocentre.bmp"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();

        Run run = render({"-o", at("nc1"), at("nocentre.bmp")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains("no centre mark"), qPrintable(run.errors));
        QVERIFY(folder(at("nc1")).isEmpty());
        run = render({"--centre", "400,300", "-o", at("nc2"), at("nocentre.bmp")});
        QCOMPARE(run.status, 0);
        QCOMPARE(folder(at("nc2")).keys(), QStringList{"nocentre_c.bmp"});
        run = render({"--centre", "800,300", "-o", at("nc3"), at("nocentre.bmp")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains("outside the picture"), qPrintable(run.errors));
    }

    // Anti-aliased pages: the edge greys read as centre greys, so only a
    // page with one compact centre mark and no anti-aliased art is drawn;
    // the others are named with the reason and the run exits 1.
    void pagesWithAnAmbiguousCentreMarkAreSkipped() {
        const QString data = RUVEL_SAMPLES "/../tests/data/centre/";
        const Run run = render({"--quiet", "-o", at("aa"), data + "art-no-centre.pgm",
                                data + "art-centre.pgm", data + "marks-centre.pgm"});
        QCOMPARE(run.status, 1);
        const QRegularExpression reason(
            "ambiguous centre mark: (\\d+) separate regions, the largest (\\d+) pixels$");
        for (const char* page : {"art-no-centre.pgm", "art-centre.pgm"}) {
            const QStringList lines = run.errors.split('\n').filter(page);
            QCOMPARE(lines.size(), 1);
            const QRegularExpressionMatch m = reason.match(lines.first());
            QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
            QVERIFY(m.captured(1).toInt() > 2);
            QVERIFY(m.captured(2).toInt() > 0);
        }
        QCOMPARE(folder(at("aa")).keys(), QStringList{"marks-centre_c.bmp"});

        // Centre greys that are not used are not judged: a --centre, or
        // effects that each give their own centre, draw those pages.
        const QStringList art = {data + "art-no-centre.pgm", data + "art-centre.pgm"};
        Run run2 = render(QStringList{"--quiet", "--centre", "120,80", "-o", at("aa-c")} + art);
        QCOMPARE(run2.status, 0);
        QCOMPARE(folder(at("aa-c")).size(), 2);
        const QString own = at("own-centre.json");
        {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                R"({"kind": "radial", "centre": [120, 80], "ellipse": {"rx": 20, "ry": 15, "rotation": 0}, "count": 40, "spacingJitter": 0.5,
                "width": 5, "widthJitter": 0.5, "startJitter": 0.3,
                "bundle": {"size": 1, "tightness": 0}, "outerTaper": 0, "colour": "black", "seed": 3})");
        }
        run2 = render(QStringList{"--quiet", "--effect", own, "-o", at("aa-e")} + art);
        QCOMPARE(run2.status, 0);
        QCOMPARE(folder(at("aa-e")).size(), 2);
    }

    // A centre mark darker than a panel's border (any legal centre grey):
    // the panel is the light region around the mark.
    void aPanelAroundADarkCentreMark() {
        QImage page = QImage(RUVEL_SAMPLES "/marks.bmp").convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) == 150) page.setPixel(x, y, qRgb(80, 80, 80));
        QDir().mkpath(at("dark"));
        QVERIFY(page.save(at("dark/page.png")));
        const QString effect = at("panel.json");
        {
            QFile f(effect);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                R"({"kind": "radial", "ellipse": {"rx": 20, "ry": 15, "rotation": 0}, "count": 40, "spacingJitter": 0.5,
                "width": 5, "widthJitter": 0.5, "startJitter": 0.3,
                "bundle": {"size": 1, "tightness": 0}, "outerTaper": 0, "colour": "black", "clip": "panel", "seed": 5})");
        }
        const Run run =
            render({"--quiet", "--effect", effect, "-o", at("dark-out"), at("dark/page.png")});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(folder(at("dark-out")).size(), 1);
    }

    void theInputIsNeverWrittenOver() {
        // a.bmp's result would be a_c.bmp, which is itself a picture here.
        QDir().mkpath(at("same"));
        QFile::copy(RUVEL_SAMPLES "/marks.bmp", at("same/a.bmp"));
        QFile::copy(RUVEL_SAMPLES "/marks.bmp", at("same/a_c.bmp"));
        const QByteArray before = fileBytes(at("same/a_c.bmp"));
        const Run run = render({"--quiet", "-o", at("same"), at("same/a.bmp"), at("same/a_c.bmp")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains("would write over the picture"), qPrintable(run.errors));
        QCOMPARE(fileBytes(at("same/a_c.bmp")), before);
        QVERIFY(QFile::exists(at("same/a_c_c.bmp")));  // the other page is rendered
        // Two pictures with one result name: the first keeps it.
        QDir().mkpath(at("other"));
        QFile::copy(RUVEL_SAMPLES "/marks.bmp", at("other/a.bmp"));
        const Run twice = render({"-o", at("same2"), at("same/a.bmp"), at("other/a.bmp")});
        QCOMPARE(twice.status, 1);
        QVERIFY2(twice.errors.contains("is already the result of"), qPrintable(twice.errors));
    }

    void progressLineOnlyOnATerminal() {
        // `script` gives the renderer a terminal and copies what it shows.
        const QString script = QStandardPaths::findExecutable("script");
        if (script.isEmpty()) QSKIP("no script(1) to provide a terminal");
        const QStringList in = pages(2);
        for (const bool quiet : {false, true}) {
            QString command = QString("'%1' --seed 1 -j 1 -o '%2' '%3' '%4'")
                                  .arg(RUVEL_RENDER, at(quiet ? "tq" : "tp"), in[0], in[1]);
            if (quiet) command += " --quiet";
            QProcess p;
            p.start(script, {"-qec", command, "/dev/null"});
            QVERIFY(p.waitForFinished(120000));
            QCOMPARE(p.exitCode(), 0);
            const QByteArray shown = p.readAllStandardOutput();
            if (quiet) {
                QVERIFY2(shown.isEmpty(), shown.constData());
            } else {
                // One line, redrawn in place, ending at "2/2" and the time.
                QVERIFY2(shown.contains("\r\033[K0/2  "), shown.constData());
                QVERIFY2(shown.contains("\r\033[K2/2  "), shown.constData());
                QVERIFY2(shown.contains(" s"), shown.constData());
                // The line ends, and the run is summed up under it.
                QCOMPARE(shown.count('\n'), 2);
                const QList<QByteArray> lines = shown.trimmed().split('\n');
                QVERIFY2(QRegularExpression("^2 written, 0 skipped, 0 failed, \\d+\\.\\d s\r?$")
                             .match(QString::fromUtf8(lines.last()))
                             .hasMatch(),
                         shown.constData());
            }
        }
    }

    void effectsOnEveryPage() {
        const QStringList in = pages(3);
        const QString effect = at("burst.json");
        {
            QFile f(effect);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"kind": "radial", "ellipse": {"rx": 20, "ry": 15, "rotation": 0},
                "count": 90, "spacingJitter": 0.5, "width": 5, "widthJitter": 0.5,
                "startJitter": 0.3, "bundle": {"size": 2, "tightness": 0.4},
                "outerTaper": 0, "colour": "white", "seed": 11})");
        }
        const QStringList base = {"--seed", "4", "--quiet"};
        QCOMPARE(render(base + QStringList{"-o", at("plain")} + in).status, 0);
        // The same bytes for any -j; each page's effect differs (the seed is
        // mixed per page) and covers part of the strokes in white.
        QMap<QString, QByteArray> first;
        for (const QString& jobs : {QString("1"), QString("3")}) {
            const QString out = at("effect-j" + jobs);
            const Run run =
                render(base + QStringList{"-j", jobs, "--effect", effect, "-o", out} + in);
            QCOMPARE(run.status, 0);
            QCOMPARE(run.errors, QString());
            if (first.isEmpty())
                first = folder(out);
            else
                QVERIFY(folder(out) == first);
        }
        const QMap<QString, QByteArray> plain = folder(at("plain"));
        QCOMPARE(first.size(), 3);
        QVERIFY(first["page0_c.bmp"] != plain["page0_c.bmp"]);
        QVERIFY(first["page0_c.bmp"] != first["page1_c.bmp"]);
        // Without --seed the effect's own seed stands: every page alike
        // where the strokes are alike (none: the spreads are off).
        const QStringList still = {"--quiet", "--auto-step-spread", "0", "--angle-spread",
                                   "0",       "--start-spread",     "0", "--end-spread",
                                   "0"};
        QCOMPARE(render(still + QStringList{"--effect", effect, "-o", at("unseeded")} + in).status,
                 0);
        QCOMPARE(fileBytes(at("unseeded/page0_c.bmp")), fileBytes(at("unseeded/page1_c.bmp")));

        // A built-in preset, and two effects in a row.
        QCOMPARE(
            render(base + QStringList{"--preset", "speed-lines", "-o", at("preset"), in[0]}).status,
            0);
        QVERIFY(fileBytes(at("preset/page0_c.bmp")) != plain["page0_c.bmp"]);
        QCOMPARE(render(base + QStringList{"--preset", "speed-lines", "--effect", effect, "-o",
                                           at("two"), in[0]})
                     .status,
                 0);
        QVERIFY(fileBytes(at("two/page0_c.bmp")) != fileBytes(at("preset/page0_c.bmp")));

        // The vector and layered outputs take them too.
        for (const QString& format : {QString("svg"), QString("ora"), QString("png")})
            QCOMPARE(render(base + QStringList{"--format", format, "--effect", effect, "-o",
                                               at("as-" + format), in[0]})
                         .status,
                     0);
    }

    void badEffectsAreUsageErrorsNamingKeyAndRange() {
        const QStringList in = pages(1);
        struct Case {
            QByteArray json;
            QString says;
        };
        const QList<Case> cases = {
            {R"({"kind": "radial", "ellipse": {"rx": 20, "ry": 15, "rotation": 0},
                "count": 90, "spacingJitter": 0.5, "width": 0.25, "widthJitter": 0.5,
                "startJitter": 0.3, "bundle": {"size": 2, "tightness": 0.4},
                "outerTaper": 0, "colour": "black", "seed": 11})",
             "width: 0.5 to 500"},
            {R"({"kind": "spiral"})", "kind: radial or parallel"},
            {R"({"kind": "parallel", "count": 5})", "rect.width: missing"},
            {"not json", "(file)"},
        };
        for (int i = 0; i < cases.size(); ++i) {
            const QString file = at(QString("bad%1.json").arg(i));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cases[i].json);
            f.close();
            const Run run = render({"--effect", file, "-o", at("bad-out"), in[0]});
            QCOMPARE(run.status, 2);
            QVERIFY2(run.errors.contains(cases[i].says), qPrintable(run.errors));
            QVERIFY(run.errors.contains(file));
        }
        const Run missing = render({"--effect", at("none.json"), "-o", at("bad-out"), in[0]});
        QCOMPARE(missing.status, 2);
        const Run unknown = render({"--preset", "no-such-look", "-o", at("bad-out"), in[0]});
        QCOMPARE(unknown.status, 2);
        QVERIFY2(unknown.errors.contains("no-such-look"), qPrintable(unknown.errors));
        QVERIFY(!QDir(at("bad-out")).exists() || QDir(at("bad-out")).isEmpty());

        // An effect whose centre lies outside a page fails that page.
        const QString far = at("far.json");
        QFile f(far);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"kind": "radial", "centre": [30000, 10], "ellipse": {"rx": 20, "ry": 15,
            "rotation": 0}, "count": 9, "spacingJitter": 0, "width": 5, "widthJitter": 0,
            "startJitter": 0, "bundle": {"size": 1, "tightness": 0}, "outerTaper": 0,
            "colour": "black", "seed": 1})");
        f.close();
        const Run outside = render({"--quiet", "--effect", far, "-o", at("far-out"), in[0]});
        QCOMPARE(outside.status, 1);
        QVERIFY2(outside.errors.contains("centre"), qPrintable(outside.errors));
    }

    // What libpng writes to standard error itself becomes the page's
    // reason; every line the run shows is the renderer's own, and the
    // summary counts written, skipped and failed pages.
    void libraryMessagesBecomeThePagesReason() {
        QImage image(40, 30, QImage::Format_Grayscale8);
        image.fill(255);
        QVERIFY(image.save(at("good.png")));
        const QByteArray png = fileBytes(at("good.png"));
        const int idat = png.indexOf("IDAT");
        QVERIFY(idat > 0);
        QByteArray broken = png;
        broken[idat + 6] = char(broken[idat + 6] ^ 0x55);  // the compressed data spoilt
        QFile out(at("broken.png"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(broken);
        out.close();
        const QString marked = pages(1).first();

        const Run run = render({"-o", at("lib"), at("broken.png"), at("good.png"), marked});
        QCOMPARE(run.status, 1);
        QStringList lines = run.errors.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.takeLast().startsWith("1 written, 1 skipped, 1 failed, "),
                 qPrintable(run.errors));
        for (const QString& line : lines)
            QVERIFY2(line.startsWith("ruvel-render: "), qPrintable(run.errors));
        QVERIFY2(lines.filter(at("broken.png")).value(0).contains("libpng error"),
                 qPrintable(run.errors));

        const QString script = QStandardPaths::findExecutable("script");
        if (script.isEmpty()) QSKIP("no script(1) to provide a terminal");
        QProcess p;
        p.start(script,
                {"-qec",
                 QString("'%1' -j 2 -o '%2' '%3' '%4' '%5'")
                     .arg(RUVEL_RENDER, at("lib2"), at("broken.png"), at("good.png"), marked),
                 "/dev/null"});
        QVERIFY(p.waitForFinished(120000));
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        // libpng's words only inside the page's reason, never on their own.
        QVERIFY2(shown.contains("[libpng error"), qPrintable(shown));
        QCOMPARE(shown.count("libpng error"), shown.count("[libpng error"));
        QVERIFY2(QRegularExpression("\n1 written, 1 skipped, 1 failed, \\d+\\.\\d s\r?\n$")
                     .match(shown)
                     .hasMatch(),
                 qPrintable(shown));
    }

    // Files given for a parameter file, an effect or a page list that are
    // no such files: a usage error that says what was found instead, and
    // a list of endless bytes is cut off, not read until memory runs out.
    void unreadableInputsSayWhy() {
        QDir().mkpath(at("a-folder"));
        const QString fifo = at("a-fifo");
        QVERIFY(QProcess::execute("mkfifo", {fifo}) == 0);
        const QString page = pages(1).first();
        const struct {
            QStringList args;
            const char* says;
        } cases[] = {
            {{"--params", at("a-folder")}, "cannot read the parameter file"},
            {{"--params", at("a-folder")}, ": is a folder"},
            {{"--params", fifo}, ": is not a regular file"},
            {{"--params", at("none.cfg")}, ": no such file"},
            {{"--effect", at("a-folder")}, ": is a folder"},
            {{"--effect", fifo}, ": is not a regular file"},
            {{"--from", at("a-folder")}, "cannot read the page list"},
            {{"--from", at("a-folder")}, ": is a folder"},
            {{"--from", "/dev/zero"}, ": is larger than 268435456 bytes"},
            {{"--shard", "1/2", "--shard", "2/2"}, "--shard is given twice"},
        };
        for (const auto& c : cases) {
            const Run run = render(c.args + QStringList{"-o", at("why-out"), page});
            QCOMPARE(run.status, 2);
            QVERIFY2(run.errors.contains(c.says), qPrintable(run.errors));
        }
        QVERIFY(!QFileInfo::exists(at("why-out")));
    }

    void usageErrorsExitTwoAndWriteNothing() {
        const QList<QStringList> cases = {
            {"--angle", "12", "-o", at("u"), "x.bmp"},
            {"-o", at("u")},
            {"x.bmp"},
            {"--bogus", "-o", at("u"), "x.bmp"},
        };
        for (const QStringList& args : cases) {
            const Run run = render(args);
            QCOMPARE(run.status, 2);
            QVERIFY(run.errors.startsWith("ruvel-render: "));
        }
        QVERIFY(!QFile::exists(at("u")));
        const Run angle = render({"--angle", "12", "-o", at("u"), "x.bmp"});
        QVERIFY2(angle.errors.contains("0 to 10 degrees"), qPrintable(angle.errors));
        QProcess help;
        help.start(RUVEL_RENDER, {"--help"});
        QVERIFY(help.waitForFinished());
        QCOMPARE(help.exitCode(), 0);
        QVERIFY(help.readAllStandardOutput().contains("--start-spread N"));
    }
};

QTEST_GUILESS_MAIN(RenderBatchTest)
#include "render_batch.moc"

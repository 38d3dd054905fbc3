// Effects shaped in the main window: the one undo/redo history of strokes
// and effect changes behind Ctrl+Z / Ctrl+Shift+Z, and the window's signal
// that the effects changed.
#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/form_main.h"
#include "scripted_dialogs.h"
#include "ui_test_support.h"

namespace {

ruvel::Effect burst(double x, double y, int32_t count) {
    ruvel::Effect e;
    e.hasCentre = true;
    e.centre = {x, y};
    e.ellipseRx = 40;
    e.ellipseRy = 25;
    e.count = count;
    e.width = 6;
    e.seed = static_cast<uint32_t>(count) * 7;
    return e;
}

std::vector<ruvel::TriangleRecord> liveRecords(const ruvel::Document& doc) {
    std::vector<ruvel::TriangleRecord> out;
    for (int32_t i = 0; i < doc.strokes.triangleCount; ++i) out.push_back(doc.strokes[i]);
    return out;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class EffectToolTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    std::unique_ptr<FormMain> windowWithPicture() {
        auto window = std::make_unique<FormMain>(dialogs_);
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()) || !window->openPicture(path("page.bmp")))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(writePicture(path("page.bmp"), 400, 300, 190));
    }

    // Strokes and effect changes, then Ctrl+Z all the way back and
    // Ctrl+Shift+Z all the way forward: each key brings the state before or
    // after one action; the result saved at the end is the one a window
    // given the final strokes and effects directly saves.
    void keysWalkAMixedHistory() {
        auto window = windowWithPicture();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        struct State {
            std::vector<ruvel::TriangleRecord> strokes;
            std::vector<ruvel::Effect> effects;
        };
        std::vector<State> states{{liveRecords(doc), doc.effects()}};
        const std::function<void()> actions[] = {
            [&] { doc.DrawWedge(50, 50, 350, 250, 0); },
            [&] { doc.createEffect(burst(200, 150, 60)); },
            [&] { doc.DrawWedge(350, 40, 30, 260, 0); },
            [&] {
                ruvel::Effect e = doc.effects()[0];
                e.ellipseRx = 90;
                e.centre = {180, 140};
                doc.changeEffect(0, e);
            },
            [&] { doc.createEffect(burst(100, 80, 25)); },
            [&] { doc.DrawWedge(20, 280, 380, 20, 0); },
            [&] { doc.deleteEffect(0); },
        };
        for (const auto& act : actions) {
            act();
            states.push_back({liveRecords(doc), doc.effects()});
            QVERIFY(states.back().strokes != states[states.size() - 2].strokes ||
                    states.back().effects != states[states.size() - 2].effects);
        }
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            QVERIFY(window->CmdUndo->isEnabled());
            QTest::keySequence(window.get(), QKeySequence("Ctrl+Z"));
            QVERIFY2(liveRecords(doc) == states[i].strokes, qPrintable(QString::number(i)));
            QVERIFY2(doc.effects() == states[i].effects, qPrintable(QString::number(i)));
        }
        QVERIFY(!doc.canUndo());
        for (std::size_t i = 1; i < states.size(); ++i) {
            QTest::keySequence(window.get(), QKeySequence(i % 2 ? "Ctrl+Shift+Z" : "Ctrl+Y"));
            QVERIFY2(liveRecords(doc) == states[i].strokes, qPrintable(QString::number(i)));
            QVERIFY2(doc.effects() == states[i].effects, qPrintable(QString::number(i)));
        }
        QVERIFY(!doc.canRedo());
        // Take back and restore keep their keys and touch strokes only.
        QTest::keySequence(window.get(), QKeySequence("Ctrl+B"));
        QCOMPARE(doc.effects(), states.back().effects);
        QVERIFY(liveRecords(doc) != states.back().strokes);
        QTest::keySequence(window.get(), QKeySequence("Ctrl+F"));
        QVERIFY(liveRecords(doc) == states.back().strokes);

        QVERIFY(window->WriteResult(path("walked.bmp")));
        auto fresh = windowWithPicture();
        QVERIFY(fresh);
        ruvel::Document& other = fresh->document();
        for (const ruvel::TriangleRecord& t : states.back().strokes)
            other.strokes.AddTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.strokeSize, t.shape);
        QVERIFY(other.setEffects(states.back().effects));
        QVERIFY(fresh->WriteResult(path("fresh.bmp")));
        const QByteArray walked = fileBytes(path("walked.bmp"));
        QVERIFY(!walked.isEmpty());
        QVERIFY(walked == fileBytes(path("fresh.bmp")));
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void theWindowSignalsEveryEffectChange() {
        auto window = windowWithPicture();
        QVERIFY(window);
        ruvel::Document& doc = window->document();
        QSignalSpy spy(window.get(), &FormMain::effectsChanged);
        QVERIFY(spy.isValid());
        struct Step {
            const char* what;
            std::function<void()> act;
            bool signalled;
        };
        const Step steps[] = {
            {"create", [&] { doc.createEffect(burst(200, 150, 30)); }, true},
            {"select none", [&] { doc.selectEffect(-1); }, true},
            {"select", [&] { doc.selectEffect(0); }, true},
            {"a stroke", [&] { doc.DrawWedge(10, 10, 300, 200, 0); }, false},
            {"undo the stroke", [&] { QTest::keySequence(window.get(), QKeySequence("Ctrl+Z")); },
             false},
            {"undo the effect", [&] { QTest::keySequence(window.get(), QKeySequence("Ctrl+Z")); },
             true},
            {"redo it", [&] { QTest::keySequence(window.get(), QKeySequence("Ctrl+Shift+Z")); },
             true},
            {"delete", [&] { doc.deleteEffect(0); }, true},
            {"a new picture",
             [&] {
                 doc.saved = -1;  // no question
                 QVERIFY(window->openPicture(path("page.bmp")));
             },
             true},
        };
        for (const Step& s : steps) {
            spy.clear();
            s.act();
            QVERIFY2((spy.count() > 0) == s.signalled, s.what);
        }
    }
};

QTEST_MAIN(EffectToolTest)
#include "ui_effect_tool.moc"

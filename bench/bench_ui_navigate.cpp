// Moving around the 600-dpi A4 page (4964 x 7016) with 25,000 triangles in
// the store: a wheel scroll step and a Space-drag step at 1/1 and at 4x,
// each printed beside one plain repaint of the box at the same scale (and
// that repaint with one scroll bar repainting beside it); and a
// Ctrl+wheel zoom step (1/1 <-> 1/2 about the box's centre) beside the zoom
// command doing the same change from the menu (also with effects over the
// strokes), each beside the same step building the whole view first. Every
// figure includes the box's copy to the screen (a synchronous repaint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/form_main.h"
#include "app/pict_disp.h"
#include "bench_timing.h"
#include "scripted_dialogs.h"
#include "tests/shared/effect_builders.h"

namespace {

constexpr int kWidth = 4964;
constexpr int kHeight = 7016;
constexpr int kTriangles = 25000;
const char* const kPage = "/tmp/ruvel_bench_navigate_page.bmp";

struct Scene {
    ScriptedDialogs dialogs;
    std::unique_ptr<FormMain> window;

    Scene() {
        const RVImageHandle page = RVCreateImage(kWidth, kHeight);
        for (int y = 0; y < kHeight; y += 97) RVFillRectangle(page, 0, y, kWidth, y + 20, 90);
        RVWriteBitmap(kPage, page);
        RVFreeImage(page);
        window = std::make_unique<FormMain>(dialogs);
        window->move(0, 0);
        window->show();
        window->openPicture(kPage);
        window->resize(800, 700);
        QCoreApplication::processEvents();
        ruvel::Document& doc = window->document();
        const int cx = kWidth / 2, cy = kHeight / 2;
        for (int i = 0; doc.strokes.triangleCount < kTriangles; ++i) {
            const double a = i * 0.0137;
            const double r = 300 + (i * 7919) % 3000;
            const int sx = cx + int(r * std::cos(a)), sy = cy + int(r * std::sin(a));
            const int ex = cx + int((r + 2500) * std::cos(a));
            const int ey = cy + int((r + 2500) * std::sin(a));
            doc.DrawWedge(sx, sy, ex, ey, 0);
        }
    }

    // 1/1 or 4x, scrolled into the page's middle.
    PictDisp& at(int magnify) {
        if (magnify == 1)
            window->CmdZoom_Click(1);
        else
            window->magnify(magnify);
        window->hScroll().setValue(window->hScroll().maximum() / 2);
        window->vScroll().setValue(window->vScroll().maximum() / 2);
        return window->pictDisp();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Scene> theScene;

Scene& scene() {
    if (!theScene) theScene = std::make_unique<Scene>();
    return *theScene;
}

void wheel(PictDisp& box, int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(box.width() / 2.0, box.height() / 2.0);
    QWheelEvent event(at, box.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &event);
}

void BM_PlainRepaint(benchmark::State& state) {
    PictDisp& box = scene().at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene().window->document().repaint();
        box.repaint();
    }
}

// The same repaint with a scroll bar repainting beside it, as it does when
// its value changes: the part of a scroll step that is not the box.
void BM_PlainRepaintWithBar(benchmark::State& state) {
    PictDisp& box = scene().at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene().window->document().repaint();
        scene().window->vScroll().update();
        box.repaint();
    }
}
void BM_WheelScrollStep(benchmark::State& state) {
    PictDisp& box = scene().at(static_cast<int>(state.range(0)));
    int angle = -120;
    for (auto _ : state) {
        wheel(box, angle, Qt::NoModifier);
        box.repaint();
        angle = -angle;  // down and up again, so the view stays in range
    }
}

void BM_SpaceDragStep(benchmark::State& state) {
    Scene& s = scene();
    PictDisp& box = s.at(static_cast<int>(state.range(0)));
    box.setPanKeyHeld(true);
    const QPointF start(200, 200);
    QMouseEvent press(QEvent::MouseButtonPress, start, box.mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    int dx = 12;
    QPointF p = start;
    for (auto _ : state) {
        p += QPointF(dx, dx);
        QMouseEvent move(QEvent::MouseMove, p, box.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&box, &move);
        box.repaint();
        dx = -dx;
    }
    QMouseEvent release(QEvent::MouseButtonRelease, p, box.mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &release);
    box.setPanKeyHeld(false);
}

// A zoom step as it runs now (the rows in sight built and painted; the
// benchmark's own time, first_paint_ms), the rest of the view it then builds
// in idle steps (rest_ms), and beside them, in the same rounds, the step
// as it ran before: the whole view built before the paint (whole_ms). Then
// a wheel scroll step on the completed view (scroll_after_ms). Medians,
// wall and processor milliseconds.
void zoomSideBySide(benchmark::State& state, const std::function<void(int)>& step) {
    Scene& s = scene();
    PictDisp& box = s.at(1);
    ruvel::Document& doc = s.window->document();
    std::vector<double> first, firstCpu, rest, whole, wholeCpu, scroll;
    int i = 0;
    for (auto _ : state) {
        const bench::Times f = bench::TimesOf([&] {
            step(i++);
            box.repaint();
        });
        state.PauseTiming();
        first.push_back(f.wall), firstCpu.push_back(f.cpu);
        rest.push_back(bench::TimesOf([&] { doc.finishView(); }).wall);
        int angle = -120;
        for (int k = 0; k < 2; ++k, angle = -angle)
            scroll.push_back(bench::TimesOf([&] {
                                 wheel(box, angle, Qt::NoModifier);
                                 box.repaint();
                             }).wall);
        const bench::Times w = bench::TimesOf([&] {
            step(i++);
            doc.finishView();
            box.repaint();
        });
        whole.push_back(w.wall), wholeCpu.push_back(w.cpu);
        state.ResumeTiming();
    }
    state.counters["first_paint_ms"] = bench::Median(first);
    state.counters["first_paint_cpu"] = bench::Median(firstCpu);
    state.counters["rest_ms"] = bench::Median(rest);
    state.counters["whole_ms"] = bench::Median(whole);
    state.counters["whole_cpu"] = bench::Median(wholeCpu);
    state.counters["ratio"] = bench::Median(first) / bench::Median(whole);
    state.counters["scroll_after_ms"] = bench::Median(scroll);
}

void BM_ZoomCommandStep(benchmark::State& state) {
    zoomSideBySide(state, [](int i) { scene().window->CmdZoom_Click(i % 2 == 0 ? 2 : 1); });
}

void BM_CtrlWheelZoomStep(benchmark::State& state) {
    // 1/1 -> 1/2, then back
    zoomSideBySide(state, [](int i) {
        wheel(scene().window->pictDisp(), i % 2 == 0 ? -120 : 120, Qt::ControlModifier);
    });
}

// The zoom command on the same page with two bursts over its strokes, a
// black one and a white one inside it.
void BM_ZoomCommandStepWithEffects(benchmark::State& state) {
    ruvel::Document& doc = scene().window->document();
    using ruvel::testing::RadialBurst;
    const bool laid = doc.setEffects({RadialBurst({.centre = {kWidth / 2.0, kHeight / 2.0},
                                                   .rx = 1800,
                                                   .ry = 2400,
                                                   .count = 400,
                                                   .width = 12}),
                                      RadialBurst({.centre = {kWidth / 2.0, kHeight / 2.0},
                                                   .rx = 900,
                                                   .ry = 1200,
                                                   .count = 200,
                                                   .width = 6,
                                                   .colour = ruvel::EffectColour::White})});
    if (!laid || doc.effectLines(0) == nullptr || doc.effectLines(1) == nullptr) {
        state.SkipWithError("effects not laid");
        return;
    }
    zoomSideBySide(state, [](int i) { scene().window->CmdZoom_Click(i % 2 == 0 ? 2 : 1); });
    doc.setEffects({});
}

}  // namespace

BENCHMARK(BM_PlainRepaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRepaintWithBar)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelScrollStep)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpaceDragStep)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomCommandStep)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlWheelZoomStep)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomCommandStepWithEffects)->Iterations(12)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RVInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theScene.reset();
    return 0;
}

// Shaping a 1,000-line radial effect on the 600-dpi A4 page (4964 x 7016)
// with 3,000 clicked strokes under it: the live re-render of the effect
// while a handle is dragged (previewEffect), at the fitted view (factor 8)
// and at 1/1, and the longest single pointer move of a whole handle drag
// through the effect tool (the window thread's longest block). Prints the
// median and the worst of wall and processor milliseconds; goals: fitted
// view <= 16 ms median, 1/1 <= 33 ms, longest move <= 16 ms.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "core/document.h"
#include "core/effect_tool.h"
#include "tests/shared/effect_builders.h"

namespace {

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;

class Host : public ruvel::DocumentHost {
public:
    ruvel::Document* doc = nullptr;
    int16_t factor = 8;
    void xorScreenLine(int, int, int, int) override {}
    void paintImageOnly() override {}
    void setPointerShape(ruvel::PointerShape) override {}
    void redrawView() override { doc->buildView(doc->zoom); }
    void autoZoom() override { doc->buildView(factor); }
    void showPointerPosition(const std::string&) override {}
    void enablePictureControls() override {}
};

ruvel::Effect burst() {
    return ruvel::testing::RadialBurst({.centre = {2400, 3300},
                                        .rx = 900,
                                        .ry = 650,
                                        .rotation = 10,
                                        .count = 1000,
                                        .spacingJitter = 0.5,
                                        .width = 12,
                                        .widthJitter = 0.5,
                                        .startJitter = 0.3,
                                        .seed = 77});
}

struct Figures {
    double medianWall, medianCpu, worstWall;
};

Figures report(const char* what, const std::vector<bench::Times>& times, double goal) {
    std::vector<double> wall, cpu;
    for (const bench::Times& t : times) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    const Figures f{bench::Median(wall), bench::Median(cpu),
                    *std::max_element(wall.begin(), wall.end())};
    std::printf("%-52s median %7.2f ms wall %7.2f ms cpu, worst %7.2f ms wall (goal %.0f ms)\n",
                what, f.medianWall, f.medianCpu, f.worstWall, goal);
    return f;
}

// The view re-rendered for one preview step: the ellipse a little wider each time.
std::vector<bench::Times> previewSteps(ruvel::Document& doc, int rounds) {
    std::vector<bench::Times> times;
    ruvel::Effect e = doc.effects()[0];
    for (int i = 0; i < rounds; ++i) {
        e.ellipseRx += 7;
        times.push_back(bench::TimesOf([&] { doc.previewEffect(0, e); }));
    }
    doc.endEffectPreview();
    return times;
}

}  // namespace

int main() {
    RVInit();
    Host host;
    const ruvel::LineParams line = ruvel::initialLineParams();
    const ruvel::AutoParams autoParams = ruvel::initialAutoParams();
    ruvel::Document doc(host, line, autoParams);
    host.doc = &doc;
    doc.baseImage.handle = RVCreateImage(kWidth, kHeight);
    doc.SetUpDocument();
    // Strokes all over the page, as a busy page has them.
    doc.seedRandom(5);
    for (int i = 0; i < 3000; ++i) {
        const int32_t x = static_cast<int32_t>(doc.nextRandom() * kWidth);
        const int32_t y = static_cast<int32_t>(doc.nextRandom() * kHeight);
        doc.DrawWedge(x, y, x + 300, y + 200, 0);
    }
    doc.createEffect(burst());
    std::printf("A4 %d x %d, %d stroke records, a %d-line radial effect\n", kWidth, kHeight,
                doc.strokes.triangleCount, burst().count);

    doc.buildView(8);
    report("preview re-render, fitted view (1/8)", previewSteps(doc, 40), 16);
    doc.buildView(1);
    report("preview re-render, 1/1", previewSteps(doc, 15), 33);

    // A whole drag of the SideX handle at the fitted view, through the tool.
    doc.buildView(8);
    ruvel::EffectTool tool(doc);
    tool.setActive(true);
    const ruvel::ShapingFrame frame{kWidth, kHeight, 8};
    ruvel::PointD side{};
    for (const ruvel::HandlePlace& p : ruvel::EffectHandlePlaces(doc.effects()[0], frame))
        if (p.handle == ruvel::EffectHandle::SideX) side = p.at;
    std::vector<bench::Times> moves;
    moves.push_back(bench::TimesOf([&] { tool.press(side, false, ruvel::EffectKind::Radial); }));
    for (int i = 1; i <= 60; ++i)
        moves.push_back(bench::TimesOf([&] {
            tool.move({side.x + 8.0 * i, side.y + 3.0 * i}, false);
        }));
    moves.push_back(bench::TimesOf([&] { tool.release({side.x + 480, side.y + 180}, false); }));
    report("handle drag at 1/8: each press, move, release", moves, 16);
    return 0;
}

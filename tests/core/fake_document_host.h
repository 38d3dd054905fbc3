// A DocumentHost for the editor-core tests: records every call in order, so
// tests can check what the document asked of the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/document.h"

namespace ruvel::testing {

struct HostCall {
    enum Kind { Xor, Paint, Shape, Redraw, AutoZoom, Enable };
    Kind kind;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Xor: the line in picture-box pixels
    PointerShape shape = PointerShape::Arrow;
    friend bool operator==(const HostCall&, const HostCall&) = default;
};

inline HostCall XorCall(int x0, int y0, int x1, int y1) {
    return {HostCall::Xor, x0, y0, x1, y1, PointerShape::Arrow};
}
inline HostCall PaintCall() {
    return {HostCall::Paint};
}
inline HostCall ShapeCall(PointerShape s) {
    return {HostCall::Shape, 0, 0, 0, 0, s};
}
inline HostCall RedrawCall() {
    return {HostCall::Redraw};
}
inline HostCall AutoZoomCall() {
    return {HostCall::AutoZoom};
}
inline HostCall EnableCall() {
    return {HostCall::Enable};
}

inline std::ostream& operator<<(std::ostream& os, const HostCall& c) {
    static const char* names[] = {"xor", "paint", "shape", "redraw", "autoZoom", "enable"};
    os << names[c.kind];
    if (c.kind == HostCall::Xor)
        os << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")";
    if (c.kind == HostCall::Shape) os << "(" << static_cast<int>(c.shape) << ")";
    return os;
}

class FakeHost : public DocumentHost {
public:
    std::vector<HostCall> calls;
    std::vector<std::string> captions;  // coordinate display, in order
    // What the window's automatic fit would do (for example build the view).
    std::function<void()> onAutoZoom;

    void xorScreenLine(int x0, int y0, int x1, int y1) override {
        calls.push_back(XorCall(x0, y0, x1, y1));
    }
    void paintImageOnly() override { calls.push_back(PaintCall()); }
    void setPointerShape(PointerShape shape) override { calls.push_back(ShapeCall(shape)); }
    void redrawView() override { calls.push_back(RedrawCall()); }
    void autoZoom() override {
        calls.push_back(AutoZoomCall());
        if (onAutoZoom) onAutoZoom();
    }
    void enablePictureControls() override { calls.push_back(EnableCall()); }
    void showPointerPosition(const std::string& caption) override { captions.push_back(caption); }
    // Kept apart from `calls`, whose exact order other tests check.
    int effectsChangedCalls = 0;
    void effectsChanged() override { ++effectsChangedCalls; }
    int previewShapesCalls = 0;
    void previewShapesChanged() override { ++previewShapesCalls; }
};

// A document on a recording host, with the parameters' initial values; the
// editor-core test fixtures derive from it.
class DocumentTest : public ::testing::Test {
protected:
    FakeHost host;
    LineParams params = initialLineParams();
    AutoParams autoParams = initialAutoParams();
    Document doc{host, params, autoParams};
};

}  // namespace ruvel::testing

// The document as data: what a snapshot must hold to become a document, and
// a document captured and restored into another one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/document.h"
#include "core/document_snapshot.h"
#include "core/param_fields.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

// Corners at x, x + 3 and x on rows 1 to 3, with the given size and shape; callers vary only x,
// size and shape, so the validator's stroke checks see just those.
TriangleRecord tri(int16_t x, int16_t size, int16_t shape) {
    return {x, 1, static_cast<int16_t>(x + 3), 2, x, 3, size, shape};
}

// A 8 x 4 page with strokes of sizes 1, 6 and 3; the last one taken back.
DocumentSnapshot soundSnapshot() {
    // Ten records make three strokes with one record per unit of size: 1 + 6 + 3. A live count of
    // 7 ends right after the second stroke, and a redo limit of 10 covers every record, so the
    // third stroke stands as taken back.
    DocumentSnapshot s;
    s.picture = {8, 4, std::vector<uint8_t>(32, 200)};
    s.marks = {8, 4, std::vector<uint8_t>(32, 255)};
    // Beside the 255 that fills the rest, codes 0 and 128 appear once each, so all three mark
    // codes the validator accepts are present.
    s.marks.bytes[3] = 0;
    s.marks.bytes[9] = 128;
    s.triangles.push_back(tri(0, 1, 1));
    for (int i = 0; i < 6; ++i) s.triangles.push_back(tri(2, 6, 2));
    for (int i = 0; i < 3; ++i) s.triangles.push_back(tri(4, 3, 1));
    s.triangleCount = 7;
    s.redoLimit = 10;
    s.clickState = 99;
    s.line = initialLineParams();
    s.autoParams = initialAutoParams();
    return s;
}

// Each case damages one field of a fresh sound snapshot and names the one problem the validator
// must report. The sound snapshot must pass first, or every case would be judged against a broken
// base.
TEST(DocumentSnapshot, RefusesWhatCannotBeADocument) {
    ASSERT_EQ(ValidateSnapshot(soundSnapshot()), std::nullopt);
    struct Case {
        const char* what;
        std::function<void(DocumentSnapshot&)> damage;
        SnapshotProblem problem;
    };
    // Worked numbers: a live count of 4 falls inside the size-6 stroke at records 1 to 6, a redo
    // limit of 11 passes the ten records, and record 3 belongs to that same size-6 stroke.
    const Case cases[] = {
        {"width not a multiple of 4", [](auto& s) { s.picture.width = 6; },
         SnapshotProblem::PictureSize},
        {"pixel count short", [](auto& s) { s.picture.bytes.pop_back(); },
         SnapshotProblem::PictureSize},
        {"page too large to edit",
         [](auto& s) {
             // 32768 is one past the largest int16_t, the type of the records' coordinates.
             s.picture = {32768, 4, {}};
         },
         SnapshotProblem::PictureSize},
        {"marks of another size", [](auto& s) { s.marks.height = 2; }, SnapshotProblem::MarksSize},
        {"a mark code that is none of the three", [](auto& s) { s.marks.bytes[0] = 7; },
         SnapshotProblem::MarksPixels},
        {"redo limit beyond the records", [](auto& s) { s.redoLimit = 11; },
         SnapshotProblem::StrokeCount},
        {"live count beyond the redo limit", [](auto& s) { s.triangleCount = 11; },
         SnapshotProblem::StrokeCount},
        {"live count inside a stroke", [](auto& s) { s.triangleCount = 4; },
         SnapshotProblem::StrokeCount},
        {"negative live count", [](auto& s) { s.triangleCount = -1; },
         SnapshotProblem::StrokeCount},
        {"unknown stroke size", [](auto& s) { s.triangles[0].strokeSize = 4; },
         SnapshotProblem::StrokeShape},
        {"size and shape disagree", [](auto& s) { s.triangles[0].shape = 2; },
         SnapshotProblem::StrokeShape},
        {"a stroke's records disagree", [](auto& s) { s.triangles[3].strokeSize = 3; },
         SnapshotProblem::StrokeShape},
        {"last stroke cut short",
         [](auto& s) {
             // Dropping a record and lowering the redo limit to 9 keeps the counts consistent, so
             // the only thing left to catch is a size-3 stroke with two records.
             s.triangles.pop_back();
             s.redoLimit = 9;
         },
         SnapshotProblem::StrokeTriangles},
        {"unknown click state", [](auto& s) { s.clickState = 2; }, SnapshotProblem::CentreOrView},
        {"zoom 0", [](auto& s) { s.zoom = 0; }, SnapshotProblem::CentreOrView},
        {"centre beyond 16 bits", [](auto& s) { s.ox = 40000; }, SnapshotProblem::CentreOrView},
        {"angle not a number", [](auto& s) { s.line.angle = std::nanf(""); },
         SnapshotProblem::ParameterRange},
        {"line kind 3", [](auto& s) { s.line.concentMode = 3; }, SnapshotProblem::ParameterRange},
        {"knee beyond 100", [](auto& s) { s.line.kneePos = 101; }, SnapshotProblem::ParameterRange},
        {"flag neither -1 nor 0", [](auto& s) { s.line.kneeMode = 1; },
         SnapshotProblem::ParameterRange},
        {"angle step below the run's least", [](auto& s) { s.autoParams.autoAngle = 0; },
         SnapshotProblem::ParameterRange},
        {"paint mode 3", [](auto& s) { s.autoParams.autoDrawMode = 3; },
         SnapshotProblem::ParameterRange},
    };
    // The snapshot is rebuilt for every case, so damage never carries over from one case to the
    // next.
    for (const Case& c : cases) {
        DocumentSnapshot s = soundSnapshot();
        c.damage(s);
        EXPECT_EQ(ValidateSnapshot(s), c.problem) << c.what;
    }
}

// The value `v` into a table's member, as its type holds it.
template <typename Record>
void put(const ParamField<Record>& f, Record& r, double v) {
    // A field points either at a float member or at an int16_t member, and exactly one of the two
    // pointers is set. That pointer picks the cast, so callers must keep whole values inside
    // int16_t.
    if (f.real != nullptr)
        r.*f.real = static_cast<float>(v);
    else
        r.*f.whole = static_cast<int16_t>(v);
}

// Each end of a field's range and the next value its member can hold
// beyond it, when there is one (an infinity beyond the largest float).
template <typename Record>
void expectRangeEnforced(const ParamField<Record>& f, Record DocumentSnapshot::*record) {
    SCOPED_TRACE(f.key);
    const bool real = f.real != nullptr;
    // For a float member this is the next float past the end, in the direction of away. For a
    // whole member it is end ± 1. So a whole range of 0 to 100 is tested at -1 and 101, and a
    // float end of 1.0 is tested at 1 + 2^-23. Past the largest float, nextafter toward HUGE_VAL
    // gives infinity.
    const auto beyond = [real](double end, double away) {
        return real ? double{std::nextafter(static_cast<float>(end), static_cast<float>(away))}
                    : end + (away > end ? 1 : -1);
    };
    // Each end must pass validation and read back unchanged through the field's own get. This
    // checks that the table's getter and the member that put writes are the same one.
    for (const double end : {f.valid.minimum, f.valid.maximum}) {
        DocumentSnapshot s = soundSnapshot();
        // A reversed draw needs the end-point click.
        if (std::string(f.key) == "reverseDraw") s.line.withEndPoint = -1;
        put(f, s.*record, end);
        EXPECT_EQ(ValidateSnapshot(s), std::nullopt) << end;
        EXPECT_EQ(f.get(s.*record), end);
    }
    const double outside[] = {beyond(f.valid.minimum, -HUGE_VAL),
                              beyond(f.valid.maximum, HUGE_VAL)};
    for (const double v : outside) {
        // An int16_t field whose range already reaches -32768 or 32767 has no value past that end,
        // so that side is skipped.
        if (!real && !kInt16Range.contains(v)) continue;  // the type cannot hold it
        DocumentSnapshot s = soundSnapshot();
        put(f, s.*record, v);
        EXPECT_EQ(ValidateSnapshot(s), SnapshotProblem::ParameterRange) << v;
    }
}

// Line and auto parameters go through their tables and member pointers. The window-box fields are
// int16_t members of the snapshot itself, so they are checked here: one past each end must fail
// and each end must pass.
TEST(DocumentSnapshot, EveryParameterIsHeldToItsRange) {
    for (const ParamField<LineParams>& f : LineParamFields())
        expectRangeEnforced(f, &DocumentSnapshot::line);
    for (const ParamField<AutoParams>& f : AutoParamFields())
        expectRangeEnforced(f, &DocumentSnapshot::autoParams);
    for (const WindowBoxField& f : WindowBoxFields()) {
        SCOPED_TRACE(f.key);
        for (const int v : {int(f.valid.minimum) - 1, int(f.valid.maximum) + 1}) {
            DocumentSnapshot s = soundSnapshot();
            s.*f.inDocument = static_cast<int16_t>(v);
            EXPECT_EQ(ValidateSnapshot(s), SnapshotProblem::ParameterRange) << v;
        }
        for (const double end : {f.valid.minimum, f.valid.maximum}) {
            DocumentSnapshot s = soundSnapshot();
            s.*f.inDocument = static_cast<int16_t>(end);
            EXPECT_EQ(ValidateSnapshot(s), std::nullopt) << end;
        }
    }
}

// Two documents share the fixture's parameter objects but have separate hosts. Each host's
// auto-zoom rebuilds only its own document's view at factor 1, so restoring into second never
// touches doc's view.
class SnapshotRoundTrip : public testing::DocumentTest {
protected:
    SnapshotRoundTrip() {
        host.onAutoZoom = [this] { doc.buildView(1); };
        other.onAutoZoom = [this] { second.buildView(1); };
    }
    testing::FakeHost other;
    // Members initialise in declaration order, so other exists before second binds to it.
    Document second{other, params, autoParams};
};

TEST_F(SnapshotRoundTrip, RestoredDocumentHoldsTheSameStoreStateAndPixels) {
    doc.baseImage.handle = RVCreateImage(120, 80);
    doc.SetUpDocument();
    doc.seedRandom(7);
    doc.clickState = ClickState::Laying;
    doc.ox = 60;
    doc.oy = 40;
    // Three strokes are laid and the last is taken back. The snapshot must therefore carry records
    // past the live count, up to the redo limit, and restore them as taken back.
    doc.DrawWedge(10, 10, 60, 40, 0);
    doc.DrawWedge(110, 70, 60, 40, 0);
    doc.DrawWedge(5, 75, 60, 40, 0);
    doc.TakeBack();
    // Painting marks with code 128 makes hasMarks true, so the marks image becomes part of the
    // round trip.
    RVDrawLine(doc.ensureMarkerImage(), 3, 3, 30, 3, 128, 0);

    DocumentSnapshot s;
    ASSERT_TRUE(CaptureDocument(doc, s));
    ASSERT_EQ(ValidateSnapshot(s), std::nullopt);
    ASSERT_TRUE(s.hasMarks());
    ASSERT_TRUE(RestoreDocument(second, s));

    EXPECT_EQ(second.strokes.triangleCount, doc.strokes.triangleCount);
    EXPECT_EQ(second.strokes.redoLimit, doc.strokes.redoLimit);
    // Taken-back records up to the redo limit must match as well, not only the live ones.
    for (int32_t i = 0; i < doc.strokes.redoLimit; ++i)
        EXPECT_EQ(second.strokes[i], doc.strokes[i]);
    EXPECT_EQ(second.ox, 60);
    EXPECT_EQ(second.clickState, ClickState::Laying);
    EXPECT_FALSE(second.isUnsaved());

    // Capturing the restored document again must give the same picture, marks and strokes. Capture
    // and restore are tested together, not only field by field.
    DocumentSnapshot again;
    ASSERT_TRUE(CaptureDocument(second, again));
    EXPECT_EQ(again.picture, s.picture);
    EXPECT_EQ(again.marks, s.marks);
    EXPECT_EQ(again.strokes, s.strokes);

    // The taken-back stroke comes back in both, with the same pixels.
    doc.Restore();
    second.Restore();
    ASSERT_TRUE(CaptureDocument(doc, s));
    ASSERT_TRUE(CaptureDocument(second, again));
    EXPECT_EQ(again.strokes, s.strokes);
}

TEST_F(SnapshotRoundTrip, SteppedCaptureEqualsTheWholeCaptureAcrossBands) {
    // 603 rows: two full bands of 256 and a short one; strokes cross them.
    doc.baseImage.handle = RVCreateImage(130, 603);
    doc.SetUpDocument();
    doc.seedRandom(3);
    doc.clickState = ClickState::Laying;
    // The strokes start at x 5 to 115 in steps of 10, with y going from 590 down to 95 in steps of
    // 45, each toward (65, 300). So they cross the band edges at rows 256 and 512; the short band
    // has 603 - 512 = 91 rows.
    for (int i = 0; i < 12; ++i) doc.DrawWedge(5 + 10 * i, 590 - 45 * i, 65, 300, 0);
    doc.TakeBack();
    // A mark line from (3, 3) to (120, 590) runs through all three bands of the marks image.
    RVDrawLine(doc.ensureMarkerImage(), 3, 3, 120, 590, 0, 2);

    DocumentSnapshot whole;
    ASSERT_TRUE(CaptureDocument(doc, whole));
    // The same capture is spread over calls to step, each given a time budget. step returns true
    // once finished, and ok then tells whether the result can be used.
    SteppedCapture stepped(doc);
    int steps = 0;
    // A zero budget: every step stops after its first slice.
    while (!stepped.step(std::chrono::microseconds(0))) ++steps;
    ASSERT_TRUE(stepped.ok());
    // More than six steps shows the work really was cut into slices instead of finishing in one
    // call.
    EXPECT_GT(steps, 6);
    // The stepped snapshot is compared part by part with the one-call capture, so any slice lost
    // or doubled at a band edge shows up.
    const DocumentSnapshot s = stepped.take();
    EXPECT_EQ(s.picture, whole.picture);
    EXPECT_EQ(s.marks, whole.marks);
    EXPECT_EQ(s.strokes, whole.strokes);
    EXPECT_EQ(s.triangles, whole.triangles);
    EXPECT_EQ(s.triangleCount, whole.triangleCount);
    EXPECT_EQ(ValidateSnapshot(s), std::nullopt);
}

// A 60 x 40 picture arrives in the middle of a capture. The stepper must finish with ok false
// rather than mix data from two pictures.
TEST_F(SnapshotRoundTrip, SteppedCaptureGivesUpWhenAnotherPictureComesIn) {
    doc.baseImage.handle = RVCreateImage(130, 603);
    doc.SetUpDocument();
    doc.clickState = ClickState::Laying;
    doc.DrawWedge(5, 590, 65, 300, 0);
    SteppedCapture stepped(doc);
    // Past the state and the picture's three bands: the pixels are copied,
    // the strokes are being filled.
    for (int i = 0; i < 8; ++i) ASSERT_FALSE(stepped.step(std::chrono::microseconds(0)));
    FreeImageRecord(doc.baseImage);
    doc.baseImage.handle = RVCreateImage(60, 40);
    doc.SetUpDocument();
    // It has to stop on its own after the picture changes, and not loop forever.
    while (!stepped.step(std::chrono::microseconds(0))) {
    }
    EXPECT_FALSE(stepped.ok());
}

}  // namespace
}  // namespace ruvel

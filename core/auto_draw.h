// The automatic mode's work on the document, without any widget: the run
// that lays a circle of strokes between the marks, and the two marker
// commands. The window wires its buttons to these, and the batch renderer
// runs the same two steps on every page.
#pragma once

#include <cstdint>

#include "core/centre_mark.h"
#include "core/parameters.h"

namespace ruvel {

class Document;

// The point at distance `length` from (orgx, orgy) in direction `angle`
// (degrees; the caller's coordinate system decides the sense of rotation),
// each coordinate rounded to int16 with halves to even.
void GetAnglePoint(int16_t orgx, int16_t orgy, float angle, int16_t length, int16_t& ox,
                   int16_t& oy);

// The automatic run: one ray per angle step from the centre (engine
// coordinates, counter-clockwise on the screen from rightward), each spread
// at random by up to autoAngleRnd and started `offset` pixels to the left of
// the centre when the line parameter offset is positive; a stroke (without
// repaint) for every ray that meets a start mark; one repaint at the end.
// The program's generator gives one number per ray, and DrawWedge its own
// per stroke, in that order. Does nothing before a picture, and nothing but
// the host's warning while the last conversion's centre was ambiguous.
// Returns the number of strokes laid.
int AutoDraw(Document& doc);

// Every marker pixel back to "no mark", then the view rebuilt (through the
// document's host). Nothing while there is no marker image.
void ClearStartEnd(Document& doc);

struct MarkConversion {
    enum class Centre {
        None,       // no centre grey: the centre is the middle the engine falls back on
        Marked,     // one compact centre mark holds the centre found
        Ambiguous,  // centre greys in several regions, none clearly the mark
    };
    Centre centre = Centre::None;
    CentreMarkRegions regions;  // what an ambiguous centre was found in
    // True for a centre mark the run may use.
    explicit operator bool() const { return centre == Centre::Marked; }
};

// The picture's grey marks become marks (and white in the picture), always
// the same way; then the centre found is judged (core/centre_mark.h). A
// centre mark or the fallback middle becomes the centre, the overlay shows
// it; an ambiguous one is not taken: the document remembers it and the host
// is told. The view is rebuilt. Nothing before a picture.
MarkConversion ConvStartEnd(Document& doc);

}  // namespace ruvel

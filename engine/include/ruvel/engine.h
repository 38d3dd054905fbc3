/* ruvel engine: 8-bit grey images owned by the library, held by the caller
 * through handles.
 *
 * Conventions shared by every function:
 *  - Images are grey, one byte per pixel, 0 black to 255 white. A row is
 *    `stride` bytes, the requested width rounded up to a multiple of 4, and
 *    every operation treats the full stride as the image's width.
 *  - Engine coordinates count x rightward from column 0 and rows UPWARD from
 *    row 0, the bottom row of the picture as shown. Callers that count rows
 *    downward from the top convert: engine row = height - 1 - row.
 *  - Pixels outside the image are clipped silently; coordinates outside the
 *    image are allowed everywhere.
 *  - A handle of 0 never names an image. Unknown or freed handles are ignored:
 *    the function does nothing and returns its failure value.
 *  - Threads: the scratch buffers and the random generator are per thread,
 *    and the image table is locked, so calls on DIFFERENT images may run on
 *    different threads at once. Calls on the same image must not overlap.
 *    Each thread's generator is its own: a thread that never seeds it starts
 *    from RVInit's seed on a stream of its own. The clipboard calls belong to
 *    the thread of the QGuiApplication.
 *  - No C++ exception leaves any function. Out of memory, a function does
 *    nothing and returns its failure value, with the image as it was;
 *    RVDrawWedges then fills every band on the calling thread.
 */
#ifndef RUVEL_ENGINE_H
#define RUVEL_ENGINE_H

#include <stdint.h>

#if defined(RUVEL_ENGINE_BUILD)
#define RV_API __attribute__((visibility("default")))
#else
#define RV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t RVImageHandle;

/* A drawing surface in 0xAARRGGBB pixels (QImage::Format_RGB32 layout),
 * top row first. RVDispImage writes grey g as 0xFFgggggg. */
typedef struct RVSurface {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
} RVSurface;

/* One point of a rasterised line. */
typedef struct RVLinePoint {
    int32_t x;
    int32_t y;
} RVLinePoint;

/* Lifecycle. RVInit seeds the generator used by RVSearchAngleLine from the
 * clock; RVSettle returns the calling thread's scratch memory (other threads'
 * is returned when they end). */
RV_API void RVInit(void);
RV_API void RVSettle(void);

/* Images. A new image is white (255) with a grey colour table. Negative sizes
 * give 0; a zero width or height gives an image without pixels. */
RV_API RVImageHandle RVCreateImage(int32_t width, int32_t height);
RV_API void RVFreeImage(RVImageHandle image);
RV_API void RVClearImage(RVImageHandle image);
/* Writes the stride (not the requested width) and the height. */
RV_API void RVGetImageSize(RVImageHandle image, int32_t* width, int32_t* height);
/* Copies source's stride x height bytes into target, as far as target holds. */
RV_API void RVCopyImage(RVImageHandle source, RVImageHandle target);

/* BMP files. The path is a byte string in the local 8-bit encoding.
 * RVReadBitmap returns 0 when the file cannot be read as a picture.
 * RVWriteBitmap returns 0 when written, -1 when not (the file that stood at
 * the path, if any, is then left untouched); 0 only once the file and its
 * folder entry are flushed to disk. */
RV_API RVImageHandle RVReadBitmap(const char* path);
RV_API int32_t RVWriteBitmap(const char* path, RVImageHandle image);

/* Clipboard, through the process's QGuiApplication; without one, the calls
 * fail cleanly (0 / -1). RVWriteClipboard may ignore the surface.
 * RVWriteClipboard: 0 done, -1 no clipboard, -2 not emptied, -3 no bitmap.
 * RVCheckClipboard: 1 when a picture is offered, answered from the offered
 * formats without decoding it (RVReadClipboard may still fail on it). */
RV_API RVImageHandle RVReadClipboard(void);
RV_API int32_t RVWriteClipboard(const RVSurface* surface, RVImageHandle image);
RV_API int32_t RVCheckClipboard(void);

/* Copies min(width, stride) x min(height, image height) pixels, from
 * (sourceX, sourceY) of the image counted from its TOP row, to (x, y) of the
 * surface, clipped to the surface. Returns 0 (also when nothing was drawn). */
RV_API int32_t RVDispImage(RVSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                           RVImageHandle image, int32_t sourceX, int32_t sourceY);

/* Reduction by a whole factor >= 1: every target pixel is the truncated mean
 * of its factor x factor block (the part inside the source), 0 when the block
 * lies wholly outside. The compose form takes min(picture, marker) per pixel. */
RV_API void RVReductImage(RVImageHandle source, RVImageHandle target, int32_t factor);
RV_API void RVComposeAndReductImage(RVImageHandle picture, RVImageHandle marker,
                                    RVImageHandle target, int32_t factor);

/* Raster primitives. Grey values use their low 8 bits. */
/* Writes max(|x1-x0|, |y1-y0|) + 1 points, slot 0 = (x0, y0); returns that
 * count. `points` must hold them all. Returns 0, writing nothing, when
 * `points` is null or the count does not fit an int32. */
RV_API int32_t RVMakeLineData(RVLinePoint* points, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
/* Inclusive rectangle fill. */
RV_API void RVFillRectangle(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            int32_t value);
/* A line of (width + 1)-pixel squares; a negative width draws nothing. */
RV_API void RVDrawLine(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       int32_t value, int32_t width);
/* One-pixel outline of the inclusive rectangle. */
RV_API void RVDrawRectangle(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            int32_t value);
/* Filled triangle, built from the rasterised edges of RVMakeLineData. */
RV_API void RVDrawWedge(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, int32_t value);

/* Marker analysis for the automatic mode. Marker codes: 0 start, 128 end,
 * 255 none. */
RV_API void RVConvStartEnd(RVImageHandle picture, RVImageHandle marker, int32_t* centreX,
                           int32_t* centreY);
/* angle: degrees counter-clockwise with rows upward. Returns 1 and writes the
 * four outputs when a start mark was found along the ray, 0 otherwise. */
RV_API int32_t RVSearchAngleLine(RVImageHandle marker, int32_t x, int32_t y, double angle,
                                 int32_t* startX, int32_t* startY, int32_t* endX, int32_t* endY,
                                 int32_t startJitter, int32_t endJitter);

/* ---- Extensions beyond the 22 exports ----
 * Pixels in and out of an image, for callers that decode or inspect pictures
 * themselves. Rows on the caller's side run TOP row first; rows of
 * `rowBytes` bytes each (rowBytes >= the width copied). */

/* A new image of width x height from the caller's grey rows, top row first:
 * pixel x of caller row r lands at engine row height - 1 - r; the columns
 * from width to the stride are white. Returns 0 (making nothing) for a
 * negative or too large size, rowBytes < width, or null pixels with a
 * non-empty size. */
RV_API RVImageHandle RVCreateImageFromPixels(int32_t width, int32_t height, const uint8_t* pixels,
                                             int32_t rowBytes);
/* Copies the image's stride x height pixels (the size RVGetImageSize
 * reports) out to the caller, top row first. Returns 0 when copied, -1 for an
 * unknown handle, null pixels with a non-empty image, or rowBytes < stride. */
RV_API int32_t RVGetImagePixels(RVImageHandle image, uint8_t* pixels, int32_t rowBytes);
/* The same for rows firstRow .. firstRow + rowCount - 1 counted from the TOP,
 * so a large image can be copied out a band at a time. -1 (copying nothing)
 * also when the rows do not lie inside the image. */
RV_API int32_t RVGetImageRows(RVImageHandle image, int32_t firstRow, int32_t rowCount,
                              uint8_t* pixels, int32_t rowBytes);

/* RVReadBitmap on a file the caller has opened for reading (a regular
 * file; it is read by offset and left open), so a caller that looked at
 * the headers first needs no second open. 0 as RVReadBitmap. */
RV_API RVImageHandle RVReadBitmapFile(int32_t fd);

/* Seeds the calling thread's generator (the one RVSearchAngleLine draws
 * from), so a run can be repeated exactly; 0 counts as 1. */
RV_API void RVSeedRandom(uint32_t seed);

/* Fills `count` triangles, corners[6 * i ... 6 * i + 5] = x0, y0, x1, y1, x2,
 * y2 of triangle i, exactly as that many RVDrawWedge calls in order would.
 * The image is split into horizontal bands filled in parallel, `threads` of
 * them at most (0 or less: one per processor); every band clips its own rows,
 * so the pixels do not depend on the number of threads. */
RV_API void RVDrawWedges(RVImageHandle image, const int32_t* corners, int32_t count, int32_t value,
                         int32_t threads);

/* Takes the `erased` triangles out of an image holding background + kept +
 * erased, all filled in `value`: every pixel an erased triangle would set is
 * copied from `background` (an image of the same size), and the `kept`
 * triangles are filled again within those pixels only (corners as for
 * RVDrawWedges). The image then equals background + kept filled in `value`,
 * pixel for pixel. Only pixels from the leftmost to the rightmost pixel of
 * the erased triangles in each of their rows are written. Does nothing when
 * the images differ in size or are the same image. */
RV_API void RVEraseWedges(RVImageHandle image, RVImageHandle background, const int32_t* erased,
                          int32_t erasedCount, const int32_t* kept, int32_t keptCount,
                          int32_t value);

/* Building an image a band of rows at a time (a view shown before it is
 * whole). Rows firstRow .. firstRow + rowCount - 1 are counted from the TOP;
 * the calls do nothing when they do not all lie inside the target. Each
 * writes exactly the pixels the whole-image call would write in those rows
 * and leaves the other rows alone. */
/* RVReductImage (marker 0) or RVComposeAndReductImage (marker given). */
RV_API void RVReductImageRows(RVImageHandle source, RVImageHandle marker, RVImageHandle target,
                              int32_t factor, int32_t firstRow, int32_t rowCount);
/* RVDrawWedges. */
RV_API void RVDrawWedgesRows(RVImageHandle image, const int32_t* corners, int32_t count,
                             int32_t value, int32_t firstRow, int32_t rowCount, int32_t threads);
/* RVCopyImage between two images of the same size. */
RV_API void RVCopyImageRows(RVImageHandle source, RVImageHandle target, int32_t firstRow,
                            int32_t rowCount);

#ifdef __cplusplus
}
#endif

#endif /* RUVEL_ENGINE_H */

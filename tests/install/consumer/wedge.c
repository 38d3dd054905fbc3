/* A program outside the project, in plain C, using the installed engine:
 * opens a BMP, fills one wedge in black, writes it, and reads the written
 * file back to check the wedge is there and the rest is as it was.
 * Usage: wedge IN.bmp OUT.bmp */
#include <ruvel/engine.h>

#include <stdio.h>
#include <stdlib.h>

/* The grey value at column x, row `row` counted from the top; -1 when the
 * pixels cannot be copied out. `rows` holds stride x height bytes. */
static int pixel(RVImageHandle image, int32_t stride, int32_t x, int32_t row, uint8_t* rows) {
    if (RVGetImagePixels(image, rows, stride) != 0) return -1;
    return rows[(size_t)row * (size_t)stride + (size_t)x];
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: wedge IN.bmp OUT.bmp\n");
        return 2;
    }
    RVInit();
    RVImageHandle in = RVReadBitmap(argv[1]);
    if (in == 0) {
        fprintf(stderr, "wedge: cannot read %s\n", argv[1]);
        return 1;
    }
    int32_t stride = 0, height = 0;
    RVGetImageSize(in, &stride, &height);
    if (stride < 16 || height < 16) {
        fprintf(stderr, "wedge: %s is too small (%dx%d)\n", argv[1], (int)stride, (int)height);
        return 1;
    }
    uint8_t* rows = malloc((size_t)stride * (size_t)height);
    if (rows == NULL) return 1;

    /* Top-left corner: outside the wedge, must keep the picture's value. */
    int before = pixel(in, stride, 1, 1, rows);

    /* A wedge from the bottom edge's middle up to the top quarter (engine
     * rows count upward); its centroid lies well inside it. */
    int32_t x0 = stride / 2, y0 = 0;
    int32_t x1 = stride / 4, y1 = height - 1;
    int32_t x2 = 3 * stride / 4, y2 = height - 1;
    RVDrawWedge(in, x0, y0, x1, y1, x2, y2, 0);
    if (RVWriteBitmap(argv[2], in) != 0) {
        fprintf(stderr, "wedge: cannot write %s\n", argv[2]);
        return 1;
    }

    RVImageHandle out = RVReadBitmap(argv[2]);
    if (out == 0) {
        fprintf(stderr, "wedge: cannot read back %s\n", argv[2]);
        return 1;
    }
    int32_t outStride = 0, outHeight = 0;
    RVGetImageSize(out, &outStride, &outHeight);
    int32_t cx = (x0 + x1 + x2) / 3;
    int32_t cyTop = height - 1 - (y0 + y1 + y2) / 3; /* counted from the top */
    int inside = pixel(out, stride, cx, cyTop, rows);
    int corner = pixel(out, stride, 1, 1, rows);
    int status = 0;
    if (outStride != stride || outHeight != height) {
        fprintf(stderr, "wedge: written %dx%d, read back %dx%d\n", (int)stride, (int)height,
                (int)outStride, (int)outHeight);
        status = 1;
    } else if (inside != 0) {
        fprintf(stderr, "wedge: centroid (%d,%d) is %d, not black\n", (int)cx, (int)cyTop, inside);
        status = 1;
    } else if (corner != before) {
        fprintf(stderr, "wedge: corner changed from %d to %d\n", before, corner);
        status = 1;
    }
    free(rows);
    RVFreeImage(in);
    RVFreeImage(out);
    RVSettle();
    if (status == 0)
        printf("wedge: %dx%d, centroid black, corner kept\n", (int)stride, (int)height);
    return status;
}

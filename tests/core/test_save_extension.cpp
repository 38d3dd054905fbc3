/*
 * Checks that WithBmpExtension keeps a path whose file name already ends in .bmp, in any case and
 * after at least one character, and otherwise appends .bmp; folder names and other extensions
 * never count.
 */
#include <gtest/gtest.h>

#include "core/save_extension.h"

namespace ruvel {
namespace {

TEST(SaveExtension, OnlyTheFileNameDecides) {
    struct Case {
        const char* typed;
        const char* written;
    } cases[] = {
        {"/pages/p1.bmp", "/pages/p1.bmp"},
        {"/pages/P1.Bmp", "/pages/P1.Bmp"},
        {"/pages/p1", "/pages/p1.bmp"},
        {"/pages/p1.png", "/pages/p1.png.bmp"},
        {"/pages/p1.bmp.png", "/pages/p1.bmp.png.bmp"},
        {"/scans.bmp/p1", "/scans.bmp/p1.bmp"},  // a folder's name never counts
        {"/pages/.bmp", "/pages/.bmp.bmp"},      // no name before the extension
        {"p1", "p1.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithBmpExtension(c.typed), c.written) << c.typed;
}

}  // namespace
}  // namespace ruvel

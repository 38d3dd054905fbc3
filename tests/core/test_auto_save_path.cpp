#include <gtest/gtest.h>

#include "core/auto_save_path.h"

namespace ruvel {
namespace {

TEST(AutoSavePath, CutsTheFileNameAtItsLastDot) {
    struct Case {
        const char* opened;
        const char* saved;
    } cases[] = {
        {"/scans/page01.bmp", "/scans/page01_c.bmp"},
        {"D:/a.b/pic.old.bmp", "D:/a.b/pic.old_c.bmp"},  // only the last "." counts
        {"/a.b/pic", "/a.b/pic_c.bmp"},                  // a folder's "." never counts
        {"pic.BMP", "pic_c.bmp"},                        // no folder at all
        {"/scans/page", "/scans/page_c.bmp"},
        {"/scans/.hidden", "/scans/_c.bmp"},
        {"/scans.d/", "/scans.d/_c.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(AutoSavePath(c.opened), c.saved) << c.opened;
}

}  // namespace
}  // namespace ruvel

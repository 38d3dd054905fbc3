// How the editor holds an engine image: the handle plus the size and scroll
// origin that BaseImage and ViewImage use.
#pragma once

#include <cstdint>

#include "ruvel/engine.h"

namespace ruvel {

struct ImageRecord {
    RVImageHandle handle = 0;  // 0: no image
    int32_t width = 0;         // for BaseImage the stride the engine reports
    int32_t height = 0;
    int32_t originX = 0;  // scroll origin: picture pixels for BaseImage, view pixels for ViewImage
    int32_t originY = 0;
};

// Frees the image (when there is one) and zeroes all five fields.
void FreeImageRecord(ImageRecord& record);

}  // namespace ruvel

/*
 * Frees the engine image a record holds, then resets the record to empty.
 */
#include "core/image_record.h"

namespace ruvel {

void FreeImageRecord(ImageRecord& record) {
    if (record.handle != 0) RVFreeImage(record.handle);
    record = ImageRecord{};
}

}  // namespace ruvel

// The batch: every picture rendered by a pool of workers, each page on its
// own document with generators seeded from the page alone, so the output
// does not depend on how many workers there are or which one took the page.
#pragma once

#include <cstdint>
#include <string>

#include "cli/render_options.h"

namespace ruvel::render {

// Renders every picture; returns the exit status (0 all rendered, 1 any
// failed or skipped, each named on standard error).
int RunBatch(const RenderOptions& options, bool progressLine);

// The seeds of one page, for the program's generator and the engine's: the
// run's seed mixed with the picture's file name (not its place in the batch,
// so a page renders alike alone or in a batch).
struct PageSeeds {
    uint32_t program, engine;
};
PageSeeds SeedsFor(uint32_t runSeed, const std::string& picture);

}  // namespace ruvel::render

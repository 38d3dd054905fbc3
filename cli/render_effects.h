// The renderer's effects: the --effect files and --preset names read once,
// strictly, before any page; then put on every drawn page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/render_options.h"
#include "core/document.h"

namespace ruvel::render {

// Reads every effect source into options.effects. The message for a usage
// error (exit status 2) when one cannot be read: "--effect FILE: KEY: RANGE".
std::optional<std::string> LoadEffects(RenderOptions& options);

// An effect's seed on one page: its own seed with the page's mixed in.
uint32_t MixEffectSeed(uint32_t effectSeed, uint32_t pageSeed);

// Adds the run's effects to a page's document, each with `pageCentre` (the
// centre mark or --centre) when it has none; with `pageSeed` each seed is
// mixed with it. The reason when one cannot be drawn on this page, or "".
std::string AddPageEffects(Document& doc, const RenderOptions& options,
                           std::optional<EffectPoint> pageCentre, std::optional<uint32_t> pageSeed);

}  // namespace ruvel::render

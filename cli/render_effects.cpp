/*
 * Loads the effects given by --effect files and --preset names into options.effects, once and in
 * the order of options.effectSources. Each page's document then gets them with a seed mixed from
 * the page and, when an effect has no centre of its own, the page's centre. AddPageEffects reads
 * effectSources at the same position as effects, so it needs effects filled by LoadEffects from
 * those same sources.
 */
#include "cli/render_effects.h"

#include <QFile>

#include "io/presets.h"

namespace ruvel::render {

std::optional<std::string> LoadEffects(RenderOptions& options) {
    // Cleared first, so a second call does not add the effects twice. The first source that fails
    // stops the loop, leaving only the effects before it.
    options.effects.clear();
    if (options.effectSources.empty()) return std::nullopt;
    const io::PresetLibrary library;
    for (const RenderOptions::EffectSource& source : options.effectSources) {
        QString error;
        const std::optional<Effect> e =
            source.preset ? library.load(QString::fromStdString(source.name), &error)
                          : io::ReadEffectFile(QFile::decodeName(source.name.c_str()), &error);
        if (!e)
            return std::string(source.preset ? "--preset " : "--effect ") + source.name + ": " +
                   error.toStdString();
        options.effects.push_back(*e);
    }
    return std::nullopt;
}

uint32_t MixEffectSeed(uint32_t effectSeed, uint32_t pageSeed) {
    // A MurmurHash3 finaliser over both, so nearby seeds give unrelated ones.
    uint32_t h = effectSeed ^ (pageSeed * 0x9E3779B1u + 0x7F4A7C15u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

std::string AddPageEffects(Document& doc, const RenderOptions& options,
                           std::optional<EffectPoint> pageCentre,
                           std::optional<uint32_t> pageSeed) {
    for (std::size_t i = 0; i < options.effects.size(); ++i) {
        Effect e = options.effects[i];
        const RenderOptions::EffectSource& source = options.effectSources[i];
        const std::string which = std::string(source.preset ? "preset " : "effect ") + source.name;
        // Without a page seed, the effect keeps the seed it was loaded with.
        if (pageSeed) e.seed = MixEffectSeed(e.seed, *pageSeed);
        // The effect's own centre wins over the page's.
        if (!e.hasCentre) {
            if (!pageCentre)
                return which + ": no centre (no centre mark, no --centre, none in the effect)";
            e.hasCentre = true;
            e.centre = *pageCentre;
        }
        const int32_t index = doc.addEffect(e);
        EffectError error;
        // A negative index means the document refused the effect. A null effectLines carries its
        // reason in `error`. Effects added before the failing one stay in the document.
        if (index < 0 || doc.effectLines(index, &error) == nullptr)
            return which + ": " + (index < 0 ? "refused" : error.message());
    }
    return "";
}

}  // namespace ruvel::render

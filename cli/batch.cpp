#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "cli/library_messages.h"
#include "cli/page_files.h"
#include "cli/progress.h"
#include "cli/render_effects.h"
#include "core/page_run.h"

namespace ruvel::render {
namespace {

namespace fs = std::filesystem;

// A page's output, or why it has none before any work starts.
struct PagePlan {
    std::string picture;
    std::string output;
    std::string refusal;
};

// The same file under two spellings counts as the same file.
std::string identity(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// Plans are made over the whole book, so a shard refuses and writes its
// pages exactly as a run over the whole book would; then only the shard's
// share (options.pictures) is kept.
std::vector<PagePlan> planPages(const RenderOptions& options) {
    const std::vector<std::string>& book = options.shard ? options.book : options.pictures;
    std::vector<PagePlan> plans;
    std::map<std::string, std::string> inputs;  // identity -> picture
    for (const std::string& picture : book) inputs.emplace(identity(picture), picture);
    std::map<std::string, std::string> outputs;  // identity -> the picture that takes it
    for (const std::string& picture : book) {
        PagePlan plan{picture, ResultPath(picture, options.outputDir, options.format), ""};
        const std::string out = identity(plan.output);
        if (const auto in = inputs.find(out); in != inputs.end()) {
            plan.refusal =
                "its result " + plan.output + " would write over the picture " + in->second;
        } else if (const auto [it, fresh] = outputs.emplace(out, picture); !fresh) {
            plan.refusal = "its result " + plan.output + " is already the result of " + it->second;
        }
        plans.push_back(std::move(plan));
    }
    if (options.shard) {
        const std::multiset<std::string> share(options.pictures.begin(), options.pictures.end());
        std::erase_if(plans, [&](const PagePlan& plan) { return !share.contains(plan.picture); });
    }
    return plans;
}

std::string outcomeText(PageOutcome outcome, const CentreMarkRegions& centreRegions) {
    switch (outcome) {
        case PageOutcome::AmbiguousCentre:
            return "ambiguous centre mark: " + std::to_string(centreRegions.count) +
                   " separate regions, the largest " + std::to_string(centreRegions.largest) +
                   " pixels";
        case PageOutcome::NoCentre:
            return "no centre mark (grey 1 to 189) and no --centre: skipped";
        case PageOutcome::CentreOutside:
            return "no centre mark, and the --centre lies outside the picture";
        case PageOutcome::TooLarge:
            return "too large (width plus height above " + std::to_string(kMaxWidthPlusHeight) +
                   " pixels)";
        case PageOutcome::NoMemory:
            return "not enough memory";
        case PageOutcome::Drawn:
            break;
    }
    return "";
}

// A page's end: written, skipped (its marks give no centre to draw from) or
// failed, with the reason for the last two.
struct PageResult {
    enum class Kind { Written, Skipped, Failed };
    Kind kind = Kind::Written;
    std::string reason;
};

PageResult failure(std::string reason) {
    return {PageResult::Kind::Failed, std::move(reason)};
}

// `reason` with what the image libraries said meanwhile, if anything.
std::string withLibraryMessages(std::string reason, const std::string& messages) {
    if (!messages.empty()) reason += " [" + messages + "]";
    return reason;
}

PageResult renderPage(const RenderOptions& options, const PagePlan& plan, uint32_t runSeed) {
    if (!plan.refusal.empty()) return failure(plan.refusal);
    std::string error;
    PagePicture picture;
    std::string messages;
    {
        // One page at a time in the libraries, so what they say is this page's.
        const std::lock_guard<std::mutex> hold(LibraryLock());
        TakeLibraryMessages();  // nothing of an earlier page's is left
        picture = ReadPicture(plan.picture, error);
        messages = TakeLibraryMessages();
    }
    if (picture.image == 0) return failure(withLibraryMessages(error, messages));

    QuietHost host;
    Document doc(host, options.params.line, options.params.autoRun);
    // Pages already fill the processors side by side; one page alone may
    // spread its strokes over them.
    doc.setFillThreads(options.jobs > 1 ? 1 : 0);
    const PageSeeds seeds = SeedsFor(runSeed, plan.picture);
    doc.seedRandom(seeds.program);
    RVSeedRandom(seeds.engine);
    CentreMarkRegions centreRegions;
    const PageOutcome outcome =
        RunMarkedPage(doc, picture.image, options.centre, nullptr, &centreRegions);
    switch (outcome) {
        case PageOutcome::Drawn:
            break;
        case PageOutcome::NoCentre:
        case PageOutcome::AmbiguousCentre:
            // Effects with a centre of their own are drawn on a page whose
            // centre greys give none: those greys are never used.
            if (!options.effects.empty() &&
                std::all_of(options.effects.begin(), options.effects.end(),
                            [](const Effect& e) { return e.hasCentre; }))
                break;
            return {PageResult::Kind::Skipped, outcomeText(outcome, centreRegions)};
        case PageOutcome::CentreOutside:
            return {PageResult::Kind::Skipped, outcomeText(outcome, centreRegions)};
        case PageOutcome::TooLarge:
        case PageOutcome::NoMemory:
            return failure(outcomeText(outcome, centreRegions));
    }
    if (!options.effects.empty()) {
        std::optional<EffectPoint> centre;
        if (outcome == PageOutcome::Drawn) centre = EffectPoint{double(doc.ox), double(doc.oy)};
        std::optional<uint32_t> pageSeed;
        if (options.seed) pageSeed = seeds.program;
        const std::string why = AddPageEffects(doc, options, centre, pageSeed);
        if (!why.empty()) return failure(why);
    }
    bool written = false;
    {
        // A BMP is the engine's own writing; the other formats go through
        // the image libraries.
        std::unique_lock<std::mutex> hold(LibraryLock(), std::defer_lock);
        const std::optional<io::ResultFormat> result = options.format.result;
        if (!result || io::formatInfo(*result).encode != nullptr) hold.lock();
        if (hold.owns_lock()) TakeLibraryMessages();
        written = WriteResult(doc, picture.resolution, options.params.border == 1, options.format,
                              plan.picture, plan.output, error);
        messages = hold.owns_lock() ? TakeLibraryMessages() : std::string();
    }
    if (!written) return failure(withLibraryMessages(plan.output + ": " + error, messages));
    return {};
}

}  // namespace

PageSeeds SeedsFor(uint32_t runSeed, const std::string& picture) {
    // FNV-1a over the file name, then the run's seed folded in.
    const std::size_t slash = picture.rfind('/');
    const std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    h ^= runSeed + 0x9E3779B9u + (h << 6) + (h >> 2);
    return {h, h ^ 0x5bd1e995u};  // the engine's draws: a stream of their own
}

int RunBatch(const RenderOptions& options, bool progressLine) {
    const uint32_t runSeed =
        options.seed
            ? *options.seed
            : static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    const std::vector<PagePlan> plans = planPages(options);
    Progress progress(static_cast<int>(plans.size()), progressLine, !options.quiet);

    std::error_code ec;
    fs::create_directories(options.outputDir, ec);
    if (!fs::is_directory(options.outputDir)) {
        for (const PagePlan& plan : plans)
            progress.failed(plan.picture,
                            "the output folder " + options.outputDir + " cannot be made");
        progress.close();
        return 1;
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> anyFailed{false};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < plans.size();) {
            progress.started(plans[i].picture);
            const PageResult result = renderPage(options, plans[i], runSeed);
            switch (result.kind) {
                case PageResult::Kind::Written:
                    progress.written();
                    break;
                case PageResult::Kind::Skipped:
                    anyFailed = true;
                    progress.skipped(plans[i].picture, result.reason);
                    break;
                case PageResult::Kind::Failed:
                    anyFailed = true;
                    progress.failed(plans[i].picture, result.reason);
                    break;
            }
            progress.finished();
        }
    };
    const std::size_t workers =
        std::min<std::size_t>(static_cast<std::size_t>(options.jobs), plans.size());
    std::vector<std::thread> pool;
    for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();  // this thread is a worker too
    for (std::thread& t : pool) t.join();
    progress.close();
    return anyFailed ? 1 : 0;
}

}  // namespace ruvel::render

/*
 * Judges the chosen centre pixel by streaming a picture's rows through CentreRegions.
 * CentreRegions finds each row's runs of centre greys and joins them to the previous row's open
 * regions with a union-find. Regions that no run of the new row reaches are closed and tallied,
 * and finish closes the rest and decides. Rows must be fed top first, then finish called once.
 * JudgeCentreMark reads the picture in bands and returns an unsound, empty judgement when memory
 * or reading fails.
 */
#include "core/centre_mark.h"

#include <algorithm>
#include <new>
#include <numeric>

namespace ruvel {

namespace {

constexpr int32_t kBandRows = 256;

// Path halving points each visited node at its grandparent; a root is its set's smallest index,
// since joins hang the larger root under the smaller.
int32_t findRoot(std::vector<int32_t>& parent, int32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

}  // namespace

CentreRegions::CentreRegions(int32_t width, int32_t centreX, int32_t centreRow)
    : width_(width), centreX_(centreX), centreRow_(centreRow) {}

void CentreRegions::addRow(const uint8_t* pixels) {
    std::vector<Run> row;
    for (int32_t x = 0; x < width_;) {
        if (!IsCentreGrey(pixels[x])) {
            ++x;
            continue;
        }
        const int32_t first = x;
        while (x < width_ && IsCentreGrey(pixels[x])) ++x;
        row.push_back({first, x - 1, 0});
    }

    // Nodes: the open regions, then this row's runs. A run joins every open
    // region with a run touching it (diagonals included).
    const auto P = static_cast<int32_t>(open_.size());
    const auto C = static_cast<int32_t>(row.size());
    std::vector<int32_t> parent(static_cast<std::size_t>(P + C));
    std::iota(parent.begin(), parent.end(), 0);
    std::size_t from = 0;
    for (int32_t j = 0; j < C; ++j) {
        const Run& cur = row[j];
        while (from < runs_.size() && runs_[from].last + 1 < cur.first) ++from;
        for (std::size_t k = from; k < runs_.size() && runs_[k].first <= cur.last + 1; ++k) {
            const int32_t a = findRoot(parent, P + j);
            const int32_t b = findRoot(parent, runs_[k].region);
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
    }

    // Gather each joined region at its root.
    std::vector<Region> gathered(static_cast<std::size_t>(P + C));
    std::vector<char> used(static_cast<std::size_t>(P + C), 0);
    std::vector<char> continues(static_cast<std::size_t>(P + C), 0);
    auto add = [&](int32_t node, const Region& r) {
        const int32_t root = findRoot(parent, node);
        Region& g = gathered[root];
        if (!used[root]) {
            g = r;
            used[root] = 1;
            return root;
        }
        g.pixels += r.pixels;
        g.holdsCentre = g.holdsCentre || r.holdsCentre;
        return root;
    };
    // Open regions go in first, so each set holding an old region starts from that region's count
    // and flag.
    for (int32_t p = 0; p < P; ++p) add(p, open_[p]);
    for (int32_t j = 0; j < C; ++j) {
        const Run& run = row[j];
        Region r;
        r.pixels = run.last - run.first + 1;
        r.holdsCentre = row_ == centreRow_ && run.first <= centreX_ && centreX_ <= run.last;
        continues[add(P + j, r)] = 1;
    }

    // Regions this row does not reach are complete; the others stay open.
    std::vector<Region> stillOpen;
    std::vector<int32_t> index(static_cast<std::size_t>(P + C), -1);
    for (int32_t n = 0; n < P + C; ++n) {
        if (!used[n]) continue;
        // A set with no run in this row can never grow, so an open region that nothing touched is
        // closed here.
        if (!continues[n]) {
            close(gathered[n]);
            continue;
        }
        index[n] = static_cast<int32_t>(stillOpen.size());
        stillOpen.push_back(gathered[n]);
    }
    for (int32_t j = 0; j < C; ++j) row[j].region = index[findRoot(parent, P + j)];
    open_ = std::move(stillOpen);
    runs_ = std::move(row);
    ++row_;
}

void CentreRegions::close(const Region& region) {
    ++found_.count;
    found_.largest = std::max(found_.largest, region.pixels);
    if (region.holdsCentre)
        centrePixels_ = region.pixels;
    else
        largestOther_ = std::max(largestOther_, region.pixels);
}

CentreMarkJudgement CentreRegions::finish() {
    for (const Region& r : open_) close(r);
    open_.clear();
    runs_.clear();
    // centrePixels_ stays -1 when the chosen pixel is not a centre grey. Example: regions of 40
    // (centre), 2 and 3 pixels give count 3, largest 40 and largestOther 3, which is sound; a
    // 4-pixel other region would make it unsound.
    const bool sound =
        centrePixels_ > 0 && (found_.count == 1 || (centrePixels_ >= found_.largest &&
                                                    largestOther_ <= kMaxCentreSpeckPixels));
    return {sound, found_};
}

CentreMarkJudgement JudgeCentreMark(RVImageHandle picture, int32_t centreX, int32_t centreY) {
    int32_t stride = 0, height = 0;
    RVGetImageSize(picture, &stride, &height);
    // Rows are read top first: the chosen pixel's row counted from the top.
    CentreRegions regions(stride, centreX, height - 1 - centreY);
    std::vector<uint8_t> band;
    try {
        band.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(kBandRows));
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int32_t first = 0; first < height; first += kBandRows) {
        // The last band may be short: height 600 gives bands of 256, 256 and 88 rows.
        const int32_t count = std::min(kBandRows, height - first);
        if (RVGetImageRows(picture, first, count, band.data(), stride) != 0) return {};
        for (int32_t r = 0; r < count; ++r)
            regions.addRow(band.data() + static_cast<std::size_t>(r) * stride);
    }
    return regions.finish();
}

}  // namespace ruvel

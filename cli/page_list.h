// The pages of a run: the pictures named on the command line and those read
// from a list (--from), then, for --shard K/N, only that shard's share of
// them, so that N runs anywhere together render the book exactly once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/render_options.h"

namespace ruvel::render {

// The paths in a list's text. One a line (a line's trailing CR is dropped, a
// last line without its end counts, empty lines are skipped), or with `nul`
// each ended by a NUL byte (empty entries skipped), the form that carries any
// path, line ends included.
std::vector<std::string> SplitPageList(const std::string& text, bool nul);

// The pages at places shard.index, shard.index + shard.count, ... (counted
// from 1) of the list sorted byte by byte, a page listed more than once
// taking one place (its copies stay together in one share), and so do
// pages whose `resultOf` is the same (ch01/p001.png and ch02/p001.png,
// or x.bmp and x.png), taking the place of the first of them. The order the
// list came in does not matter, so every run that sees the same pages
// agrees on the shares.
std::vector<std::string> ShardPages(
    std::vector<std::string> pages, const Shard& shard,
    const std::function<std::string(const std::string&)>& resultOf = {});

// Completes options.pictures: appends the list named by --from (read by
// `readList`) and keeps this shard's share (options.book keeps them all).
// Returns the usage error, or "" when done. A shard may be left with no page
// (more shards than pages): that is no error.
std::string ResolvePageList(RenderOptions& options, ReadText readList);

}  // namespace ruvel::render

// Files the editor reads and writes itself, without Qt: a small settings
// file read without ever blocking, and whole files replaced durably.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruvel {

// The whole contents of `path` when it is a regular file of at most
// `limit` bytes; nullopt otherwise (missing, unreadable, a folder, a named
// pipe, a device, larger than the limit). Opening never blocks, so a pipe
// or a device in the file's place cannot stall the caller.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit);

// Replaces `path` with `bytes`: written to a new temporary file beside it
// (".ruvel-XXXXXXXXXXXX.tmp"), flushed to disk, renamed over the old file,
// then the folder flushed, so after a true return the new contents survive
// a power loss and at no moment is the old file half-replaced. A symbolic
// link is followed (the link stays). Own temporary files older than a
// minute in that folder, left by a save that was killed half-way, are
// removed first. false, with the old file untouched, on any failure.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

// Removes the ".ruvel-*.tmp" files in `folder` last modified more than
// `ageSeconds` ago; other files are never touched.
void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds);

}  // namespace ruvel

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

// Replaces `path` with `bytes` durably: the engine's own rule
// (ruvel/support/durable_write.h), so a power loss or a killed save never
// costs the old contents. false, with the old file untouched, on any failure.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

// Removes the ".ruvel-*.tmp" files in `folder` last modified more than
// `ageSeconds` ago; other files are never touched.
void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds);

}  // namespace ruvel

// Files the editor reads and writes itself, without Qt: a small settings
// file read without ever blocking, and whole files replaced durably.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruvel {

// Why a small file could not be read.
enum class SmallFileProblem {
    Missing,         // nothing at the path
    Denied,          // no permission to read it
    Folder,          // a folder
    NotRegularFile,  // a named pipe, a device, a socket
    TooLarge,        // more than the limit
    Unreadable,      // reading failed
};

// The whole contents of `path` when it is a regular file of at most
// `limit` bytes; nullopt otherwise, with the reason in `problem` when one is
// given. Opening never blocks, so a pipe or a device in the file's place
// cannot stall the caller.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit,
                                                SmallFileProblem* problem = nullptr);

// Replaces `path` with `bytes` durably: the engine's own rule
// (ruvel/support/durable_write.h), so a power loss or a killed save never
// costs the old contents. false, with the old file untouched, on any failure.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

// Removes the ".ruvel-*.tmp" files in `folder` last modified more than
// `ageSeconds` ago; other files are never touched.
void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds);

}  // namespace ruvel

// Whole files replaced durably: the one copy of this rule, used by the
// engine's bitmap writer and by the editor's own files alike.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ruvel::support {

// The system call that puts bytes into a descriptor; ::write unless a test
// passes one that misbehaves.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t n);

// Writes all `n` bytes to `fd`, in pieces of at most 1 GiB, retrying a call
// interrupted by a signal. false as soon as a call fails or writes nothing
// (a call that makes no progress would otherwise be repeated forever).
bool WriteAll(int fd, const void* data, std::size_t n, WriteCall call = nullptr);

// Replaces `path` with `parts` laid end to end: written to a new temporary
// file beside it (".ruvel-XXXXXXXXXXXX.tmp", mode 0666 less the umask, or
// the replaced file's permission bits), flushed to disk, renamed over the old
// file, then the folder flushed, so after a true return the new contents
// survive a power loss and at no moment is the old file half-replaced. A
// symbolic link is followed (the link stays). Own temporary files older than
// a minute in that folder, left by a save that was killed half-way, are
// removed first. false, with the old file untouched, on any failure.
bool WriteFileDurably(const std::string& path, std::span<const std::string_view> parts);

inline bool WriteFileDurably(const std::string& path, std::string_view bytes) {
    return WriteFileDurably(path, std::span<const std::string_view>(&bytes, 1));
}

// Removes the ".ruvel-*.tmp" files in `folder` last modified more than
// `ageSeconds` ago; other files are never touched.
void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds);

}  // namespace ruvel::support

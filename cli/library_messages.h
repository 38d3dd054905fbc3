// What the image libraries write to standard error themselves (libpng's
// "libpng error: ..." goes straight to file descriptor 2, past any message
// handler) is caught, so it reaches the person at the terminal only as the
// reason of the page it belongs to. Once captured, descriptor 2 is a pipe
// that TakeLibraryMessages drains, and the renderer's own lines go to
// Terminal(), the standard error the program started with.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace ruvel::render {

// From here on, standard error is caught. Returns false (nothing changed)
// when the pipe cannot be made.
bool CaptureLibraryMessages();
// Where the renderer's own lines go: the original standard error.
FILE* Terminal();
// Everything written to standard error since the last call, lines joined
// with "; ", without the trailing newline.
std::string TakeLibraryMessages();
// Held around every use of an image library whose messages belong to one
// page: with it held, what TakeLibraryMessages returns is that page's.
std::mutex& LibraryLock();

}  // namespace ruvel::render

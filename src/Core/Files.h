// Raw byte file helpers for settings and world files, relative to the
// working directory. Reads report nothing: a file that cannot be opened
// leaves the buffer untouched, a short file fills only its start.
//
// writeFile replaces a file as a whole, crash-safely: the bytes go to a
// hidden temporary file beside it (".<name>.tmp-<pid>"), are flushed to the
// disk, and the temporary is renamed over the name, after which the
// directory is flushed too. Whatever instant the process dies at, the file
// holds either its old or its new content. Temporary names start with a dot,
// so they are never taken for a world or settings file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kw {

// Replaces the file with exactly `length` bytes. False when the file could
// not be written; the old content and no temporary file are left then,
// and errno tells why.
bool writeFile(const char* path, const void* bytes, size_t length);
// Writes all the bytes to an open descriptor, again after a signal; false on an error.
bool writeAll(int fd, const void* bytes, size_t length);
// The temporary name writeFile uses for path in this process.
std::string temporaryFileName(const char* path);
// Reads up to `length` bytes; returns how many were read (0 when absent).
size_t readFile(const char* path, void* buffer, size_t length);
// The whole file, at most maxBytes of it; empty when absent.
std::vector<unsigned char> readWholeFile(const char* path, size_t maxBytes);
// Whether something exists under the path; errors count as absent.
bool fileExists(const char* path);
// Deletes the file; failures are ignored.
void removeFile(const char* path);

}  // namespace kw

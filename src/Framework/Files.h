// Raw byte file helpers for settings and world files, relative to the
// working directory. They report nothing: a file that cannot be opened
// leaves the buffer untouched, a short file fills only its start.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kw {

// Creates or truncates the file and writes exactly `length` bytes.
void writeFile(const char* path, const void* bytes, size_t length);
// Reads up to `length` bytes; returns how many were read (0 when absent).
size_t readFile(const char* path, void* buffer, size_t length);
// The whole file, at most maxBytes of it; empty when absent.
std::vector<unsigned char> readWholeFile(const char* path, size_t maxBytes);
// Whether something exists under the path; errors count as absent.
bool fileExists(const char* path);
// Deletes the file; failures are ignored.
void removeFile(const char* path);

}  // namespace kw

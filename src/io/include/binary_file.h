// Binary data files read whole, within a size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrolin::io {

// Reads a whole binary file.
//   path    the file; a plain file, or a pipe or FIFO (read once to its end)
//   limit   the most bytes taken; a longer file is refused (a plain file by its size, before
//           any byte is read; a pipe once limit + 1 bytes have come)
//   bytes   filled when true is returned
//   reason  when false is returned: the system's reason (strerror), "it is a folder", "it is
//           not a plain file" (a device such as /dev/zero, refused before reading) or "it is
//           larger than N MiB" (N rounded up)
//   open_failed  when not null, set to true when the file could not be opened
// Returns true when the whole file was read.
bool read_binary_file(const std::string &path, size_t limit, std::string *bytes,
                      std::string *reason, bool *open_failed = nullptr);

}  // namespace tavrolin::io

namespace tavrolin::io {

// The CRC-32 of bytes (ISO-HDLC, as zlib's crc32 and Python's zlib.crc32 compute it).
//   data, size  the bytes
//   crc         the CRC of the bytes before these, to continue a running check (0 to start)
// Returns the CRC of all the bytes so far.
uint32_t crc32(const void *data, size_t size, uint32_t crc = 0);

}  // namespace tavrolin::io

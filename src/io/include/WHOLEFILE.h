// A file written whole or not at all.
#pragma once

#include <string>

namespace tavrolin {

// Writes text to path through a temporary file in the same folder that is renamed into place,
// so that path holds either its old content or the whole new text, never a part.
//   path    the file to write; an existing file is replaced and keeps its permissions, a new
//           one gets 0666 less the umask. A symbolic link to a file: the file it names is
//           replaced and the link stays. Something that is not a plain file (a device such as
//           /dev/null or /dev/full, a FIFO) is written in place, since nothing can be renamed
//           over it; a folder is refused.
//   text    the whole content
//   reason  when false is returned: what failed and the system's reason, e.g. "cannot create
//           a temporary file beside out/COMET.DAT: Permission denied"
// Returns true when the text was written, flushed to the disk and renamed into place. On
// failure the temporary file is removed and path is untouched.
bool write_file_whole(const std::string &path, const std::string &text, std::string *reason);

}  // namespace tavrolin

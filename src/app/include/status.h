// How a use case of src/app ended.
#pragma once

namespace tavrolin::app {

// How a use case ended: the program's exit status is its number.
enum class Status {
    ok = 0,       // done, everything written
    failure = 1,  // a file could not be read or written, a record was refused, a computation
                  // failed
    usage = 2,    // the command line cannot be carried out as written
};

// The worse of two statuses (usage over failure over ok).
Status worse(Status a, Status b);

}  // namespace tavrolin::app

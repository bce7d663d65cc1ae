// The check of an output target that every use case makes before its work (output_sink.h),
// with the status it ends with: a target that names an input is a usage error, any other
// refusal (a folder, a file the user may not write, a missing folder) a failure.
#pragma once

#include <string>
#include <vector>

#include "element_source.h"
#include "output_sink.h"

namespace tavrolin::app {

// True when target may be written; else false with *status and *error set.
inline bool target_ok(const std::string &target, const std::string &option,
                      const std::vector<InputFile> &inputs, Status *status, std::string *error) {
    const std::string why = check_target(target, option, inputs);
    if (why.empty()) return true;
    bool input = false;
    for (const InputFile &in : inputs)
        if (!is_standard_output(target) && same_file(target, in.path)) input = true;
    *status = input ? Status::usage : Status::failure;
    *error = why;
    return false;
}

}  // namespace tavrolin::app

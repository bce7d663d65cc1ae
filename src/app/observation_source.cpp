// The observation file as every command reads it.
#include "observation_source.h"

namespace tavrolin::app {

// Gives "" when no line was refused, so a caller can test for emptiness; run_fit turns any other
// text into a closing line and a failure status.
std::string ObservationSource::refused_line() const {
    if (file.refused == 0) return "";
    return path + ": " + std::to_string(file.refused) +
           (file.refused == 1 ? " line was" : " lines were") + " skipped (see above)";
}

ObservationSource read_observations(const std::string &path, const ElementSource &elements) {
    ObservationSource src;
    // "-": standard input, named as import names it.
    const bool piped = path == "-";
    src.path = piped ? "<stdin>" : path;
    // The table holds the designations of the usable element records only, in their order.
    std::vector<std::string> desigs;
    desigs.reserve(elements.usable.size());
    for (size_t k = 0; k < elements.usable.size(); ++k)
        desigs.push_back(elements.comet(k).el.DESIG);
    const io::DesigTable table(desigs);
    std::string reason;
    if (!io::read_icq_file(piped ? "/dev/stdin" : path, src.path, &table, &src.file, &reason)) {
        src.status = Status::failure;
        src.error = "cannot read " + src.path + ": " + reason;
        return src;
    }
    // Tested before the messages are copied, so a file with NUL bytes yields this one error and no
    // notes.
    if (src.file.not_text) {
        src.status = Status::failure;
        src.error =
            src.path + " is not a text file (it holds NUL bytes); no observation is read from it";
        return src;
    }
    // Each message is copied, so its line end can be cut for the one-line note while file.messages
    // keeps the original text.
    for (std::string m : src.file.messages) {
        while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
        src.notes.push_back(m);
    }
    return src;
}

}  // namespace tavrolin::app

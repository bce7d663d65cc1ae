// tavrolin advance: an element file whose heading names its epoch, carried to another epoch
// with the planets' pull. This file reads the options and the file, calls the orbit layer for
// each comet and writes the new file; it holds no astronomy.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "numbers.h"
#include "CARRY.h"
#include "COMMANDS.h"
#include "DATAPATH.h"
#include "ELEMFILE.h"
#include "ELEMWRITE.h"
#include "PAR.h"
#include "EPOCHNOTE.h"
#include "PROGRESS.h"
#include "output_sink.h"

namespace tavrolin::cli {

namespace {

// The records are vetted as for every observer's command, but the names keep their bytes:
// the file written is an element file again, in the encoding it came in.
constexpr io::ElementRules kAdvanceRules{true, false};

struct AdvanceArgs {
    std::string epoch;
    std::string file;
    std::string elements = "COMET.DAT";
    std::string output;
};

// True when standard output is the regular file at path (as with "advance > COMET.DAT",
// where the shell has emptied the file before the program could read it).
bool stdout_is(const std::string &path) {
    struct stat out, in;
    return fstat(1, &out) == 0 && S_ISREG(out.st_mode) && stat(path.c_str(), &in) == 0 &&
           out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

int run_advance(const AdvanceArgs &a, CLI::App *app, const GlobalOptions &global) {
    const char *sub = "advance";
    double epoch1 = 0;
    bool has_time = false;
    std::string error;
    if (!parse_date(a.epoch, &epoch1, &has_time, &error))
        return usage_error(sub, "--epoch: " + error);
    if (has_time)
        return usage_error(sub, "--epoch is a date (the epoch is its 0h TT), without a time: " +
                                    io::quoted(a.epoch));
    if (!orbit::epoch_in_reach(epoch1))
        return usage_error(
            sub,
            "--epoch " + a.epoch + " lies outside 1800-2200, the years the planets' series serves");
    if (!a.file.empty() && app->count("--elements") > 0)
        return usage_error(sub, "give the element file once: as FILE or as --elements FILE");
    const std::string name = a.file.empty() ? a.elements : a.file;
    const std::string path = a.file.empty() ? elements_path(name) : a.file;
    if ((a.output.empty() || a.output == "-") && stdout_is(path))
        return failure(sub, "standard output is " + name +
                                " itself, which the shell has emptied before it could be read; "
                                "write the new file with -o FILE");

    io::ElementFile file;
    std::string reason;
    if (!io::read_element_file(path, name.c_str(), &file, &reason, nullptr, kAdvanceRules))
        return failure(sub, "cannot read " + name + ": " +
                                (a.file.empty() ? io::data_file_reason(name, reason) : reason));
    if (file.not_text) return failure(sub, name + " is not a text file (it holds NUL bytes)");
    if (!file.epoch_problem.empty()) return failure(sub, name + ": " + file.epoch_problem);
    if (!file.has_epoch)
        return failure(sub, name +
                                " does not name its epoch (its heading does not end in 'epoch "
                                "YYYY.MMDD'); make it from the MPC's lines with 'tavrolin "
                                "import --epoch " +
                                a.epoch + " CometEls.txt'");
    const double epoch0 = file.epoch_jd;
    if (!orbit::epoch_in_reach(epoch0))
        return failure(sub, name + ": the epoch " + io::epoch_word(epoch0) +
                                " lies outside 1800-2200, the years the planets' series serves");
    int status = STATUS_OK;
    for (const io::ElementMessage &m : file.messages) std::fputs(m.text.c_str(), stderr);
    if (file.refused > 0) status = STATUS_FAILURE;
    if (file.comets.empty())
        return failure(sub, name + " holds no comet that can be carried; nothing written");

    // The planets' table and then the comets on worker threads; the comets each into its own
    // slot, written in file order as they finish, so the file and standard error are the same
    // for any thread count.
    const unsigned threads = par::resolve_threads(global.threads);
    const orbit::PlanetTable table =
        orbit::planet_table(std::min(epoch0, epoch1), std::max(epoch0, epoch1), threads);
    std::string text = io::element_heading(true, epoch1);
    io::ProgressLine progress(stderr, "tavrolin advance", file.comets.size());
    // A slot for every comet: the results are small, and a slow comet then holds up no
    // other while the writer waits for it in file order.
    const size_t slots = std::max<size_t>(1, file.comets.size());
    std::vector<orbit::CarriedComet> carried(slots);
    par::ordered_run(
        file.comets.size(), threads, slots,
        [&](size_t k, size_t slot) {
            carried[slot] =
                orbit::carry_comet(orbit::values_of(file.comets[k]), epoch0, epoch1, table);
        },
        [&](size_t k, size_t slot) {
            const io::CometRecord &rec = file.comets[k];
            const orbit::CarriedComet &c = carried[slot];
            if (c.status == orbit::IntegrationStatus::ok) {
                text += io::element_record(c.values);
            } else {
                progress.clear();
                std::fprintf(stderr,
                             "tavrolin advance: %s, record %ld (%s): the integration failed (a "
                             "step below 1e-9 day or a value that is not finite); the comet is "
                             "left out\n",
                             name.c_str(), rec.record, rec.el.DESIG);
                status = STATUS_FAILURE;
            }
            progress.update(k + 1);
            return true;
        });
    progress.finish();

    if (a.output.empty() || a.output == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return failure(sub, "cannot write the new element file to standard output");
    } else if (!app::write_whole(a.output, text, &reason)) {
        return failure(sub, reason);
    }
    return status;
}

}  // namespace

Command add_advance(CLI::App &parent, const GlobalOptions &global) {
    auto args = std::make_shared<AdvanceArgs>();
    CLI::App *app = parent.add_subcommand(
        "advance",
        "carry an element file whose heading names its epoch to a new epoch, with the pull of "
        "the planets; writes the new COMET.DAT to standard output or to -o FILE");
    app->add_option("--epoch", args->epoch,
                    "the new epoch, a date (0h TT): 2027-01-01 or 2027.0101")
        ->required()
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("FILE", args->file,
                    "the element file (default: --elements, else the COMET.DAT the run reads)")
        ->check(not_empty())
        ->type_name("FILE");
    add_elements_option(app, &args->elements);
    app->add_option("-o,--output", args->output,
                    "write the new file here (whole or not at all); default: standard output")
        ->check(not_empty())
        ->type_name("FILE");
    return Command{app, [args, app, &global] { return run_advance(*args, app, global); }};
}

}  // namespace tavrolin::cli

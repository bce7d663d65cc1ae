// tavrolin log: one estimate of the observer's own, as an ICQ line on standard output or added
// to a log file, with the prediction for that moment on standard error. Options, the use case.
#include <cstdio>
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "numbers.h"
#include "observer_log.h"

namespace tavrolin::cli {

namespace {

// Reads one estimate from the options of the log subcommand into an io::IcqRecord and passes it,
// with the comet, the moment and the file names, to app::run_log. add_log binds nearly all options
// as text, because a value may carry a qualifier or a unit letter that a number type would not
// take. After parsing, run_log reads the date, then read_fields takes the fields one by one and
// stops at the first that does not read. An empty text means an option left out, and a has_ flag
// in the record is set only once its value has been accepted.
struct LogArgs {
    std::string desig, date, mag, method = "S", ref, aperture, type, focal, power;
    std::string coma, dc, tail, pa, observer, output, note;
    bool uncertain = false;
    std::string elements = "COMET.DAT";
};

// A qualifier in front of a value ("&3.5", ">0.4", "[11.5"), taken off the text.
char take_qualifier(std::string *text, const char *allowed) {
    // At most one character comes off: "&3.5" returns '&' and leaves "3.5", while a second
    // qualifier would stay in the text for the number reader to judge.
    if (!text->empty() && std::string(allowed).find((*text)[0]) != std::string::npos) {
        const char q = (*text)[0];
        text->erase(0, 1);
        return q;
    }
    // 0 stands for no qualifier, and the text is left as it was.
    return 0;
}

// The estimate's fields from the options into r; false with *why (the option and what is
// wrong with it) on the first that does not read.
bool read_fields(const LogArgs &a, io::IcqRecord *rp, std::string *why) {
    io::IcqRecord &r = *rp;
    std::string &error = *why;
    // Returns false so that a caller can store the message and leave read_fields in one statement.
    const auto refuse = [&](const std::string &message) {
        error = message;
        return false;
    };
    double v = 0;
    long long w = 0;
    // The reader puts its reason in error, which is also the caller's *why; the option's name is
    // then set in front, so the user sees which value was meant.
    const auto real = [&](const char *opt, const std::string &text, double lo, double hi,
                          double *out) {
        if (!io::read_real_from(text, lo, hi, out, &error)) {
            error = std::string(opt) + ": " + error;
            return false;
        }
        return true;
    };
    // The number is read as a long long and narrowed afterwards. The limits passed below end at
    // 9999, so the cast to int loses nothing; a new caller must keep its limits within int.
    const auto whole = [&](const char *opt, const std::string &text, long long lo, long long hi,
                           int *out) {
        if (!io::read_whole(text, lo, hi, &w, &error)) {
            error = std::string(opt) + ": " + error;
            return false;
        }
        *out = static_cast<int>(w);
        return true;
    };
    // The qualifier is taken off a copy, since the options are const. "[11.5" gives the qualifier
    // '[' and the magnitude 11.5. The sets differ by field: '[' is taken only here, '&' only for
    // the coma and the tail.
    if (!a.mag.empty()) {
        std::string m = a.mag;
        r.mag_qualifier = take_qualifier(&m, "[<>");
        if (!real("--mag", m, -9.9, 99.9, &r.mag)) return false;
        r.has_mag = true;
    }
    // The '?' never reaches the use case: a text that is not one character long is refused just
    // below. Only the length is tested here, not whether the letter is one of those the message
    // lists.
    r.method = a.method.size() == 1 ? a.method[0] : '?';
    if (a.method.size() != 1)
        return refuse("--method " + io::quoted(a.method) + ": one letter of " +
                      "SBMIECVR (S in-out, B out-out, M modified-out, I in-focus, "
                      "E extinction, C CCD, V and R filters)");
    r.ref = a.ref;
    // 0 is within the range because it stands for the naked eye, so has_aperture, not the value,
    // tells whether an aperture was given.
    if (!a.aperture.empty()) {
        if (!real("--aperture", a.aperture, 0, 999.9, &r.aperture_cm)) return false;
        r.has_aperture = true;
    }
    if (!a.type.empty()) {
        if (a.type.size() != 1)
            return refuse("--type " + io::quoted(a.type) +
                          ": one letter (L reflector, "
                          "R refractor, B binoculars, E naked eye, T Schmidt-Cassegrain, ...)");
        r.instrument = a.type[0];
    }
    if (!a.focal.empty()) {
        if (!whole("--focal", a.focal, 1, 99, &r.focal_ratio)) return false;
        r.has_focal = true;
    }
    if (!a.power.empty()) {
        if (!whole("--power", a.power, 1, 9999, &r.power)) return false;
        r.has_power = true;
    }
    if (!a.coma.empty()) {
        std::string c = a.coma;
        r.coma_qualifier = take_qualifier(&c, "&<>");
        if (!real("--coma", c, 0, 99.99, &r.coma_arcmin)) return false;
        r.has_coma = true;
    }
    // Kept as text, since a value such as "3/" is not a number; nothing about it is tested here.
    if (!a.dc.empty()) {
        r.dc = a.dc;
        r.has_dc = true;
    }
    if (!a.tail.empty()) {
        std::string t = a.tail;
        r.tail_qualifier = take_qualifier(&t, "&<>");
        // The unit letter must go before the number is read. The test for an empty text is needed
        // because a lone qualifier such as "&" leaves nothing, and back() on an empty string is
        // undefined.
        if (!t.empty() && t.back() == 'm') {
            r.tail_arcmin = true;
            t.pop_back();
        }
        if (!real("--tail", t, 0, 99.99, &r.tail)) return false;
        r.has_tail = true;
        // tail keeps the number as typed and tail_deg the same length in degrees: "30m" gives 30
        // and 0.5, "1.5" gives 1.5 in both. The limit of 99.99 applies to the typed number,
        // whichever its unit.
        r.tail_deg = r.tail_arcmin ? r.tail / 60 : r.tail;
    }
    if (!a.pa.empty()) {
        if (!real("--pa", a.pa, 0, 360, &v)) return false;
        r.has_pa = true;
        r.pa_deg = v;
    }
    if (!a.note.empty()) {
        if (a.note.size() != 1) return refuse("--note: one character (column 26)");
        r.note = a.note[0];
    }
    r.uncertain = a.uncertain;
    r.observer = a.observer;
    return true;
}

// Both the date and the fields must read before app::run_log is called, so a mistake in an option
// ends the command with nothing passed on.
int run_log(const LogArgs &a) {
    const char *sub = "log";
    app::LogRequest q;
    q.desig = a.desig;
    q.elements = a.elements;
    q.output = a.output;
    std::string error;
    // No has_time is asked for, so a date without a time is accepted and means 0h UTC.
    if (!parse_date(a.date, &q.jd_utc, nullptr, &error))
        return usage_error(sub, "--date: " + error);
    if (!read_fields(a, &q.fields, &error)) return usage_error(sub, error);
    const app::LogResult res = app::run_log(q);
    // Notes are printed before the status is looked at, so they appear even when the command then
    // fails.
    for (const std::string &n : res.notes) std::fprintf(stderr, "%s\n", n.c_str());
    // A usage status from the use case ends like an option that does not read, with STATUS_USAGE;
    // every other status but ok becomes STATUS_FAILURE.
    if (res.status == app::Status::usage) return usage_error(sub, res.error);
    if (res.status != app::Status::ok) return failure(sub, res.error);
    return STATUS_OK;
}

}  // namespace

Command add_log(CLI::App &parent, const GlobalOptions & /*global*/) {
    // Shared with the closure returned at the end, because the options write into these fields
    // only when the command line is parsed, after add_log has returned.
    auto args = std::make_shared<LogArgs>();
    CLI::App *app = parent.add_subcommand(
        "log",
        "Write one estimate of your own as an ICQ 80-column line, to standard output or added "
        "to the end of a log file; the prediction for that moment goes to standard error");
    app->footer(
        "Example: tavrolin log 2P --date 2026-12-23T19:40 --mag 9.6 --method S --ref TK "
        "--aperture 20 --type L --focal 5 --power 40 --coma 3.5 --dc 5 --observer XXX01 -o "
        "my.icq\nExit status 0 done, 1 a file could not be read or written, 2 a usage error "
        "(a field that does not fit the layout).");
    app->add_option("DESIG", args->desig,
                    "the comet: a designation or a name of the element file, in any case")
        ->required();
    // Refusing an empty text here is what lets read_fields take an empty field as an option left
    // out. The option is returned so that a call can add required() to it.
    const auto text = [&](const char *name, std::string *to, const char *help, const char *type) {
        return app->add_option(name, *to, help)->check(not_empty())->type_name(type);
    };
    text("--date", &args->date, "the moment, UTC: 2026-12-23T19:40", "DATE[THH:MM]")->required();
    text("--mag", &args->mag, "the total magnitude, one decimal ([ before it: a limit)", "MAG");
    text("--method", &args->method, "the method letter, S B M I E C V R (default S)", "LETTER");
    text("--ref", &args->ref, "the comparison-star source, e.g. TK (Tycho-2), AA (AAVSO)", "XX");
    text("--aperture", &args->aperture, "the aperture, cm (0 for the naked eye)", "CM");
    text("--type", &args->type,
         "the instrument: L reflector, R refractor, B binoculars, E eye, T SCT", "LETTER");
    text("--focal", &args->focal, "the focal ratio, 1-99", "F");
    text("--power", &args->power, "the magnification", "X");
    text("--coma", &args->coma, "the coma diameter, arcminutes (&, < or > before it allowed)",
         "ARCMIN");
    text("--dc", &args->dc, "the degree of condensation, 0-9 (3/ between 3 and 4)", "DC");
    text("--tail", &args->tail, "the tail length, degrees (an m after it: arcminutes)", "DEG");
    text("--pa", &args->pa, "the tail's position angle, degrees", "DEG");
    text("--note", &args->note, "the special note of column 26, one character", "C");
    app->add_flag("--uncertain", args->uncertain, "the magnitude is uncertain (':')");
    text("--observer", &args->observer, "your ICQ observer code, e.g. XXX01", "CODE")->required();
    text("-o,--output", &args->output,
         "the log file to add the line to (made when missing; default: standard output)", "FILE");
    add_elements_option(app, &args->elements);
    return Command{app, [args]() { return run_log(*args); }};
}

}  // namespace tavrolin::cli

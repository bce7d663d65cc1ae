// The comet element file COMET.DAT, read from its text into records.
#include "ELEMFILE.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <strings.h>

#include "CALDATE.h"
#include "CALTOJD.h"
#include "CONSTANTS.h"
#include "IO.h"
#include "TEXTFILE.h"
#include "utf8.h"

namespace tavrolin::io {

namespace {

const size_t kNumberMax = 511;                // longest word that can be a number
const size_t kFileLimit = size_t(256) << 20;  // 256 MiB: far beyond any list of comets

const char *const kFieldNames[10] = {
    "designation", "name", "perihelion date", "e", "q", "i", "node", "peri", "H", "n"};

bool number_of(const std::string &word, double *v) {
    return word.size() <= kNumberMax && PARSEREAL(word.c_str(), v);
}

// A word that is a real that can stand as a date (DATEFITS, IO.h), decoded.
bool date_of_word(const std::string &word, DATEREC *date) {
    double v;
    if (!number_of(word, &v) || !DATEFITS(v)) return false;
    *date = DATEREC{};
    DECODEDATE(v, date);
    return true;
}

// size counts the closing zero: with a size of 10, a word of 12 bytes keeps its first 9. The cut
// goes by bytes and takes no care of UTF-8 characters.
void cut_to(char *field, size_t size, const std::string &word) {
    const size_t kept = word.size() < size ? word.size() : size - 1;
    std::memcpy(field, word.data(), kept);
    field[kept] = '\0';
}

// Why ten values cannot make an orbit, or null when they can (e, q, i, node, peri, H, n).
// With ranges, also those of ELEMFILE.h, note 6.
const char *orbit_fault(const double *v, bool ranges) {
    // This comes first because the plain checks below would let some infinities through, such as
    // an infinite e when ranges is false.
    for (int k = 0; k < 7; ++k)
        if (!std::isfinite(v[k])) return "a value that is not finite";
    // try_record divides by a power of the semi-axis, which is q / (1 - e); a q of 0 would make
    // that a division by zero.
    if (!(v[1] > 0)) return "q must be above 0";
    if (v[0] < 0) return "e must not be negative";
    if (!ranges) return nullptr;
    // The ends themselves are taken: READFACTOR lifts a typed 30 just above 30.
    const auto beyond = [](double x, double limit) { return x > limit * (1 + 1e-12); };
    if (beyond(v[0], kElemEMax)) return "e must not exceed 100";
    if (v[1] < kElemQMin * (1 - 1e-12) || beyond(v[1], kElemQMax))
        return "q must lie between 1e-06 and 100000 AU";
    for (int k = 2; k < 5; ++k)
        if (beyond(std::fabs(v[k]), kElemAngleMax)) return "an angle beyond +-3600 degrees";
    if (beyond(std::fabs(v[5]), kElemHMax)) return "H must lie between -30 and 30";
    // The lower end needs no allowance, since a relative one on 0 is nothing.
    if (v[6] < 0 || beyond(v[6], kElemNMax)) return "n must lie between 0 and 30";
    return nullptr;
}

// How ten words fared as a record.
struct Attempt {
    // bad_word and bad_orbit are kept apart because reading goes on differently: ten well-formed
    // words with an impossible orbit are passed over whole, while a bad word may mean that the
    // words are out of step.
    enum Outcome { accepted, bad_word, bad_orbit, too_short } outcome = accepted;
    size_t badword = 0;   // index (0 to 9) of the failing word for bad_word
    std::string problem;  // the message's middle part, e.g. "field e is not a number"
    CometRecord rec;
    bool longdesig = false, longname = false;
    // With UTF-8 names: the designation (0) or name (1) was not UTF-8, or held controls.
    bool converted[2] = {false, false}, controls[2] = {false, false};
};

// Copies a word into a field as UTF-8 (utf8_name), noting what was done.
void CUTUTF8(char *field, size_t size, const std::string &word, Attempt *a, int which, bool *cut) {
    // One byte is held back for the closing zero; the copy below relies on the returned text being
    // no longer than size - 1.
    const io::Utf8Name n = io::utf8_name(word, size - 1);
    std::memcpy(field, n.text.data(), n.text.size());
    field[n.text.size()] = '\0';
    a->converted[which] = n.converted;
    a->controls[which] = n.controls;
    *cut = n.cut;
}

// Reads one record from up to ten words w[0..n-1]; n < 10 means the text ended.
Attempt try_record(const TextWord *w, size_t n, const ElementRules &rules) {
    Attempt a;
    ORBITELREC &el = a.rec.el;
    if (rules.utf8_names) {
        CUTUTF8(el.DESIG, sizeof el.DESIG, w[0].text, &a, 0, &a.longdesig);
        if (n > 1) CUTUTF8(el.NAME, sizeof el.NAME, w[1].text, &a, 1, &a.longname);
    } else {
        cut_to(el.DESIG, sizeof el.DESIG, w[0].text);
        if (n > 1) cut_to(el.NAME, sizeof el.NAME, w[1].text);
        // A word as long as the field is already cut, as the closing zero takes the last byte;
        // hence >= and not >.
        a.longdesig = w[0].text.size() >= sizeof el.DESIG;
        a.longname = n > 1 && w[1].text.size() >= sizeof el.NAME;
    }
    // Holds the numbers that follow the date: word k goes to v[k - 3], so e (word 3) is v[0] and n
    // (word 9) is v[6]. orbit_fault expects this order.
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    // The words of a short group are checked too, so a bad one among them gives bad_word, and
    // read_records can resume after it instead of stopping.
    for (size_t k = 2; k < n && k < 10; ++k) {
        bool ok;
        if (k == 2) {
            ok = date_of_word(w[k].text, &a.rec.peridate);
            // A word can decode as a date and still name no day of the calendar; it gets a message
            // that quotes it.
            if (ok && !ISCALENDARDATE(&a.rec.peridate)) {
                a.outcome = Attempt::bad_word;
                a.badword = k;
                a.problem = "the perihelion date " + w[k].text + " is not a calendar date";
                return a;
            }
        } else {
            ok = number_of(w[k].text, &v[k - 3]);
        }
        if (!ok) {
            a.outcome = Attempt::bad_word;
            a.badword = k;
            a.problem = std::string("field ") + kFieldNames[k] + " is not a number";
            return a;
        }
    }
    if (n < 10) {
        a.outcome = Attempt::too_short;
        a.problem = "is cut short by the end of the file";
        return a;
    }
    // Checked in the units of the file, degrees and AU, before the angles below are turned into
    // radians.
    if (const char *fault = orbit_fault(v, rules.physical_ranges)) {
        a.outcome = Attempt::bad_orbit;
        a.problem = fault;
        return a;
    }
    el.PERITIME = JDTOT(CALENDARTOJD(&a.rec.peridate));
    el.MEANANOM = 0;
    el.ECCENTR = v[0];
    el.PERIDIST = v[1];
    // Ellipses only: q = 0.5 and e = 0.9 give a semi-axis of 5 AU, and the motion follows from
    // Kepler's third law. At e = 1 the division would be by zero, so for parabolas and hyperbolas
    // both fields are left as they were.
    if (el.ECCENTR < 1) {
        el.SEMIAXIS = el.PERIDIST / (1 - el.ECCENTR);
        el.DAILYMOTION = GAUSSK / (el.SEMIAXIS * std::sqrt(el.SEMIAXIS));
    }
    el.INCL = v[2] * DEGTORAD;
    el.NODE = v[3] * DEGTORAD;
    el.ARGPERI = v[4] * DEGTORAD;
    el.ABSMAG = v[5];
    el.SLOPE = v[6];
    return a;
}

// Takes records from a run of words and appends comets and messages to an ElementFile that belongs
// to the caller and must outlive the reader. record_ runs on across calls, so a record accepted
// beforehand keeps its number.
class Reader {
  public:
    Reader(const char *label, ElementFile *out, const ElementRules &rules)
        : label_(label), out_(out), rules_(rules) {}

    // Each message carries the number of comets accepted so far, which places it among them: with
    // 3 comets loaded, a message about the next one carries 3, its index to be.
    void say(const std::string &text) { out_->messages.push_back({out_->comets.size(), text}); }

    void refuse(const Attempt &a, long line) {
        ++out_->refused;
        say(label_ + ", line " + std::to_string(line) + ", record " + std::to_string(record_) +
            " (" + a.rec.el.DESIG + "): " + a.problem + "; the record is skipped.\n");
    }

    // The messages must come before the push_back, or they would carry the index of the comet
    // after this one. The record is loaded whatever they say, since cut or converted names do not
    // spoil the orbit.
    void accept(Attempt &a, long line) {
        if (a.longdesig)
            say(label_ + ", record " + std::to_string(record_) + " (" + a.rec.el.DESIG +
                "): the designation is longer than 9 characters and is cut to them.\n");
        if (a.longname)
            say(label_ + ", record " + std::to_string(record_) + " (" + a.rec.el.DESIG +
                "): the name is longer than 35 characters and is cut to them.\n");
        static const char *const which[2] = {"designation", "name"};
        for (int k = 0; k < 2; ++k) {
            if (a.converted[k])
                say(label_ + ", record " + std::to_string(record_) + " (" + a.rec.el.DESIG +
                    "): the " + which[k] +
                    " is not UTF-8; its bytes are read as Windows-1252 (Latin-1).\n");
            if (a.controls[k])
                say(label_ + ", record " + std::to_string(record_) + " (" + a.rec.el.DESIG +
                    "): the " + which[k] + " holds control characters, shown as U+FFFD.\n");
        }
        a.rec.line = line;
        a.rec.record = record_;
        out_->comets.push_back(a.rec);
    }

    // The records of the words, with the resynchronisation rule of the header.
    void read_records(const std::vector<TextWord> &w) {
        size_t at = 0;
        while (at < w.size()) {
            ++record_;
            // A group has fewer than ten words only at the end of the text, so try_record may take
            // n < 10 as the end.
            const size_t n = w.size() - at < 10 ? w.size() - at : 10;
            Attempt a = try_record(&w[at], n, rules_);
            const long first = w[at].line;
            switch (a.outcome) {
                case Attempt::accepted:
                    accept(a, first);
                    at += 10;
                    break;
                case Attempt::bad_orbit:
                    refuse(a, first);
                    // All ten words had the right form, so the next record is taken to start right
                    // behind them.
                    at += 10;
                    break;
                case Attempt::too_short:
                    refuse(a, first);
                    return;
                case Attempt::bad_word: {
                    refuse(a, first);
                    // Must return an index beyond at, since the loop would otherwise not end.
                    at = resume_after_refusal(w, at, a.badword);
                    break;
                }
            }
        }
    }

    // Number of the record last tried, refused ones included. parse_element_text sets it to 1 when
    // the first line is itself a record, so the next becomes record 2.
    long record_ = 0;

  private:
    std::string label_;
    ElementFile *out_;
    ElementRules rules_;
};

// The heading's trailing "epoch YYYY.MMDD".
void heading_epoch(const std::vector<std::string> &words, ElementFile *out) {
    // Needs the last two words, with "epoch" in either case; any other heading is left without
    // epoch or complaint.
    if (words.size() < 2 || strcasecmp(words[words.size() - 2].c_str(), "epoch") != 0) return;
    const std::string &word = words.back();
    DATEREC d;
    if (date_of_word(word, &d) && ISCALENDARDATE(&d)) {
        out->has_epoch = true;
        out->epoch = d;
        out->epoch_jd = CALENDARTOJD(&d);
    } else {
        // has_epoch is not set here, so a caller can tell a heading with a bad epoch from one with
        // none by this text.
        out->epoch_problem = "the heading's epoch " + word + " is not a date YYYY.MMDD";
    }
}

}  // namespace

// The first line is judged alone and the rest is read as one run of words, so a record may span
// lines from the second line on but cannot begin on the first and run over. Bad records show up in
// messages and refused, not as a failure.
ElementFile parse_element_text(const std::string &text, const char *file_label,
                               const ElementRules &rules) {
    ElementFile out;
    const std::string label = file_label;
    if (text.find('\0') != std::string::npos) {
        out.not_text = true;
        out.messages.push_back(
            {0, label + " is not a text file (it holds NUL bytes); no comet is read from it.\n"});
        return out;
    }
    const std::vector<TextLine> lines = split_lines(text);
    if (lines.empty()) return out;
    Reader reader(file_label, &out, rules);

    // A first line whose words alone are a complete valid record is no heading.
    std::vector<TextWord> first;
    for (std::string &word : words_of(lines[0].text)) first.push_back({word, 1});
    Attempt a;
    if (first.size() == 10) a = try_record(first.data(), 10, rules);
    // An Attempt starts out as accepted, so the count must be tested again: a heading of nine
    // words never went through try_record and would otherwise pass as a record.
    if (first.size() == 10 && a.outcome == Attempt::accepted) {
        out.heading_is_record = true;
        reader.say(label +
                   ", line 1: the first line is a complete record, not a heading; it "
                   "is read as record 1.\n");
        reader.record_ = 1;
        reader.accept(a, 1);
    } else {
        out.heading = lines[0].text;
        std::vector<std::string> words;
        for (const TextWord &w : first) words.push_back(w.text);
        heading_epoch(words, &out);
    }
    // The first line is left out in both cases, as it has been used as heading or as record 1.
    reader.read_records(split_words(lines, 1));
    return out;
}

// False means that the text could not be read, and *out is then untouched. A file full of refused
// records still gives true, so the caller must look at the messages.
bool read_element_file(const std::string &path, const char *file_label, ElementFile *out,
                       std::string *reason, bool *open_failed, const ElementRules &rules) {
    std::string text;
    if (!read_text_file(path, kFileLimit, &text, reason, open_failed)) return false;
    *out = parse_element_text(text, file_label, rules);
    return true;
}

}  // namespace tavrolin::io

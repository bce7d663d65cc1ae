// The deep-sky catalogue MESSIER.DAT, read from its text into objects.
#include "DSOFILE.h"

#include <cmath>
#include <cstdint>

#include "IO.h"
#include "TEXTFILE.h"

namespace tavrolin::io {

namespace {

const size_t kNumberMax = 511;  // longest word that can be a number

const char *const kFieldNames[6] = {"name",        "R.A. hours",  "R.A. minutes",
                                    "Dec degrees", "Dec minutes", "sixth field"};

// How six words fared as a record.
struct Attempt {
    enum Outcome { accepted, bad_word, too_short } outcome = accepted;
    // Index into kFieldNames, with meaning only when the outcome is bad_word.
    size_t badword = 0;
    std::string problem;
    DeepSkyObject obj;
};

bool real_of(const std::string &word, double *v) {
    return word.size() <= kNumberMax && PARSEREAL(word.c_str(), v);
}

bool int_of(const std::string &word, int16_t *v) {
    return word.size() <= kNumberMax && PARSEINT(word.c_str(), v);
}

// Needs n from 1 to 6 words at w. The words are checked from left to right as far as they go, so a
// bad word in a short last group is reported as bad_word, and too_short is left for groups whose
// words are all good.
Attempt try_object(const TextWord *w, size_t n) {
    Attempt a;
    a.obj.name = w[0].text.substr(0, kDsoNameMax);
    // Fills in the refusal and hands back a copy of the attempt, so "return bad(...)" records the
    // fault and leaves in one step.
    auto bad = [&a](size_t k, const std::string &problem) {
        a.outcome = Attempt::bad_word;
        a.badword = k;
        a.problem = "the " + std::string(kFieldNames[k]) + " " + problem;
        return a;
    };
    int16_t h = 0, deg = 0, dm = 0;
    double m = 0, extra = 0;
    if (n > 1) {
        if (!int_of(w[1].text, &h)) return bad(1, "is not a number");
        if (h < 0 || h > 23) return bad(1, w[1].text + " is not 0 to 23");
    }
    if (n > 2) {
        if (!real_of(w[2].text, &m)) return bad(2, "is not a number");
        if (!std::isfinite(m)) return bad(2, "is not a finite number");
        if (!(m >= 0 && m < 60)) return bad(2, w[2].text + " is not 0 or more and below 60");
    }
    if (n > 3) {
        if (!int_of(w[3].text, &deg)) return bad(3, "is not a number");
        if (deg < -90 || deg > 90) return bad(3, w[3].text + " is not -90 to 90");
    }
    if (n > 4) {
        if (!int_of(w[4].text, &dm)) return bad(4, "is not a number");
        if (dm < -59 || dm > 59) return bad(4, w[4].text + " is not -59 to 59");
    }
    if (n > 5) {
        if (!real_of(w[5].text, &extra)) return bad(5, "is not a number");
        if (!std::isfinite(extra)) return bad(5, "is not a finite number");
    }
    if (n < 6) {
        a.outcome = Attempt::too_short;
        a.problem = "cut short by the end of the file";
        return a;
    }
    // The sign is taken from the text because "-0" parses to plain 0. For "-0 30" minutes becomes
    // -30 and decdeg -0.5, where the number alone would give +0.5.
    const bool south = w[3].text[0] == '-';
    // Behind a minus on the degrees the minutes' own sign is ignored: "-5 30" and "-5 -30" both
    // give -5.5. Without it the sign counts, so "0 -30" gives -0.5.
    const double minutes = south ? -std::fabs(static_cast<double>(dm)) : dm;
    const double decdeg = deg + minutes / 60;
    // Each word can be in range while the sum is not: 90 and 30 make 90.5. The minutes are named
    // as the bad word.
    if (std::fabs(decdeg) > 90)
        return bad(4, w[4].text + " puts the declination beyond 90 degrees");
    a.obj.ra = (h + m / 60) * HOURSTORAD;
    a.obj.dec = decdeg * DEGTORAD;
    return a;
}

}  // namespace

// Line breaks do not separate records: the text becomes one run of words, taken six at a time.
// Refused records leave a message and reading goes on; a short last group or a full list ends it.
DeepSkyFile parse_deepsky_text(const std::string &text, const char *file_label, size_t capacity) {
    DeepSkyFile out;
    const std::string label = file_label;
    if (text.find('\0') != std::string::npos) {
        out.not_text = true;
        out.messages.push_back(label +
                               " is not a text file (it holds NUL bytes); no object is read "
                               "from it.\n");
        return out;
    }
    const std::vector<TextWord> w = split_words(split_lines(text), 0);
    long record = 0;
    size_t at = 0;
    while (at < w.size()) {
        // Refused and repeated records are counted too, so this number tells the place in the
        // reading and not the index in out.objects.
        ++record;
        // The last group may be shorter: 14 words are tried as 6, 6 and 2.
        const size_t n = w.size() - at < 6 ? w.size() - at : 6;
        Attempt a = try_object(&w[at], n);
        const long first = w[at].line;
        const std::string where = label + ", line " + std::to_string(first) + ", record " +
                                  std::to_string(record) + " (" + a.obj.name + "): ";
        if (a.outcome == Attempt::too_short) {
            out.messages.push_back(where + a.problem + "; the object is not loaded.\n");
            break;
        }
        if (a.outcome == Attempt::bad_word) {
            out.messages.push_back(where + a.problem + "; the object is not loaded.\n");
            // The new position must lie beyond the old one, or the same words would be tried for
            // ever.
            at = resume_after_refusal(w, at, a.badword);
            continue;
        }
        // Moved on before the checks below, which may continue; the name's word is therefore at -
        // 6 from here on.
        at += 6;
        const DeepSkyObject *same = nullptr;
        // Names are compared after the cut to kDsoNameMax, so two long names that differ only past
        // it count as a repeat. The first one loaded stays.
        for (const DeepSkyObject &o : out.objects)
            if (o.name == a.obj.name) same = &o;
        if (same != nullptr) {
            out.messages.push_back(where + "the name is that of record " +
                                   std::to_string(same->record) + "; the repeat is not loaded.\n");
            continue;
        }
        // Tested after the repeat check, so a repeat met when the list is full draws its own
        // message, and the limit is reported once a further new object turns up. Exactly capacity
        // objects give no message.
        if (out.objects.size() >= capacity) {
            out.messages.push_back(label + " holds more than " + std::to_string(capacity) +
                                   " objects; only the first " + std::to_string(capacity) +
                                   " are used.\n");
            break;
        }
        if (w[at - 6].text.size() > kDsoNameMax)
            out.messages.push_back(label + ", record " + std::to_string(record) + " (" +
                                   a.obj.name + "): the name is longer than " +
                                   std::to_string(kDsoNameMax) +
                                   " characters and is cut to them.\n");
        a.obj.line = first;
        a.obj.record = record;
        out.objects.push_back(a.obj);
    }
    return out;
}

}  // namespace tavrolin::io

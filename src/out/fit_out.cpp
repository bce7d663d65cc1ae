// The writers of a magnitude fit's report.
#include "fit_out.h"

#include <nlohmann/json.hpp>

#include "FORMAT.h"

namespace tavrolin::out {

namespace {

// Puts a comma and a blank between the characters, so "ABC" becomes "A, B, C"; an empty string
// stays empty. It walks bytes, so each method must be a single ASCII character.
std::string methods_words(const std::string &m) {
    std::string s;
    for (char c : m) {
        if (!s.empty()) s += ", ";
        s.push_back(c);
    }
    return s;
}

}  // namespace

void write_fit_text(std::ostream &os, const FitReport &r) {
    os << "Magnitude fit of " << r.desig << ' ' << r.name << " (" << r.observations << ", "
       << r.elements << ")\n";
    // The blank after \x94 ends the hex escape; a hex digit placed directly there would be read as
    // part of it.
    os << "m = H + 5 log \xCE\x94 + 2.5 n log r; Huber loss, threshold 0.5 mag; methods "
       << methods_words(r.methods) << "\n";
    os << "Element file: H = " << fixed(r.file_h, 1) << ", n = " << fixed(r.file_n, 1)
       << "; perihelion " << iso_date(r.perihelion_jd) << "\n";
    for (const FitRow &f : r.rows) {
        os << "\n";
        // The part is named only when there are several rows to tell apart.
        if (r.rows.size() > 1) os << f.part << ":\n";
        if (!f.ok) {
            os << "  not fitted: " << f.why << "\n";
            continue;
        }
        os << "  H = " << fixed(f.h, 2) << " \xC2\xB1 " << fixed(f.h_se, 2);
        // A held n was not estimated, so it is marked as such instead of getting a standard error.
        if (f.n_fixed) {
            os << "   n = " << fixed(f.n, 2) << " (held)\n";
        } else {
            os << "   n = " << fixed(f.n, 2) << " \xC2\xB1 " << fixed(f.n_se, 2) << "\n";
        }
        os << "  " << f.used << " estimate" << (f.used == 1 ? "" : "s") << " from "
           << iso_date(f.first_jd) << " to " << iso_date(f.last_jd) << ", r " << fixed(f.min_r, 3)
           << " to " << fixed(f.max_r, 3) << " AU; median |residual| "
           << fixed(f.median_abs_residual, 2) << " mag\n";
    }
}

void write_fit_csv(std::ostream &os, const FitReport &r) {
    // These 16 names must stay in the order of the csv_line fields below, since nothing else ties
    // a value to its column.
    os << "desig,part,used,first_utc,last_utc,min_r_au,max_r_au,h,h_se,n,n_se,n_fixed,"
          "median_abs_residual,file_h,file_n,refused\n";
    for (const FitRow &f : r.rows) {
        // Leaves the field empty for a refused row, so its unfitted numbers never pass for
        // results. n_se has three cases: empty when refused, "0.000" when n is held, the fitted
        // error otherwise.
        const auto v = [&](double x, int d) { return f.ok ? fixed(x, d) : std::string(); };
        os << csv_line({r.desig, f.part, std::to_string(f.used),
                        f.ok ? iso_utc_minute(f.first_jd) : "",
                        f.ok ? iso_utc_minute(f.last_jd) : "", v(f.min_r, 4), v(f.max_r, 4),
                        v(f.h, 3), v(f.h_se, 3), v(f.n, 3),
                        f.ok && !f.n_fixed ? fixed(f.n_se, 3) : (f.ok ? "0.000" : ""),
                        f.n_fixed ? "true" : "false", v(f.median_abs_residual, 3),
                        fixed(r.file_h, 2), fixed(r.file_n, 2), f.ok ? "" : f.why})
           << "\n";
    }
}

void write_fit_json(std::ostream &os, const FitReport &r) {
    // ordered_json keeps insertion order, so the assignments below fix the key order, which
    // matches the CSV header.
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const FitRow &f : r.rows) {
        nlohmann::ordered_json o;
        // A default-constructed JSON value is null, the counterpart of the CSV's empty field.
        const auto v = [&](double x, int d) {
            return f.ok ? nlohmann::ordered_json(rounded(x, d)) : nlohmann::ordered_json();
        };
        o["desig"] = r.desig;
        o["part"] = f.part;
        o["used"] = f.used;
        o["first_utc"] = f.ok ? nlohmann::ordered_json(iso_utc_minute(f.first_jd)) : nullptr;
        o["last_utc"] = f.ok ? nlohmann::ordered_json(iso_utc_minute(f.last_jd)) : nullptr;
        o["min_r_au"] = v(f.min_r, 4);
        o["max_r_au"] = v(f.max_r, 4);
        o["h"] = v(f.h, 3);
        o["h_se"] = v(f.h_se, 3);
        o["n"] = v(f.n, 3);
        // v tests f.ok first, so the 0.0 of a held n appears only in fitted rows.
        o["n_se"] = v(f.n_fixed ? 0.0 : f.n_se, 3);
        o["n_fixed"] = f.n_fixed;
        o["median_abs_residual"] = v(f.median_abs_residual, 3);
        o["file_h"] = rounded(r.file_h, 2);
        o["file_n"] = rounded(r.file_n, 2);
        // Null marks a fitted row; otherwise this holds the reason for the refusal.
        o["refused"] = f.ok ? nlohmann::ordered_json() : nlohmann::ordered_json(f.why);
        a.push_back(o);
    }
    // With no rows this writes an empty array, still valid JSON.
    os << a.dump(2) << "\n";
}

}  // namespace tavrolin::out

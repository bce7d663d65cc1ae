// Comet designations between COMET.DAT and ICQ columns 1-11.
#include "icq_desig.h"

#include <cctype>
#include <set>

namespace tavrolin::io {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
char to_upper(char c) {
    return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
char to_lower(char c) {
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// A provisional designation as COMET.DAT keeps it after the orbit type: two digits first
// (a year, whole or without its century), then upper-case letters and digits with at least
// one letter.
bool provisional_part(const std::string &s) {
    if (s.size() < 3 || !is_digit(s[0]) || !is_digit(s[1])) return false;
    bool letter = false;
    for (char c : s) {
        if (is_upper(c)) {
            letter = true;
        } else if (!is_digit(c)) {
            return false;
        }
    }
    return letter;
}

bool fragment_part(const std::string &s) {
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
        if (!is_upper(c)) return false;
    return true;
}

}  // namespace

bool icq_designation(const std::string &desig, std::string *cols) {
    std::string body = desig, frag;
    const size_t dash = desig.find('-');
    if (dash != std::string::npos) {
        body = desig.substr(0, dash);
        frag = desig.substr(dash + 1);
        if (!fragment_part(frag)) return false;
    }
    std::string out(11, ' ');
    size_t digits = 0;
    while (digits < body.size() && is_digit(body[digits])) ++digits;
    if (digits > 0) {
        // A numbered comet: the number, then its type letter and nothing more.
        if (digits > 3 || body[0] == '0' || body.size() != digits + 1) return false;
        const char type = body[digits];
        if (type != 'P' && type != 'D' && type != 'I') return false;
        out.replace(3 - digits, digits, body, 0, digits);
        if (type != 'P') out[3] = type;
    } else {
        if (body.empty()) return false;
        const char type = body[0];
        if (std::string("CPDXAI").find(type) == std::string::npos) return false;
        const std::string prov = body.substr(1);
        if (!provisional_part(prov) || prov.size() > 8) return false;
        if (!frag.empty() && prov.size() > 6) return false;
        if (type != 'C') out[2] = type;
        out.replace(3, prov.size(), prov);
    }
    for (size_t k = 0; k < frag.size(); ++k) out[11 - frag.size() + k] = to_lower(frag[k]);
    *cols = out;
    return true;
}

bool designation_from_icq(const std::string &line, std::string *desig) {
    std::string c = line.substr(0, 11);
    c.resize(11, ' ');
    // The fragment: one or two letters ending at column 11, after a blank (or after the
    // provisional part's sixth character, or after a number's blank columns).
    std::string frag;
    size_t end = 11;
    if (is_lower(c[10])) {
        end = is_lower(c[9]) ? 9 : 10;
        frag = c.substr(end, 11 - end);
    }
    std::string out;
    if (c[0] == ' ' && c[1] == ' ' && c[2] != ' ' && !is_digit(c[2]) && c[3] != ' ') {
        // Orbit type in column 3.
        if (std::string("CPDXAI").find(c[2]) == std::string::npos) return false;
        out.push_back(c[2]);
    } else if (c[0] == ' ' && c[1] == ' ' && c[2] == ' ') {
        out.push_back('C');
    } else {
        // A periodic number, right-justified in 1-3.
        size_t first = 0;
        while (first < 3 && c[first] == ' ') ++first;
        if (first == 3) return false;
        for (size_t k = first; k < 3; ++k)
            if (!is_digit(c[k])) return false;
        if (c[first] == '0') return false;
        out = c.substr(first, 3 - first);
        char type = 'P';
        if (c[3] == 'I' || c[3] == 'D') {
            type = c[3];
        } else if (c[3] != ' ') {
            return false;
        }
        out.push_back(type);
        for (size_t k = 4; k < end; ++k) {
            if (c[k] == ' ') continue;
            // An upper-case fragment alone at the right end.
            const std::string rest = c.substr(k, 11 - k);
            if (!frag.empty() || k < 9 || !fragment_part(rest)) return false;
            frag = rest;
            break;
        }
        if (!frag.empty()) {
            out += '-';
            for (char f : frag) out.push_back(to_upper(f));
        }
        *desig = out;
        return true;
    }
    // The provisional part from column 4 to the first blank.
    size_t k = 3;
    while (k < end && c[k] != ' ') ++k;
    std::string prov = c.substr(3, k - 3);
    for (size_t j = k; j < end; ++j) {
        if (c[j] == ' ') continue;
        // Something after a blank: an upper-case fragment at the right end, or nothing valid.
        if (!frag.empty()) return false;
        const std::string rest = c.substr(j, 11 - j);
        if (!fragment_part(rest)) return false;
        frag = rest;
        break;
    }
    if (!provisional_part(prov)) return false;
    out += prov;
    if (!frag.empty()) {
        out += '-';
        for (char f : frag) out.push_back(to_upper(f));
    }
    *desig = out;
    return true;
}

DesigTable::DesigTable(const std::vector<std::string> &designations) {
    std::set<std::string> own, shared;
    std::map<std::string, std::string> second;
    for (const std::string &d : designations) {
        std::string cols, spelled;
        if (!icq_designation(d, &cols) || !designation_from_icq(cols, &spelled)) continue;
        if (table_.count(spelled) == 0) table_[spelled] = d;
        own.insert(spelled);
        // The archives' form of a two-letter provisional designation: "P2019LD2" -> "P2019L2".
        const size_t dash = spelled.find('-');
        const std::string body = spelled.substr(0, dash);
        const std::string tail = dash == std::string::npos ? "" : spelled.substr(dash);
        if (body.size() >= 8 && !is_digit(body[0]) && is_digit(body[1]) && is_digit(body[4]) &&
            is_upper(body[5]) && is_upper(body[6])) {
            const std::string alias = body.substr(0, 6) + body.substr(7) + tail;
            if (second.count(alias) != 0 && second[alias] != d) shared.insert(alias);
            second[alias] = d;
        }
    }
    for (const auto &[alias, d] : second)
        if (own.count(alias) == 0 && shared.count(alias) == 0) table_[alias] = d;
}

std::string DesigTable::find(const std::string &spelled) const {
    const auto it = table_.find(spelled);
    return it == table_.end() ? std::string() : it->second;
}

}  // namespace tavrolin::io

#include "SKYDATA.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tavrolin {

bool read_file(const std::string &path, std::string *bytes, std::string *error) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    bytes->clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        *error = path + ": read error";
        return false;
    }
    return true;
}

namespace {
const char MAGIC[8] = {'T', 'V', 'S', 'T', 'A', 'R', 'S', '1'};
const double FULL = 16777216.0;  // 2^24

uint32_t u24(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
}  // namespace

bool decode_stars(const std::string &bytes, std::vector<Star> *stars, std::string *error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), MAGIC, 8) != 0) {
        *error = "not a star file (no TVSTARS1 heading)";
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const uint64_t n =
        uint32_t(p[8]) | uint32_t(p[9]) << 8 | uint32_t(p[10]) << 16 | uint32_t(p[11]) << 24;
    if (n * 8 != bytes.size() - 12) {
        *error = "the heading counts " + std::to_string(n) + " stars but the file holds " +
                 std::to_string((bytes.size() - 12) / 8.0);
        return false;
    }
    stars->clear();
    stars->reserve(n);
    uint32_t last_dec = 0;
    for (uint64_t k = 0; k < n; ++k) {
        const unsigned char *r = p + 12 + 8 * k;
        const uint32_t ra = u24(r), dec = u24(r + 3);
        if (dec < last_dec) {
            *error = "star " + std::to_string(k + 1) + " is out of declination order";
            return false;
        }
        last_dec = dec;
        const auto mag = static_cast<int16_t>(uint16_t(r[6]) | uint16_t(r[7]) << 8);
        stars->push_back({static_cast<float>(ra * (360.0 / FULL)),
                          static_cast<float>(dec * (180.0 / FULL) - 90.0),
                          static_cast<float>(mag / 100.0)});
    }
    return true;
}

bool load_stars(const std::string &path, std::vector<Star> *stars, std::string *error) {
    std::string bytes;
    if (!read_file(path, &bytes, error)) return false;
    if (!decode_stars(bytes, stars, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

void stars_in_dec_band(const std::vector<Star> &stars, double dec_lo, double dec_hi, size_t *first,
                       size_t *last) {
    auto lo = std::lower_bound(stars.begin(), stars.end(), dec_lo,
                               [](const Star &s, double d) { return s.dec_deg < d; });
    auto hi = std::upper_bound(stars.begin(), stars.end(), dec_hi,
                               [](double d, const Star &s) { return d < s.dec_deg; });
    *first = static_cast<size_t>(lo - stars.begin());
    *last = std::max(*first, static_cast<size_t>(hi - stars.begin()));
}

namespace {
bool angle_pair(std::istringstream &in, double *ra, double *dec) {
    if (!(in >> *ra >> *dec)) return false;
    return std::isfinite(*ra) && std::isfinite(*dec) && *ra >= 0 && *ra <= 360 && *dec >= -90 &&
           *dec <= 90;
}
}  // namespace

bool parse_constellations(const std::string &text, Constellations *out, std::string *error) {
    std::istringstream lines(text);
    std::string line;
    int no = 0;
    out->lines.clear();
    out->names.clear();
    while (std::getline(lines, line)) {
        ++no;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string kind, abbr;
        in >> kind >> abbr;
        if (kind == "N") {
            ConstellationName n;
            n.abbr = abbr;
            if (!angle_pair(in, &n.ra_deg, &n.dec_deg) || !(in >> n.name)) {
                *error = "line " + std::to_string(no) + ": a name record needs ra dec name";
                return false;
            }
            std::replace(n.name.begin(), n.name.end(), '_', ' ');
            out->names.push_back(n);
        } else if (kind == "L") {
            FigureLine f;
            f.abbr = abbr;
            std::vector<double> v;
            double x;
            while (in >> x) v.push_back(x);
            bool ok = in.eof() && v.size() >= 4 && v.size() % 2 == 0;
            for (size_t k = 0; ok && k < v.size(); k += 2) {
                ok = std::isfinite(v[k]) && std::isfinite(v[k + 1]) && v[k] >= 0 && v[k] <= 360 &&
                     v[k + 1] >= -90 && v[k + 1] <= 90;
                f.ra.push_back(v[k]);
                f.dec.push_back(v[k + 1]);
            }
            if (!ok) {
                *error = "line " + std::to_string(no) +
                         ": a figure needs two points or more, "
                         "R.A. 0-360 and Dec -90..90";
                return false;
            }
            out->lines.push_back(std::move(f));
        } else {
            *error = "line " + std::to_string(no) + ": record kind '" + kind + "' is not N or L";
            return false;
        }
    }
    return true;
}

bool parse_deepsky(const std::string &text, std::vector<DeepSky> *out, std::string *error) {
    std::istringstream lines(text);
    std::string line;
    int no = 0;
    out->clear();
    while (std::getline(lines, line)) {
        ++no;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string type;
        DeepSky d;
        if (!(in >> type >> d.ra_deg >> d.dec_deg >> d.mag >> d.major_arcmin >> d.minor_arcmin >>
              d.pa_deg) ||
            type.size() != 1 || !(d.ra_deg >= 0 && d.ra_deg <= 360) ||
            !(d.dec_deg >= -90 && d.dec_deg <= 90) || !std::isfinite(d.mag) ||
            !std::isfinite(d.major_arcmin) || !std::isfinite(d.minor_arcmin)) {
            *error =
                "line " + std::to_string(no) + ": expected type ra dec mag major minor pa name";
            return false;
        }
        std::getline(in >> std::ws, d.name);
        if (d.name.empty()) {
            *error = "line " + std::to_string(no) + ": the object has no name";
            return false;
        }
        switch (type[0]) {
            case 'G':
                d.type = DsoType::galaxy;
                break;
            case 'O':
                d.type = DsoType::open_cluster;
                break;
            case 'C':
                d.type = DsoType::globular;
                break;
            case 'P':
                d.type = DsoType::planetary;
                break;
            case 'N':
                d.type = DsoType::nebula;
                break;
            case 'R':
                d.type = DsoType::remnant;
                break;
            case 'X':
                d.type = DsoType::other;
                break;
            default:
                *error = "line " + std::to_string(no) + ": type '" + type + "' is none of GOCPNRX";
                return false;
        }
        out->push_back(std::move(d));
    }
    return true;
}

std::string dso_label(const DeepSky &obj) {
    if (obj.name.size() > 2 && obj.name[0] == 'M' && obj.name[1] == ' ')
        return "M" + obj.name.substr(2);
    return obj.name;
}

bool load_sky_data(const std::string &stars_path, const std::string &constellations_path,
                   const std::string &deepsky_path, SkyData *out, std::string *error) {
    if (!load_stars(stars_path, &out->stars, error)) return false;
    std::string text;
    if (!read_file(constellations_path, &text, error)) return false;
    if (!parse_constellations(text, &out->constellations, error)) {
        *error = constellations_path + ": " + *error;
        return false;
    }
    if (!read_file(deepsky_path, &text, error)) return false;
    if (!parse_deepsky(text, &out->deepsky, error)) {
        *error = deepsky_path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace tavrolin

// Fuzz target: the ICQ observation reader on any bytes, with a designation table, then each
// record's designation mapped back to its columns.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzcommon.h"
#include "icq.h"
#include "icq_desig.h"
#include "icq_write.h"

// Parses the input straight from memory and checks the result in widening steps: the file's
// message counts, each record's ranges and line order, then two round trips, one for the
// designation and one for the whole record. The second trip feeds the writer's line back to the
// same parser with the same table, so both readings resolve designations alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    static const tavrolin::io::DesigTable table(
        {"2P", "12P", "73P-B", "73P-BU", "C1995O1", "P2019LD2", "C2020F3", "2I", "P1998VS24"});
    const tavrolin::io::IcqFile f = tavrolin::io::parse_icq_text(bytes, "fuzz.icq", &table);
    if (f.not_text) {
        fuzz::CHECK(std::memchr(bytes.data(), '\0', bytes.size()) != nullptr);
        fuzz::CHECK(f.records.empty() && f.messages.size() == 1);
        return 0;
    }
    fuzz::CHECK(f.messages.size() == f.refused);
    long last = 0;
    for (const tavrolin::io::IcqRecord &r : f.records) {
        // Starting from 0, this demands line numbers of at least 1 that strictly rise, so no two
        // records may claim one line.
        fuzz::CHECK(r.line > last);
        last = r.line;
        fuzz::CHECK(r.cols.size() == 11);
        fuzz::CHECK(std::isfinite(r.jd_utc) && r.year >= 1583 && r.year <= 9999);
        // The bound is below 32, not up to 31, so a fractional day such as 31.75 passes.
        fuzz::CHECK(r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day < 32);
        fuzz::CHECK(!r.has_mag || (r.mag >= -9.9 && r.mag <= 99.9));
        fuzz::CHECK(!r.has_pa || (r.pa_deg >= 0 && r.pa_deg <= 360));
        fuzz::CHECK(!r.has_dc || (r.dc_value >= 0 && r.dc_value <= 9.5));
        fuzz::CHECK(r.comet.empty() || table.find(r.spelled) == r.comet);
        // The designation's own columns read back to it.
        std::string cols, back;
        // A designation with no column form is passed over, not failed.
        if (tavrolin::io::icq_designation(r.spelled, &cols)) {
            fuzz::CHECK(tavrolin::io::designation_from_icq(cols, &back) && back == r.spelled);
        }
        // A record the writer takes reads back to the same fields.
        std::string line, why;
        if (!r.comet.empty() && tavrolin::io::format_icq_line(r, &line, &why)) {
            const tavrolin::io::IcqFile again =
                tavrolin::io::parse_icq_text(line, "again.icq", &table);
            // Must precede records[0], which is undefined on an empty vector.
            fuzz::CHECK(again.records.size() == 1);
            const tavrolin::io::IcqRecord &b = again.records[0];
            fuzz::CHECK(b.comet == r.comet && b.has_mag == r.has_mag && b.method == r.method);
            // Absorbs rounding only: 8.4 read back as 8.5 fails.
            fuzz::CHECK(!r.has_mag || std::fabs(b.mag - r.mag) < 1e-9);
            fuzz::CHECK(b.observer == r.observer && b.dc == r.dc && b.has_tail == r.has_tail);
        }
    }
    return 0;
}

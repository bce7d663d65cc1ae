// A site's horizon and time zone (see site_extras.h).
#include "site_extras.h"

#include <utility>
#include <vector>

#include "horizon_file.h"

namespace tavrolin::app {

Status read_site_horizon(const std::string &path, sky::HorizonMask *mask, std::string *error) {
    *mask = sky::HorizonMask{};
    // The mask is reset before this test, so an empty path is a success that leaves no mask from
    // an earlier call.
    if (path.empty()) return Status::ok;
    std::vector<io::HorizonPoint> points;
    if (!io::read_horizon_file(path, &points, error)) return Status::failure;
    *mask = sky::make_horizon(std::move(points));
    return Status::ok;
}

Status read_site_zone(const std::string &name, io::TimeZone *zone, std::string *error) {
    *zone = io::TimeZone{};
    if (name.empty()) return Status::ok;
    std::string why;
    if (!io::read_zone(name, zone, &why)) {
        *error = "--tz: " + why;
        // Any failure of read_zone counts as a usage error, while a horizon file that cannot be
        // read gives failure.
        return Status::usage;
    }
    return Status::ok;
}

}  // namespace tavrolin::app

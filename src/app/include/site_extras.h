// What a site may carry besides its place: its horizon (a file of azimuths and altitudes) and
// its time zone (a name of the system's tz database), read with one wording for every command.
#pragma once

#include <string>

#include "element_source.h"
#include "horizon_mask.h"
#include "tzif.h"

namespace tavrolin::app {

// The horizon of a file (io::read_horizon_file, then sky::make_horizon).
//   path   the file; "" gives the flat horizon (an empty mask) and ok
//   mask   filled when ok
//   error  when failure: one line with the file and the line, e.g. "hor.txt, line 2: not two
//          numbers (azimuth and altitude in degrees)"
// Returns ok or failure (a file that cannot be used is a failure, status 1).
Status read_site_horizon(const std::string &path, sky::HorizonMask *mask, std::string *error);

// The zone of a name (io::read_zone).
//   name   an IANA name; "" gives the empty zone (the machine's) and ok
//   zone   filled when ok
//   error  when usage: "--tz: unknown time zone Europe/Atlantis (no such zone in
//          /usr/share/zoneinfo)"
// Returns ok or usage (a zone that does not exist is a usage error, status 2).
Status read_site_zone(const std::string &name, io::TimeZone *zone, std::string *error);

}  // namespace tavrolin::app

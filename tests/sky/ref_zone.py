#!/usr/bin/python3
"""Reference UTC offsets from Python's zoneinfo, for the time zone tests.

Reads lines "ZONE unix_seconds" and prints for each "offset_seconds is_dst abbreviation", as
zoneinfo (the system's tz database read by Python's own code) gives them.
"""
import datetime
import sys
import zoneinfo

for line in sys.stdin:
    w = line.split()
    if not w:
        continue
    z = zoneinfo.ZoneInfo(w[0])
    t = datetime.datetime.fromtimestamp(int(w[1]), tz=datetime.timezone.utc).astimezone(z)
    print(int(t.utcoffset().total_seconds()), 1 if t.dst() else 0, t.tzname())

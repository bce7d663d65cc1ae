#!/usr/bin/env python3
"""Makes data/CONSTELL.DAT, the finder charts' constellation lines and names.

The source is d3-celestial by Olaf Frohn (BSD-3-Clause), npm package version 0.7.35: its
data/constellations.lines.json (the stick figures as GeoJSON polylines, R.A. as a longitude
in degrees from -180 to 180, declination as the latitude, J2000.0) and
data/constellations.json (each constellation's IAU abbreviation, Latin name and a point for
its label).  Fetch it with npm's own client and give the folder of the unpacked package:

    npm pack d3-celestial@0.7.35 && tar xzf d3-celestial-0.7.35.tgz
    python3 tools/make_constell.py package/data > data/CONSTELL.DAT

Layout, one record a line, fields separated by one blank, angles in degrees with four decimals,
R.A. from 0 to 360:
  N abbr ra dec Latin_name    the label point (blanks in the name written as '_')
  L abbr ra dec ra dec ...    one polyline of the figure, two points or more
Lines starting with '#' are comments.  Constellations are in alphabetical order of their
abbreviations; their polylines keep the source's order.
"""

import json
import os
import sys


def ra360(lon):
    return lon % 360.0


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_constell.py D3_CELESTIAL_DATA_FOLDER")
    folder = sys.argv[1]
    with open(os.path.join(folder, "constellations.lines.json"), encoding="utf-8") as f:
        lines = json.load(f)
    with open(os.path.join(folder, "constellations.json"), encoding="utf-8") as f:
        names = json.load(f)
    figures = {}
    for feat in lines["features"]:
        geom = feat["geometry"]
        polys = geom["coordinates"] if geom["type"] == "MultiLineString" else [geom["coordinates"]]
        figures.setdefault(feat["id"], []).extend(polys)
    labels = {}
    for feat in names["features"]:
        lon, lat = feat["geometry"]["coordinates"]
        labels[feat["id"]] = (ra360(lon), lat, feat["properties"]["name"].replace(" ", "_"))
    out = ["# Constellation figures and names from d3-celestial 0.7.35 (BSD-3-Clause, Olaf Frohn);",
           "# made by tools/make_constell.py. N abbr ra dec name / L abbr ra dec ra dec ..., degrees J2000"]
    for abbr in sorted(set(figures) | set(labels)):
        if abbr in labels:
            ra, dec, name = labels[abbr]
            out.append("N %s %.4f %.4f %s" % (abbr, ra, dec, name))
        for poly in figures.get(abbr, []):
            if len(poly) < 2:
                continue
            out.append("L %s %s" % (abbr, " ".join("%.4f %.4f" % (ra360(p[0]), p[1]) for p in poly)))
    # The end mark counts the records, so that a file cut at a line end is refused.
    out.append("END %d" % sum(1 for line in out if not line.startswith("#")))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

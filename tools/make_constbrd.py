#!/usr/bin/env python3
"""Makes data/CONSTBRD.DAT, the constellation boundaries as lines for the finder charts, from
data/CONSTBND.DAT (N. G. Roman's table of the IAU boundaries, PASP 99, 695, 1987, at their
exact values: whole seconds of R.A. and minutes of Dec., equator and equinox B1875.0).

The boundaries of 1930 run along meridians and parallels of B1875.0. All the R.A. and Dec.
values of the table cut the sky into a grid of cells; each cell's constellation is the
table's (the first strip that holds the cell's middle, as the lookup takes it); the cell
edges between two constellations are the boundaries. Edges between the same two
constellations are joined into lines, points are laid at most 0.5 degrees apart along them
(a parallel of B1875.0 is no great circle, and no straight line on the page), and each point
is precessed to J2000.0 with the IAU 1976 precession (ERFA's eraPmat76 from the epoch
B1875.0, through liberfa.so: the matrix the program's constellation lookup uses).

    python3 tools/make_constbrd.py [data/CONSTBND.DAT] > data/CONSTBRD.DAT

Layout: '#' comment lines; "B abbr1 abbr2 ra dec ra dec ..." one line a boundary between
two constellations (abbr1 before abbr2 in ASCII order; degrees J2000.0, four decimals,
R.A. 0-360); the last line "END n", n the number of boundary lines.
"""

import ctypes
import ctypes.util
import math
import os
import sys

STEP_DEG = 0.5


def precession():
    """The matrix from the mean equator and equinox of B1875.0 to J2000.0."""
    erfa = ctypes.CDLL(ctypes.util.find_library("erfa") or "liberfa.so.1")
    jd1, jd2 = ctypes.c_double(), ctypes.c_double()
    erfa.eraEpb2jd(ctypes.c_double(1875.0), ctypes.byref(jd1), ctypes.byref(jd2))
    r = (ctypes.c_double * 9)()
    erfa.eraPmat76(jd1, jd2, r)
    m = [[r[3 * i + k] for k in range(3)] for i in range(3)]  # J2000 -> B1875
    return [[m[k][i] for k in range(3)] for i in range(3)]   # its transpose


def read_table(path):
    strips = []
    with open(path) as f:
        for line in f:
            w = line.split()
            if len(w) == 4:
                strips.append((int(w[0]), int(w[1]), int(w[2]), w[3]))
    return strips


def lookup(strips, ra_s, dec_m):
    for lo, hi, dec_lo, abbr in strips:
        if lo <= ra_s < hi and dec_m >= dec_lo:
            return abbr
    raise ValueError("no strip holds %s %s" % (ra_s, dec_m))


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "CONSTBND.DAT")
    strips = read_table(src)
    ras = sorted({0, 86400} | {s[0] for s in strips} | {s[1] for s in strips})
    decs = sorted({-5400, 5400} | {s[2] for s in strips if -5400 < s[2] < 5400})
    nr, nd = len(ras) - 1, len(decs) - 1
    cell = [[lookup(strips, (ras[i] + ras[i + 1]) / 2, (decs[j] + decs[j + 1]) / 2)
             for j in range(nd)] for i in range(nr)]
    # The edges between constellations, as pairs of grid points (i, j) (R.A. index i, i = nr
    # being 24h again, Dec. index j), grouped by the pair of constellations.
    edges = {}

    def add(a, b, p, q):
        if a != b:
            edges.setdefault(tuple(sorted((a, b))), []).append((p, q))

    for i in range(nr):
        for j in range(nd):
            # The meridian edge east of cell (i, j), and the parallel edge above it.
            add(cell[i][j], cell[(i + 1) % nr][j], (i + 1, j), (i + 1, j + 1))
            if j + 1 < nd:
                add(cell[i][j], cell[i][j + 1], (i, j + 1), (i + 1, j + 1))
    m = precession()

    def point(i, j, di=0.0):
        """Grid point (i + di, j) in J2000.0 degrees (di a fraction of the R.A. step)."""
        ra_s = ras[i] + di * (ras[i + 1] - ras[i]) if di else ras[i % (nr + 1)]
        ra = math.radians(ra_s / 240.0)
        dec = math.radians(decs[j] / 60.0)
        v = (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))
        w = [sum(m[r][k] * v[k] for k in range(3)) for r in range(3)]
        return (math.degrees(math.atan2(w[1], w[0])) % 360.0,
                math.degrees(math.asin(max(-1.0, min(1.0, w[2])))))

    def key(p):
        return (p[0] % nr, p[1])

    lines = []
    for pair in sorted(edges):
        todo = {}
        for p, q in edges[pair]:
            todo.setdefault(key(p), []).append((p, q))
            todo.setdefault(key(q), []).append((p, q))
        used = set()
        # Start each line at an end (a point of one edge), then take what is left (rings).
        starts = sorted(k for k, v in todo.items() if len(v) % 2 == 1) + sorted(todo)
        for s in starts:
            while True:
                nxt = [e for e in todo[s] if e not in used]
                if not nxt:
                    break
                path = [s]
                at = s
                while True:
                    cand = [e for e in todo[at] if e not in used]
                    if not cand:
                        break
                    e = cand[0]
                    used.add(e)
                    at = key(e[1]) if key(e[0]) == at else key(e[0])
                    path.append(at)
                lines.append((pair, path))
    out = ["# The IAU constellation boundaries from Roman's table (data/CONSTBND.DAT), precessed",
           "# from B1875.0 to J2000.0 by tools/make_constbrd.py. B abbr1 abbr2 ra dec ..., degrees"]
    for (a, b), path in lines:
        pts = []
        for k in range(len(path) - 1):
            (i0, j0), (i1, j1) = path[k], path[k + 1]
            if j0 == j1:
                # Along a parallel of B1875.0, from R.A. index i0 to i1 (neighbours; wrapping).
                lo, hi = (i0, i1) if (i1 - i0) % nr == 1 else (i1, i0)
                span = ((ras[lo + 1] if lo + 1 <= nr else 86400) - ras[lo]) / 240.0
                n = max(1, int(math.ceil(span * math.cos(math.radians(decs[j0] / 60.0)) /
                                         STEP_DEG)))
                seq = [point(lo, j0, t / n) for t in range(n + 1)]
                if lo != i0:
                    seq.reverse()
            else:
                span = abs(decs[j1] - decs[j0]) / 60.0
                n = max(1, int(math.ceil(span / STEP_DEG)))
                ra_i = i0
                seq = []
                for t in range(n + 1):
                    dec_m = decs[j0] + (decs[j1] - decs[j0]) * t / n
                    ra = math.radians(ras[ra_i] / 240.0)
                    dec = math.radians(dec_m / 60.0)
                    v = (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))
                    w = [sum(m[r][kk] * v[kk] for kk in range(3)) for r in range(3)]
                    seq.append((math.degrees(math.atan2(w[1], w[0])) % 360.0,
                                math.degrees(math.asin(max(-1.0, min(1.0, w[2]))))))
            pts += seq if not pts else seq[1:]
        words = " ".join("%.4f %.4f" % (0.0 if round(ra, 4) >= 360 else ra, dec) for ra, dec in pts)
        out.append("B %s %s %s" % (a, b, words))
    out.append("END %d" % len(lines))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

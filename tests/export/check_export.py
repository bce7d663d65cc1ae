#!/usr/bin/python3
"""End-to-end checks of `tavrolin export` (and of import's epochs) on the MPC's comet list.

    check_export.py TAVROLIN FIXTURES DATA CHECK

TAVROLIN is the built program, FIXTURES the folder of CometEls-all.txt (kstars-data's 952
comets in the MPC's one-line layout), DATA the shipped data folder; CHECK one of

    xephem      PyEphem's readdb takes every line of the .edb written for every comet, and
                places each comet, at three dates, within the agreement the README states
                for PyEphem and `tavrolin ephem` on the same elements (1" + 0.6"/delta)
    stellarium  configparser reads the ssystem_minor.ini sections with the keys and values
                expected (the values compared with the COMET.DAT read here on its own)
    celestia    a reader of the .ssc syntax (below) finds every comet with its orbit
    mpc         export --format mpc | import gives back the COMET.DAT byte for byte for an
                import of MPC lines, and to the columns' precision for a carried file; the
                carried export equals advance's file within that precision
    import      import of the mixed list keeps the epoch most comets share, carrying the
                others; --keep-epochs and --epoch
    errors      export's refusals and partial writes: the status, the message, the output

Each check runs the program in a scratch folder with its own environment; the exit status is
0 when every comparison holds.
"""
import configparser
import math
import os
import subprocess
import sys
import tempfile

import ephem

TAVROLIN, FIXTURES, DATA, CHECK = sys.argv[1:5]
# Every comet's .edb line is read back; the places are compared for every STRIDE-th comet
# (1: all; the sanitizer builds, some 20 times slower a program run, take a sample).
STRIDE = int(sys.argv[5]) if len(sys.argv) > 5 else 1
DUBLIN = 2415020.0  # ephem.Date zero as a Julian date
GAUSS_K = 0.01720209895
FAILURES = []


def fail(message):
    FAILURES.append(message)
    if len(FAILURES) <= 20:
        print("FAIL:", message)


def run(args, cwd, status=0, stdin=None):
    env = {"PATH": "/usr/bin:/bin", "HOME": cwd, "XDG_CONFIG_HOME": cwd, "TZ": "UTC",
           "TAVROLIN_DATA": DATA, "TAVROLIN_THREADS": "2", "LC_ALL": "C"}
    p = subprocess.run([TAVROLIN] + args, cwd=cwd, env=env, input=stdin, capture_output=True,
                       timeout=600)
    if status is not None and p.returncode != status:
        fail("tavrolin %s: status %d, expected %d; stderr: %s"
             % (" ".join(args), p.returncode, status, p.stderr.decode()[-2000:]))
    return p


def jd_of(year, month, day):
    """Julian date of a Gregorian calendar date (Meeus ch. 7), written here on its own."""
    if month <= 2:
        year -= 1
        month += 12
    a = year // 100
    b = 2 - a + a // 4
    return math.floor(365.25 * (year + 4716)) + math.floor(30.6001 * (month + 1)) + day + b - 1524.5


def read_comet_dat(path):
    """(heading, [comet dicts]) of a COMET.DAT: ten words a record."""
    with open(path) as f:
        lines = f.read().splitlines()
    comets = []
    for line in lines[1:]:
        w = line.split()
        if not w:
            continue
        date = w[2]
        year, rest = date.split(".")
        month, day = int(rest[0:2]), float(rest[2:4] + "." + rest[4:])
        comets.append({"desig": w[0], "name": w[1], "date": date,
                       "tp": jd_of(int(year), month, day), "e": float(w[3]), "q": float(w[4]),
                       "i": float(w[5]), "node": float(w[6]), "peri": float(w[7]),
                       "h": float(w[8]), "n": float(w[9])})
    return lines[0], comets


def epoch_of_heading(heading):
    w = heading.split()
    if len(w) >= 2 and w[-2] == "epoch":
        y, md = w[-1].split(".")
        return jd_of(int(y), int(md[0:2]), int(md[2:4]))
    return None


def imported(scratch, extra=()):
    """The full list imported into scratch/COMET.DAT; returns its path."""
    run(["import", os.path.join(FIXTURES, "CometEls-all.txt"), "-o", "COMET.DAT"] + list(extra),
        scratch)
    return os.path.join(scratch, "COMET.DAT")


def sep_arcsec(ra1, dec1, ra2, dec2):
    d = (math.sin(dec1) * math.sin(dec2) +
         math.cos(dec1) * math.cos(dec2) * math.cos(ra1 - ra2))
    s = math.hypot(math.cos(dec2) * math.sin(ra1 - ra2),
                   math.cos(dec1) * math.sin(dec2) - math.sin(dec1) * math.cos(dec2) *
                   math.cos(ra1 - ra2))
    return math.degrees(math.atan2(s, d)) * 3600


def two_body_r(c, t):
    """The heliocentric distance at TT Julian date t of the comet's two-body orbit, solved in
    double precision here on its own (Kepler's equation by Newton's method for an ellipse and a
    hyperbola, Barker's equation for a parabola)."""
    q, e, dt = c["q"], c["e"], t - c["tp"]
    if abs(e - 1) < 1e-12:
        w = 3 * GAUSS_K / math.sqrt(2 * q ** 3) * dt
        y = (w / 2 + math.sqrt(w * w / 4 + 1)) ** (1 / 3)
        s = y - 1 / y
        return q * (1 + s * s)
    a = q / abs(1 - e)
    m = GAUSS_K / a ** 1.5 * dt
    if e < 1:
        m = math.remainder(m, 2 * math.pi)
        x = m if e < 0.8 else math.copysign(math.pi, m)
        for _ in range(100):
            x -= (x - e * math.sin(x) - m) / (1 - e * math.cos(x))
        return a * (1 - e * math.cos(x))
    x = math.asinh(m / e)
    for _ in range(100):
        x -= (e * math.sinh(x) - x - m) / (e * math.cosh(x) - 1)
    return a * (e * math.cosh(x) - 1)


def check_xephem(scratch):
    cometdat = imported(scratch)
    _, comets = read_comet_dat(cometdat)
    run(["export", "--format", "xephem", "--elements", "COMET.DAT", "-o", "all.edb"], scratch)
    with open(os.path.join(scratch, "all.edb")) as f:
        lines = [l for l in f.read().splitlines() if l and not l.startswith("*")]
    if len(lines) != len(comets):
        fail("%d .edb lines for %d comets" % (len(lines), len(comets)))
        return
    worst, worst_what, kinds, within, own_error, count = 0.0, "", {}, 0, 0, 0
    for index, (c, line) in enumerate(zip(comets, lines)):
        body = ephem.readdb(line)
        kind = type(body).__name__
        kinds[kind] = kinds.get(kind, 0) + 1
        # The elements as PyEphem holds them (some in single precision: 1e-7 of the value).
        q = body._q if kind != "EllipticalBody" else body._a * (1 - body._e)
        e = body._e if kind != "ParabolicBody" else 1.0
        held = [(body._inc.real, math.radians(c["i"])), (body._Om.real, math.radians(c["node"])),
                (body._om.real, math.radians(c["peri"])), (q, c["q"]), (e, c["e"]),
                (body._g, c["h"]), (body._k, c["n"])]
        for got, want in held:
            if abs(got - want) > 1.2e-7 * abs(want) + 1e-12:
                fail("%s: PyEphem holds %r for %r" % (c["desig"], got, want))
        if index % STRIDE != 0:
            continue
        if kind == "ParabolicBody":
            # PyEphem 4.1.4's ParabolicBody puts a comet some 15" from where its own
            # HyperbolicBody of e = 1 + 1e-7 puts it (see tests/sky/ref_ephem.py); the place is
            # taken from that body, of the elements readdb read.
            h = ephem.HyperbolicBody()
            h._q, h._e, h._epoch_p = body._q, 1 + 1e-7, body._epoch_p
            h._inc, h._Om, h._om = (math.degrees(x) for x in (body._inc, body._Om, body._om))
            h._epoch = body._epoch
            body = h
        p = run(["ephem", c["desig"], "--elements", "COMET.DAT", "--from", "2022-08-24",
                 "--to", "2024-08-23", "--step", "365d", "--format", "csv"], scratch)
        rows = p.stdout.decode().splitlines()[1:]
        if len(rows) != 3:
            fail("%s: ephem gave %d rows" % (c["desig"], len(rows)))
            continue
        for row in rows:
            f = row.split(",")
            day = f[0][:10]
            jd_utc = jd_of(int(day[0:4]), int(day[5:7]), int(day[8:10]))
            jd_tt = jd_utc + 69.184 / 86400  # TT - UTC from 2017 on
            ut = jd_tt - DUBLIN
            for _ in range(3):
                ut = jd_tt - DUBLIN - ephem.delta_t(ephem.Date(ut)) / 86400.0
            body.compute(ephem.Date(ut))
            ra, dec, delta = math.radians(float(f[1])), math.radians(float(f[2])), float(f[6])
            s = sep_arcsec(ra, dec, float(body.a_ra), float(body.a_dec))
            # The README's agreement, 1" + 0.6"/delta, where PyEphem's own two-body solution
            # is exact; where it is not (distant comets of e near 1: libastro's solution of
            # their orbits departs from the exact one by up to 6e-4 of r), that departure,
            # measured here against the exact distance at the light-time instant and seen
            # from the Earth, is allowed besides.
            exact = two_body_r(c, jd_tt - body.earth_distance * 0.0057755183)
            pyephem_error = abs(body.sun_distance - exact) / delta * 206264.8
            allowed = 1.0 + 0.6 / delta
            count += 1
            if pyephem_error > 0.1 * allowed:
                own_error += 1
                allowed += pyephem_error
            elif s <= 1.0 + 0.6 / delta:
                within += 1
            if s > allowed:
                fail("%s at %s: %.2f\" from PyEphem (delta %.3f AU, allowed %.2f\")"
                     % (c["desig"], day, s, delta, allowed))
            if s / allowed > worst:
                worst, worst_what = s / allowed, "%s at %s: %.3f\" (delta %.3f)" % (
                    c["desig"], day, s, delta)
    print("xephem: %d comets %s; %d of %d places within 1\" + 0.6\"/delta, %d where PyEphem's "
          "own two-body distance is off; worst against the allowed: %.3f (%s)"
          % (len(lines), kinds, within, count, own_error, worst, worst_what))


STELLARIUM_KEYS = {
    "name", "parent", "type", "coord_func", "orbit_TimeAtPericenter", "orbit_PericenterDistance",
    "orbit_Eccentricity", "orbit_ArgOfPericenter", "orbit_AscendingNode", "orbit_Inclination",
    "orbit_Epoch", "orbit_good", "absolute_magnitude", "slope_parameter", "radius", "albedo",
    "dust_lengthfactor", "dust_brightnessfactor", "dust_widthfactor"}


def check_stellarium(scratch):
    imported(scratch)
    heading, comets = read_comet_dat(os.path.join(scratch, "COMET.DAT"))
    epoch = epoch_of_heading(heading)
    run(["export", "--format", "stellarium", "--elements", "COMET.DAT", "-o", "minor.ini"],
        scratch)
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str  # Stellarium's keys are case sensitive
    ini.read(os.path.join(scratch, "minor.ini"), encoding="utf-8")
    sections = ini.sections()
    if len(sections) != len(comets):
        fail("%d sections for %d comets" % (len(sections), len(comets)))
        return
    for c, name in zip(comets, sections):
        s = ini[name]
        if set(s.keys()) != STELLARIUM_KEYS:
            fail("[%s]: keys %s" % (name, sorted(set(s.keys()) ^ STELLARIUM_KEYS)))
        if (s["type"], s["coord_func"], s["parent"]) != ("comet", "comet_orbit", "Sun"):
            fail("[%s]: type %s, coord_func %s" % (name, s["type"], s["coord_func"]))
        if not name.islower() and not any(ch.isdigit() for ch in name):
            fail("[%s]: the section is not in lower case" % name)
        checks = [("orbit_TimeAtPericenter", c["tp"], 2e-6), ("orbit_PericenterDistance", c["q"], 1e-9),
                  ("orbit_Eccentricity", c["e"], 1e-9), ("orbit_ArgOfPericenter", c["peri"], 1e-7),
                  ("orbit_AscendingNode", c["node"], 1e-7), ("orbit_Inclination", c["i"], 1e-7),
                  ("orbit_Epoch", epoch, 1e-6), ("absolute_magnitude", c["h"], 1e-9),
                  ("slope_parameter", c["n"], 1e-9)]
        for key, want, tol in checks:
            if abs(float(s[key]) - want) > tol:
                fail("[%s] %s = %s, expected %.9f" % (name, key, s[key], want))
        if float(s["orbit_good"]) <= 0:
            fail("[%s]: orbit_good %s" % (name, s["orbit_good"]))
    print("stellarium: %d sections read by configparser" % len(sections))


def ssc_tokens(text):
    """The tokens of Celestia's catalogue syntax: strings, numbers, names, braces; '#' to the
    end of the line is a comment."""
    tokens, k = [], 0
    while k < len(text):
        ch = text[k]
        if ch.isspace():
            k += 1
        elif ch == "#":
            while k < len(text) and text[k] != "\n":
                k += 1
        elif ch == '"':
            end = text.index('"', k + 1)
            tokens.append(("string", text[k + 1:end]))
            k = end + 1
        elif ch in "{}":
            tokens.append((ch, ch))
            k += 1
        else:
            j = k
            while j < len(text) and not text[j].isspace() and text[j] not in '{}"#':
                j += 1
            word = text[k:j]
            try:
                tokens.append(("number", float(word)))
            except ValueError:
                if not (word[0].isalpha() and word.isalnum()):
                    raise ValueError("not a name: %r" % word)
                tokens.append(("name", word))
            k = j
    return tokens


def ssc_objects(text):
    """[(names, parent, {key: value or {key: value}})]: the objects of a catalogue."""
    tokens, k, out = ssc_tokens(text), 0, []

    def group(k):
        if tokens[k][0] != "{":
            raise ValueError("'{' expected at token %d" % k)
        k += 1
        props = {}
        while tokens[k][0] != "}":
            kind, key = tokens[k]
            if kind != "name":
                raise ValueError("a property name expected, not %r" % (key,))
            k += 1
            if tokens[k][0] == "{":
                props[key], k = group(k)
            else:
                props[key] = tokens[k][1]
                k += 1
        return props, k + 1

    while k < len(tokens):
        if tokens[k][0] != "string" or tokens[k + 1][0] != "string":
            raise ValueError("an object begins with its name and parent")
        names, parent = tokens[k][1], tokens[k + 1][1]
        props, k = group(k + 2)
        out.append((names, parent, props))
    return out


def check_celestia(scratch):
    imported(scratch)
    heading, comets = read_comet_dat(os.path.join(scratch, "COMET.DAT"))
    epoch = epoch_of_heading(heading)
    p = run(["export", "--format", "celestia", "--elements", "COMET.DAT", "-o", "comets.ssc"],
            scratch)
    with open(os.path.join(scratch, "comets.ssc")) as f:
        objects = ssc_objects(f.read())
    if len(objects) != len(comets):
        fail("%d objects for %d comets" % (len(objects), len(comets)))
        return
    parabolas = 0
    for c, (names, parent, props) in zip(comets, objects):
        orbit = props.get("EllipticalOrbit", {})
        if parent != "Sol" or props.get("Class") != "comet" or c["desig"] not in names.split(":"):
            fail("%s: names %r, parent %r, class %r" % (c["desig"], names, parent,
                                                      props.get("Class")))
        e = c["e"] if c["e"] != 1 else 1.000001
        parabolas += c["e"] == 1
        a = c["q"] / abs(1 - e)
        period = 2 * math.pi * a ** 1.5 / GAUSS_K / 365.25
        for key, want, tol in [("Epoch", epoch, 1e-6), ("PericenterDistance", c["q"], 1e-9),
                               ("Eccentricity", e, 1e-9), ("Inclination", c["i"], 1e-7),
                               ("AscendingNode", c["node"], 1e-7),
                               ("ArgOfPericenter", c["peri"], 1e-7)]:
            if abs(orbit.get(key, math.nan) - want) > tol:
                fail("%s: %s = %s, expected %.9f" % (c["desig"], key, orbit.get(key), want))
        if abs(orbit.get("Period", math.nan) / period - 1) > 1e-9:
            fail("%s: Period %s, expected %.9f" % (c["desig"], orbit.get("Period"), period))
        # The mean anomaly at the epoch and the period give the perihelion time back.
        n = 360.0 / (orbit["Period"] * 365.25)
        m = orbit["MeanAnomaly"]
        back = epoch - m / n
        if e < 1:
            turns = round((c["tp"] - back) * n / 360)
            back += turns * 360 / n
        if abs(back - c["tp"]) > 1e-5 * max(1.0, abs(epoch - c["tp"]) / 3650):
            fail("%s: the perihelion time from MeanAnomaly is %.6f, not %.6f"
                 % (c["desig"], back, c["tp"]))
    notes = p.stderr.decode().count("a parabola")
    if notes != parabolas:
        fail("%d parabolas, %d notes" % (parabolas, notes))
    print("celestia: %d objects read, %d parabolas noted" % (len(objects), parabolas))


def values_differ(a, b, tols):
    for key, tol in tols.items():
        if abs(a[key] - b[key]) > tol * (1 + 1e-6) + 1e-9:
            return "%s: %r against %r" % (key, a[key], b[key])
    if (a["desig"], a["name"]) != (b["desig"], b["name"]):
        return "%s %s against %s %s" % (a["desig"], a["name"], b["desig"], b["name"])
    return None


MPC_TOLERANCES = {"tp": 1e-4, "q": 1e-6, "e": 1e-6, "i": 1e-4, "node": 1e-4, "peri": 1e-4,
                  "h": 0.1, "n": 0.1}


def check_mpc(scratch):
    # An import of MPC lines of one epoch: byte for byte.
    with open(os.path.join(FIXTURES, "CometEls-all.txt")) as f:
        one = [l for l in f if l[81:89] == "20220824"]
    with open(os.path.join(scratch, "one.txt"), "w") as f:
        f.writelines(one)
    run(["import", "one.txt", "-o", "A.dat"], scratch)
    p = run(["export", "--format", "mpc", "--elements", "A.dat"], scratch)
    run(["import", "-o", "B.dat"], scratch, stdin=p.stdout)
    a = open(os.path.join(scratch, "A.dat"), "rb").read()
    b = open(os.path.join(scratch, "B.dat"), "rb").read()
    if a != b:
        fail("export --format mpc | import does not give A.dat back byte for byte")
    # Every line read by the MPC layout's columns is the MPC's own line (up to the name).
    exported = p.stdout.decode().splitlines()
    for mine, theirs in zip(exported, one):
        if mine.rstrip() != theirs[:158].rstrip():
            fail("line %r\n  is not the MPC's %r" % (mine, theirs.rstrip()))
            break
    # A carried file: the values come back to the columns' precision.
    run(["advance", "--epoch", "2023-06-01", "A.dat", "-o", "C.dat"], scratch)
    p = run(["export", "--format", "mpc", "--elements", "C.dat"], scratch)
    run(["import", "-o", "D.dat"], scratch, stdin=p.stdout)
    hc, carried = read_comet_dat(os.path.join(scratch, "C.dat"))
    hd, back = read_comet_dat(os.path.join(scratch, "D.dat"))
    if hc != hd or len(carried) != len(back):
        fail("carried round trip: %r / %r, %d / %d comets" % (hc, hd, len(carried), len(back)))
    for c, d in zip(carried, back):
        why = values_differ(c, d, MPC_TOLERANCES)
        if why:
            fail("carried round trip, %s: %s" % (c["desig"], why))
    # export --epoch carries as advance does.
    p = run(["export", "--epoch", "2023-06-01", "--format", "mpc", "--elements", "A.dat"],
            scratch)
    run(["import", "-o", "E.dat"], scratch, stdin=p.stdout)
    _, viaexport = read_comet_dat(os.path.join(scratch, "E.dat"))
    for c, d in zip(carried, viaexport):
        why = values_differ(c, d, MPC_TOLERANCES)
        if why:
            fail("export --epoch against advance, %s: %s" % (c["desig"], why))
    print("mpc: %d comets byte for byte, %d carried within the columns' precision"
          % (len(one), len(carried)))


def check_import(scratch):
    path = os.path.join(FIXTURES, "CometEls-all.txt")
    p = run(["import", path, "-o", "COMET.DAT"], scratch)
    heading, comets = read_comet_dat(os.path.join(scratch, "COMET.DAT"))
    err = p.stderr.decode()
    if not heading.endswith("epoch 2022.0824") or len(comets) != 952:
        fail("import: heading %r, %d comets" % (heading, len(comets)))
    if "2 comets carried to 2022-08-24 from 2017-09-04 (1), 2019-12-23 (1)" not in err:
        fail("import: standard error does not say what was carried:\n" + err)
    if err.count("has no epoch") != 14:
        fail("import: %d comets named without an epoch, not 14" % err.count("has no epoch"))
    # The comets of the shared epoch and those without are written as they stand.
    p = run(["import", path, "--keep-epochs", "-o", "KEEP.DAT"], scratch)
    kh, kept = read_comet_dat(os.path.join(scratch, "KEEP.DAT"))
    if "epoch" in kh:
        fail("import --keep-epochs: the heading names an epoch: %r" % kh)
    with open(path) as f:
        epochs = [l[81:89].strip() for l in f]
    own = 0
    for k, (c, d) in enumerate(zip(comets, kept)):
        if epochs[k] in ("20220824", ""):
            if c != d:
                fail("import: %s changed though of the shared epoch or without one" % c["desig"])
        else:
            own += 1
            if c == d:
                fail("import: %s of epoch %s not carried" % (c["desig"], epochs[k]))
    # The carried ones agree with import --epoch 2022.0824, which carries every comet.
    run(["import", path, "--epoch", "2022.0824", "-o", "EPOCH.DAT"], scratch)
    eh, every = read_comet_dat(os.path.join(scratch, "EPOCH.DAT"))
    if eh != heading:
        fail("import --epoch: heading %r" % eh)
    tight = {"tp": 2e-6, "q": 2e-8, "e": 2e-8, "i": 2e-6, "node": 2e-6, "peri": 2e-6,
             "h": 0, "n": 0}
    for k, (c, d) in enumerate(zip(comets, every)):
        why = values_differ(c, d, tight if epochs[k] not in ("20220824", "") else MPC_TOLERANCES)
        if why:
            fail("import against import --epoch, %s: %s" % (c["desig"], why))
    run(["import", path, "--keep-epochs", "--epoch", "2022.0824"], scratch, status=2)
    # cometels2dat keeps the epoch in the same way: the same file, byte for byte.
    conv = os.path.join(os.path.dirname(TAVROLIN), "cometels2dat")
    for extra, name in [([], "COMET.DAT"), (["--keep-epochs"], "KEEP.DAT")]:
        p = subprocess.run([conv] + extra + [path], capture_output=True, timeout=600)
        if p.stdout != open(os.path.join(scratch, name), "rb").read():
            fail("cometels2dat %s does not write import's %s" % (" ".join(extra), name))
    print("import: 952 comets, %d carried, heading %r" % (own, heading))


def check_errors(scratch):
    imported(scratch)
    with open(os.path.join(scratch, "NOEPOCH.DAT"), "w") as f:
        f.write("Desig Name PeriDate e q i Node Peri H n\n"
                "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6\n")
    with open(os.path.join(scratch, "ODD.DAT"), "w") as f:
        f.write("Desig Name PeriDate e q i Node Peri H n epoch 2022.0824\n"
                "Encke Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6\n"
                "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6\n")
    with open(os.path.join(scratch, "NAMES.DAT"), "w") as f:
        f.write("Desig Name PeriDate e q i Node Peri H n epoch 2027.0101\n"
                "C2030A1 Foo\"Bar;x=[y] 2030.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 "
                "11.5 6\n"
                "C2030A2 Uni,c|o:de 2030.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 "
                "11.5 6\n")
    with open(os.path.join(scratch, "old.txt"), "w") as f:
        f.write("old\n")
    # (arguments, status, a word of the message, the lines of -o old.txt afterwards)
    cases = [
        (["--format", "votable"], 2, "none of mpc, xephem, stellarium, celestia", ["old"]),
        (["--format", "mpc", "--elements", "NOEPOCH.DAT"], 1, "does not name its epoch", ["old"]),
        (["--format", "mpc", "nosuch"], 2, "no comet \"nosuch\"", ["old"]),
        (["--format", "mpc", "--epoch", "1700-01-01"], 2, "outside 1800-01-01 to 2200-01-01", ["old"]),
        (["--format", "mpc", "--epoch", "2026-01-01T10:00"], 2, "without a time", ["old"]),
        (["--format", "mpc", "--elements", "ODD.DAT"], 1, "\"Encke\" is no MPC comet designation",
         ["0002P"]),
        (["--format", "mpc", "--elements", "ODD.DAT", "Encke"], 1, "nothing written", ["old"]),
        (["--format", "xephem", "12P", "2P"], 0,
         "tavrolin export: xephem: the .edb lines have no field for the osculation epoch",
         ["* Comet", "2P/Encke,e,", "12P/Pons-Brooks,e,"]),
        (["--format", "celestia", "C2018F3"], 0, "a parabola",
         ["# Comet elements of epoch 2022-08-24", "", "\"C/2018 F3 (Johnson):C2018F3\" \"Sol\""]),
        # A name the format cannot hold as it is: each change named, with what was written.
        (["--format", "xephem", "--elements", "NAMES.DAT"], 0,
         "tavrolin export: NAMES.DAT, record 2 (C2030A2): the name is written "
         "\"C/2030 A2 (Uni;c/o:de)\"", ["* Comet", "C/2030 A1 (Foo\"Bar;x=[y]),e,"]),
        (["--format", "stellarium", "--elements", "NAMES.DAT"], 0,
         "tavrolin export: NAMES.DAT, record 1 (C2030A1): the name is written "
         "\"C/2030 A1 (Foo Bar x=[y])\": a Stellarium value cannot hold", ["# Comet"]),
        (["--format", "celestia", "--elements", "NAMES.DAT"], 0,
         "tavrolin export: NAMES.DAT, record 1 (C2030A1): the name is written "
         "\"C/2030 A1 (Foo'Bar;x=[y])\"", ["# Comet"]),
        (["--format", "stellarium", "--epoch", "2023-01-01", "Encke"], 0, "",
         ["# Comet elements of epoch 2023-01-01", "", "[2pencke]"]),
    ]
    for args, status, says, lines in cases:
        p = run(["export"] + args + ["-o", "old.txt"], scratch, status=status)
        if says not in p.stderr.decode():
            fail("export %s: %r not in the messages:\n%s" % (" ".join(args), says, p.stderr.decode()))
        with open(os.path.join(scratch, "old.txt")) as f:
            got = f.read().splitlines()
        for k, start in enumerate(lines):
            if k >= len(got) or not got[k].startswith(start):
                fail("export %s: line %d of the output is %r, not %r..."
                     % (" ".join(args), k + 1, got[k] if k < len(got) else None, start))
                break
        with open(os.path.join(scratch, "old.txt"), "w") as f:
            f.write("old\n")
    # -o naming the element file is refused before anything is read or written.
    before = open(os.path.join(scratch, "COMET.DAT"), "rb").read()
    p = run(["export", "--format", "mpc", "-o", "./COMET.DAT"], scratch, status=2)
    if open(os.path.join(scratch, "COMET.DAT"), "rb").read() != before:
        fail("export -o COMET.DAT changed the element file")
    print("errors: %d cases" % (len(cases) + 1))


def main():
    with tempfile.TemporaryDirectory() as scratch:
        {"xephem": check_xephem, "stellarium": check_stellarium, "celestia": check_celestia,
         "mpc": check_mpc, "import": check_import, "errors": check_errors}[CHECK](scratch)
    if FAILURES:
        print("%d failures" % len(FAILURES))
        sys.exit(1)


if __name__ == "__main__":
    main()

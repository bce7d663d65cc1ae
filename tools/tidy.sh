#!/bin/sh
# clang-tidy over the project's own sources with the checks .clang-tidy lists; any diagnostic
# fails (WarningsAsErrors). Usage: tools/tidy.sh BUILD-FOLDER (configured by CMake, which
# writes compile_commands.json there; generated headers are made first).
# Left out of the compilation database: the probes that must not compile (tests/layering and
# the build of the planets' table from a cut file), and every second entry of a file that is
# compiled twice (clang-tidy would check it twice).
set -eu
build=${1:-build-tidy}
here=$(cd "$(dirname "$0")/.." && pwd)
db="$build/tidy"
mkdir -p "$db"
python3 - "$build/compile_commands.json" "$db/compile_commands.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
seen, kept = set(), []
for e in entries:
    out = e.get("output", "") + " " + e.get("command", "")
    if "/layering/" in e["file"] or "build_cut_planets" in out:
        continue
    if e["file"] in seen:
        continue
    seen.add(e["file"])
    kept.append(e)
json.dump(kept, open(sys.argv[2], "w"), indent=1)
PY
jobs=$(nproc 2>/dev/null || echo 2)
run-clang-tidy -quiet -j "$jobs" -p "$db" "^$here/(src|tools|tests|bench)/"

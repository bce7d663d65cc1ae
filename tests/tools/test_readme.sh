#!/bin/bash
# Every shell command of the README, run as a user pastes it from the repository's root: the
# ```sh blocks in their order, in one bash session, in a scratch copy of the root (the build
# and data/ linked in), each command's status checked. Skipped: `make run` and `make test`
# (this is their build) and the download, for which tests/fixtures/cometels/readme-CometEls.txt
# stands in; the classic dialogue reads its answers from a file.
#   test_readme.sh README BUILD_DIR SOURCE_DIR
set -u
readme=$1 build=$2 src=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$build" "$scratch/build"
ln -s "$src/data" "$scratch/data"
ln -s "$src/tools" "$scratch/tools"
printf '2026.1223 5 1 y 5\n' > "$scratch/.answers"

# The commands: a line ending in | or \ goes on in the next one.
awk '/^```(sh|bash)$/ { on = 1; next } /^```/ { on = 0; next }
     on { line = line $0; if ($0 ~ /[|\\][ \t]*$/) { line = line "\n"; next }
          if (line ~ /[^ \t]/) printf "%s\036", line; line = "" }' "$readme" > "$scratch/.commands"

fails=0 count=0
cd "$scratch" || exit 1
# The environment of a fresh shell: nothing of tavrolin's, and the tests' own (testenv.cpp).
unset TAVROLIN_DATA TAVROLIN_SITE TAVROLIN_THREADS TAVROLIN_DATA_ONLY
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" TZ=UTC
mkdir -p "$HOME"
while IFS= read -r -d $'\x1e' cmd; do
    case "$cmd" in
    "make run"* | "make test"*) continue ;;
    "curl -O "*CometEls.txt*) cp "$src/tests/fixtures/cometels/readme-CometEls.txt" CometEls.txt; continue ;;
    esac
    count=$((count + 1))
    set -o pipefail
    if [ "$(echo "${cmd%%#*}" | tr -d ' ')" = "tavrolin" ]; then
        eval "$cmd" < .answers > .out 2> .err
    else
        eval "$cmd" < /dev/null > .out 2> .err
    fi
    rc=$?
    set +o pipefail
    if [ $rc = 0 ]; then
        echo "ok   $cmd"
    else
        echo "FAIL ($rc) $cmd"
        sed 's/^/     /' .err | head -5
        fails=$((fails + 1))
    fi
done < .commands
echo "$count commands, $fails failed"
[ $count -gt 0 ] && [ $fails = 0 ]

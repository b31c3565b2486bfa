#!/usr/bin/env bash
# Times KOBLEX on a generated 50,000-entry nodelist, side by side with
# `wc -l` over the same file and with crashlist (the nodelist compiler of
# Debian's crashmail package) compiling the same file. Prints the best of
# several runs of each, in milliseconds, with standard output redirected to
# a file as in a cron job.
#
#   bench/koblex_bench.sh [path to KOBLEX] [runs] [entries]
#
# The default KOBLEX is the release build (`make` puts it in build/release).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
koblex="$(realpath "${1:-$here/../build/release/bin/KOBLEX}")"
runs="${2:-7}"
entries="${3:-50000}"

if [ ! -x "$koblex" ]; then
    echo "No KOBLEX at $koblex: run make first, or name the binary." >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/koblex" "$work/crashlist"
"$here/make_nodelist.sh" "$entries" > "$work/NODELIST.001"
cp "$work/NODELIST.001" "$work/koblex/NODELIST.001"
cp "$work/NODELIST.001" "$work/crashlist/NODELIST.001"
echo "NODELIST NODELIST.001" > "$work/koblex/koblex.ctl"
echo "NODELIST.001" > "$work/crashlist/cmnodelist.prefs"

now_ns() { date +%s%N; }

# best_ms DIR COMMAND...: the shortest wall time of $runs runs, in ms.
best_ms() {
    local dir="$1"
    shift
    local best=""
    for _ in $(seq "$runs"); do
        local start end took
        start=$(now_ns)
        (cd "$dir" && "$@" > "$work/console.txt" 2>&1)
        end=$(now_ns)
        took=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    printf '%d.%03d' $((best / 1000)) $((best % 1000))
}

lines=$(wc -l < "$work/NODELIST.001")
size=$(stat -c %s "$work/NODELIST.001")
echo "nodelist: $entries entries, $lines lines, $size bytes; best of $runs runs"

# The floor: what starting any program costs on this machine.
printf '%-12s %10s ms\n' "true" "$(best_ms "$work" /bin/true)"
printf '%-12s %10s ms\n' "wc -l" "$(best_ms "$work" wc -l NODELIST.001)"

if command -v crashlist > /dev/null; then
    printf '%-12s %10s ms\n' "crashlist" "$(best_ms "$work/crashlist" crashlist .)"
else
    printf '%-12s %10s\n' "crashlist" "not installed (apt-get install crashmail)"
fi

printf '%-12s %10s ms\n' "KOBLEX" "$(best_ms "$work/koblex" "$koblex")"
records=$(( $(stat -c %s "$work/koblex/vorelin.ndx") / 8 ))
echo "KOBLEX wrote $records index records"
if [ "$records" -ne "$entries" ]; then
    echo "expected $entries records" >&2
    exit 1
fi

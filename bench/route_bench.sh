#!/usr/bin/env bash
# Routes a generated netmail folder of 1,000, 10,000 and 50,000 stored
# messages with the script "TOLISTED / PACK / DELETE" against a node index of
# 50,000 records, and prints, for each size, the wall time, the messages per
# second and the peak memory of vorelinn, side by side with crashmail SCAN
# exporting an identical copy of the messages to a BinkleyStyle outbound and
# with `cp -r` of the folder (the floor set by the disk). DELETE removes every
# message: `rm -r` of the copied folder, once it is on the disk, shows what
# removing that many files costs on this disk (on a file system that discards
# freed blocks at once, far more than copying them).
#
#   bench/route_bench.sh [directory of the built programs] [sizes...]
#
# The default programs are the release build (`make release`). RUNS=N runs
# every program N times on fresh copies of the same messages and prints the
# median time and the highest peak (default 1: one run each).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(realpath "${1:-$here/../build/release/bin}")"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 50000)

for program in vorelinn vorelincfg KOBLEX make_netmail; do
    if [ ! -x "$bin/$program" ]; then
        echo "No $program in $bin: run make release first, or name the directory." >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "GNU time (/usr/bin/time, Debian package time) is needed for the peak memory." >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The node: 2:5020/100, zone 1 in outbound.001, one script.
node="$work/node"
mkdir -p "$node/nodelist"
"$here/make_nodelist.sh" 50000 > "$node/nodelist/NODELIST.001"
cat > "$node/koblex.ctl" << 'CTL'
NODELISTMASKNUMERIC nodelist/NODELIST.*
CTL
cat > "$node/vorelin.conf" << 'CONF'
ScanMask     netmail/*.msg
LogFile      vorelin.log
MainAddress  2:5020/100
LogLevels    !^-#+&%@
Script       route.scr
Domain       fidonet  outbound  2  1,2,3,4,5,6  Default OwnZonePlain
CONF
printf 'TOLISTED\nPACK\nDELETE\n' > "$node/route.scr"
(cd "$node" && "$bin/vorelincfg" > /dev/null && "$bin/KOBLEX" > /dev/null)
records=$(( $(stat -c %s "$node/vorelin.ndx") / 8 ))

crashmail_prefs() {
    local d="$1"
    mkdir -p "$d/outbound" "$d/tmp" "$d/inbound"
    cat > "$d/crashmail.prefs" << PREFS
SYSOP "Sysop"
LOGFILE "$d/crashmail.log"
LOGLEVEL 3
DUPEFILE "$d/dupes" 200
DUPEMODE IGNORE
STATSFILE "$d/crashmail.stats"
INBOUND "$d/inbound"
OUTBOUND "$d/outbound"
TEMPDIR "$d/tmp"
CREATEPKTDIR "$d/tmp"
PACKETDIR "$d/outbound"
AKA 2:5020/100
DOMAIN "FidoNet"
ROUTE "*:*/*.*" "*:*/*.*" 2:5020/100
NETMAIL "NETMAIL" 2:5020/100 MSG "$d/netmail"
PREFS
}

runs="${RUNS:-1}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a number of runs, not '$runs'." >&2; exit 1; }

# measure DIR COMMAND...: "seconds peak-kB" of one run, output to a file.
measure() {
    local dir="$1"
    shift
    (cd "$dir" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" > "$work/console.txt" 2>&1)
    cat "$work/time.txt"
}

# median_of RESULTS...: "seconds peak-kB" of several runs as one: the median
# time and the highest peak.
median_of() {
    printf '%s\n' "$@" | sort -n -k1,1 |
        awk '{ s[NR] = $1; if ($2 > m) m = $2 } END { print s[int((NR + 1) / 2)], m }'
}

# repeat SETUP DIR COMMAND...: SETUP (untimed) and then the measured run,
# `runs` times; the median of them.
repeat() {
    local setup="$1" results=() i
    shift
    for ((i = 0; i < runs; i++)); do
        "$setup"
        results+=("$(measure "$@")")
    done
    median_of "${results[@]}"
}

rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.0f", n / s; else print "-" }'; }

if [ "$runs" = 1 ]; then
    echo "node index: $records records; script: TOLISTED, PACK, DELETE; one run each, warm cache"
else
    echo "node index: $records records; script: TOLISTED, PACK, DELETE;" \
        "median of $runs runs each, warm cache"
fi
printf '%-8s %-10s %9s %12s %10s\n' messages program seconds 'messages/s' 'peak MB'
# What each program starts from, made off the clock: no copy yet for cp -r,
# and a fresh copy of the generated messages for the others.
no_copy() {
    rm -rf "$work/copy"
    sync
}
fresh_remove() {
    rm -rf "$work/copy"
    cp -r "$work/messages" "$work/copy"
    sync
}
fresh_vorelinn() {
    rm -rf "$node/netmail" "$node/outbound" "$node/outbound."* "$node/vorelin.log"
    cp -r "$work/messages" "$node/netmail"
    sync
}
fresh_crashmail() {
    rm -rf "$work/crashmail"
    mkdir -p "$work/crashmail"
    cp -r "$work/messages" "$work/crashmail/netmail"
    crashmail_prefs "$work/crashmail"
    sync
}

for n in "${sizes[@]}"; do
    rm -rf "$work/messages"
    mkdir -p "$work/messages"
    "$bin/make_netmail" "$work/messages" "$n"

    row() {
        local program="$1" result="$2"
        local seconds="${result% *}" kb="${result#* }"
        printf '%-8s %-10s %9s %12s %10.1f\n' "$n" "$program" "$seconds" \
            "$(rate "$n" "$seconds")" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
    }
    row cp-r "$(repeat no_copy "$work" cp -r "$work/messages" "$work/copy")"
    row rm-r "$(repeat fresh_remove "$work" rm -r "$work/copy")"
    row vorelinn "$(repeat fresh_vorelinn "$node" "$bin/vorelinn" /Q)"
    if command -v crashmail > /dev/null; then
        row crashmail "$(repeat fresh_crashmail "$work/crashmail" crashmail SETTINGS \
            "$work/crashmail/crashmail.prefs" SCAN)"
    else
        printf '%-8s %-10s %s\n' "$n" crashmail "not installed (apt-get install crashmail)"
    fi
    left=$(find "$node/netmail" -name '*.msg' | wc -l)
    packets=$(find "$node/outbound"* -name '*.out' 2> /dev/null | wc -l)
    echo "         vorelinn left $left unlisted messages and wrote $packets packets"
    if [ -f "$work/crashmail/crashmail.log" ]; then
        echo "         crashmail: $(find "$work/crashmail"/outbound* -type f | wc -l) files in its outbound;" \
            "$(grep -c 'Scanning' "$work/crashmail/crashmail.log" || true) scan lines in its log"
    fi
done

#!/usr/bin/env bash
# Routes a generated netmail folder of 1,000, 10,000 and 50,000 stored
# messages with the script "TOLISTED / PACK / DELETE" against a node index of
# 50,000 records, and prints, for each size, the wall time, the messages per
# second and the peak memory of vorelinn, side by side with crashmail SCAN
# exporting an identical copy of the messages to a BinkleyStyle outbound and
# with `cp -r` of the folder (the floor set by the disk). DELETE removes every
# message: `rm -r` of the copied folder, once it is on the disk, shows what
# removing that many files costs on this disk (on a file system that discards
# freed blocks at once, far more than copying them). vorelinn+j is the same
# run keeping a journal (`Journal vorelin.journal`), started afresh.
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

source "$here/bench_lib.sh"
require_programs vorelinn vorelincfg KOBLEX make_netmail

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

node="$work/node"
make_node "$node" TOLISTED PACK DELETE
records=$(( $(stat -c %s "$node/vorelin.ndx") / 8 ))
# The same node keeping a journal, to show what it costs.
journal_node="$work/journal_node"
cp -r "$node" "$journal_node"
echo 'Journal      vorelin.journal' >> "$journal_node/vorelin.conf"
(cd "$journal_node" && "$bin/vorelincfg" > /dev/null)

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
fresh_journal_vorelinn() {
    rm -rf "$journal_node/netmail" "$journal_node/outbound" "$journal_node/outbound."* \
        "$journal_node/vorelin.log" "$journal_node/vorelin.journal"*
    cp -r "$work/messages" "$journal_node/netmail"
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
    row vorelinn+j "$(repeat fresh_journal_vorelinn "$journal_node" "$bin/vorelinn" /Q)"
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

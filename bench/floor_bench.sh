#!/usr/bin/env bash
# Packs generated netmail and removes it, side by side with what the disk
# itself needs for the same work, for 1,000, 10,000 and 50,000 messages
# (about 2.2 KB each, marked Kill/Sent) spread over 40 and over 400
# destinations:
#
#   floor      `cat` of every message into one file, then `rm -r` of the folder:
#              each message read once, one file written, every original removed
#   cp -r      a copy of the folder
#   vorelinn   the script "PACK / DELETE": every message packed into the
#              outbound, every original removed once the packets are durable
#   crashmail  SCAN with ALLOWKILLSENT: every message exported to the
#              outbound and, being Kill/Sent, removed
#
# and prints the ratios: vorelinn to the floor, and crashmail to vorelinn.
#
#   bench/floor_bench.sh [directory of the built programs] [sizes...]
#
# The default programs are the release build (`make release`). The work
# goes where mktemp puts it: `TMPDIR=/dev/shm bench/floor_bench.sh` for a
# memory file system. RUNS=N runs every program N times on fresh copies of
# the same messages and prints the median (default 1). DESTINATIONS="40 400"
# sets the destination counts.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(realpath "${1:-$here/../build/release/bin}")"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 50000)
read -r -a destination_counts <<< "${DESTINATIONS:-40 400}"

source "$here/bench_lib.sh"
require_programs vorelinn vorelincfg KOBLEX make_netmail
have_crashmail=0
command -v crashmail > /dev/null && have_crashmail=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

node="$work/node"
make_node "$node" PACK DELETE

# What each program starts from, made off the clock.
no_copy() {
    rm -rf "$work/copy"
    sync
}
fresh_floor() {
    rm -rf "$work/copy" "$work/all.bin"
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
    crashmail_prefs "$work/crashmail" ALLOWKILLSENT
    sync
}
# The floor in one command, so that one time covers both halves.
floor() { find copy -name '*.msg' -exec cat {} + > all.bin && rm -r copy; }
export -f floor

echo "disk: $(df -T "$work" | awk 'NR == 2 { print $2 }') under $(dirname "$work");" \
    "script: PACK, DELETE; median of $runs run(s) each, warm cache"
printf '%-8s %-6s %9s %9s %9s %9s %12s %14s %10s\n' messages dests floor 'cp -r' vorelinn \
    crashmail 'v / floor' 'crashmail / v' 'v peak MB'
for n in "${sizes[@]}"; do
    for d in "${destination_counts[@]}"; do
        rm -rf "$work/messages"
        mkdir -p "$work/messages"
        "$bin/make_netmail" "$work/messages" "$n" --destinations "$d" --kill-sent --bytes 2200

        floor_result="$(repeat fresh_floor "$work" bash -c floor)"
        copy_result="$(repeat no_copy "$work" cp -r "$work/messages" "$work/copy")"
        vorelinn_result="$(repeat fresh_vorelinn "$node" "$bin/vorelinn" /Q)"
        left=$(find "$node/netmail" -name '*.msg' | wc -l)
        crashmail_seconds=-
        if [ "$have_crashmail" = 1 ]; then
            crashmail_result="$(repeat fresh_crashmail "$work/crashmail" crashmail SETTINGS \
                "$work/crashmail/crashmail.prefs" SCAN)"
            crashmail_seconds="$(seconds_of "$crashmail_result")"
            crashmail_left=$(find "$work/crashmail/netmail" -name '*.msg' | wc -l)
        fi
        v="$(seconds_of "$vorelinn_result")" f="$(seconds_of "$floor_result")"
        printf '%-8s %-6s %9s %9s %9s %9s %12s %14s %10s\n' "$n" "$d" "$f" \
            "$(seconds_of "$copy_result")" "$v" "$crashmail_seconds" "$(ratio "$v" "$f")" \
            "$(ratio "$crashmail_seconds" "$v")" "$(peak_mb_of "$vorelinn_result")"
        if [ "$left" != 0 ] || { [ "$have_crashmail" = 1 ] && [ "$crashmail_left" != 0 ]; }; then
            echo "         messages left: vorelinn $left, crashmail ${crashmail_left:--}"
        fi
    done
done
[ "$have_crashmail" = 1 ] || echo "crashmail is not installed (apt-get install crashmail)."

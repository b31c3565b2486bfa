#!/usr/bin/env bash
# Times the tracker moving a folder of generated netmail messages (a script
# of one line, MOVE out), side by side with `cp -r` of the same folder in
# the same run, for 1,000, 10,000 and 50,000 messages. The tracker makes
# every moved message durable before it removes the original; `cp -r`
# makes nothing durable, so it is the floor, not a fair rival. The tracker
# also removes every original: `rm -r` of the copied folder, once it is on
# the disk, shows what that many removals cost on this disk (on a file
# system that discards freed blocks at once, more than the copying). Each
# figure is the wall time of one run, in milliseconds, after a sync so that
# none pays for another's writes.
#
#   bench/move_bench.sh [directory of the built programs] [counts...]
#
# The default programs are the release build (`make release` puts them in
# build/release/bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(realpath "${1:-$here/../build/release/bin}")"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 50000)

for program in vorelinn vorelincfg; do
    if [ ! -x "$bin/$program" ]; then
        echo "No $program in $bin: run make release first, or name the directory." >&2
        exit 1
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# ms START END: the time between two now_ns readings, in ms.
ms() { printf '%d' $((($2 - $1) / 1000000)); }

# make_messages DIR COUNT: COUNT stored messages, 1.msg up, each a 190-byte
# header and a short body with the usual control lines.
make_messages() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
def text(s, width):
    return s.encode().ljust(width, b"\0")[:width]
for n in range(1, count + 1):
    header = (text("Sender", 36) + text("Receiver", 36) + text("Message %d" % n, 72) +
              text("05 Mar 26  08:07:03", 20) +
              # times read, destination and origin node, cost, origin and
              # destination net, 8 bytes for others, reply, attributes, next
              struct.pack("<6H", 0, 200, 100, 0, 5020, 5020) + bytes(8) +
              struct.pack("<3H", 0, 0x0101, 0))
    assert len(header) == 190, len(header)
    body = ("\x01INTL 2:5020/200 2:5020/100\r\x01MSGID: 2:5020/100 %08x\r"
            "Hello, this is message %d.\r--- \r * Origin: bench (2:5020/100)\r" % (n, n))
    with open("%s/%d.msg" % (folder, n), "wb") as f:
        f.write(header + body.encode() + b"\0")
PY
}

printf '%8s %10s %10s %10s %8s\n' messages "cp -r ms" "rm -r ms" "MOVE ms" ratio
for n in "${counts[@]}"; do
    node="$work/$n"
    mkdir -p "$node/netmail" "$node/out"
    cat > "$node/vorelin.conf" <<CONF
ScanMask   netmail/*.msg
LogFile    vorelin.log
MainAddress 2:5020/100
LogLevels  !
Script     move.scr
Domain     fidonet  outbound  2  1,2,3,4,5,6  Default OwnZonePlain
CONF
    echo "MOVE out" > "$node/move.scr"
    (cd "$node" && "$bin/vorelincfg" > /dev/null)
    make_messages "$node/netmail" "$n"
    sync

    start=$(now_ns)
    cp -r "$node/netmail" "$node/copied"
    end=$(now_ns)
    copy_ms=$(ms "$start" "$end")
    sync
    start=$(now_ns)
    rm -r "$node/copied"
    end=$(now_ns)
    remove_ms=$(ms "$start" "$end")
    sync

    start=$(now_ns)
    (cd "$node" && "$bin/vorelinn" /Q > "$node/console.txt" 2>&1)
    end=$(now_ns)
    move_ms=$(ms "$start" "$end")

    moved=$(find "$node/out" -name '*.msg' | wc -l)
    left=$(find "$node/netmail" -name '*.msg' | wc -l)
    if [ "$moved" -ne "$n" ] || [ "$left" -ne 0 ]; then
        echo "MOVE of $n left $left in place and $moved moved:" >&2
        cat "$node/console.txt" "$node/vorelin.log" >&2 2>/dev/null || true
        exit 1
    fi
    ratio=$(awk -v m="$move_ms" -v c="$copy_ms" 'BEGIN { printf "%.1f", m / (c > 0 ? c : 1) }')
    printf '%8d %10d %10d %10d %8s\n' "$n" "$copy_ms" "$remove_ms" "$move_ms" "$ratio"
    rm -rf "$node"
done

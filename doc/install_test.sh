#!/bin/sh
# Installs the build into a scratch folder, as `make install` does, and
# checks that the programs, the man pages and the sysop's examples are
# where the guide says, that an installed program finds its library, and
# that every man page renders without a warning.
# Usage: install_test.sh <build directory>
set -u
build=$1
scratch=$(mktemp -d /tmp/vorelin-install-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install"; exit 1; }

for file in bin/vorelinn bin/vorelincfg bin/KOBLEX bin/ZEMBRAL lib/libquarvel.so \
            share/man/man1/vorelinn.1 share/man/man1/vorelincfg.1 share/man/man1/KOBLEX.1 \
            share/man/man1/ZEMBRAL.1 share/man/man5/vorelin.conf.5 \
            share/man/man5/vorelin-script.5 \
            share/vorelin/node/vorelin.conf share/vorelin/node/koblex.ctl \
            share/vorelin/node/scripts/route.scr share/vorelin/node/templates/fwd.tpl \
            share/vorelin/node/netmail/1.msg share/vorelin/cron/vorelin \
            share/vorelin/systemd/vorelin.service share/vorelin/systemd/vorelin.timer \
            share/vorelin/logrotate/vorelin share/doc/vorelin/guide.md; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done

# The cron line and the service start the installed tracker by its full name.
configured_bin=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/bin/vorelinn
grep -q " $configured_bin /Q >/dev/null\$" "$prefix/share/vorelin/cron/vorelin" ||
    fail "the cron line does not run $configured_bin with its output sent away"
grep -q "^ExecStart=$configured_bin /Q\$" "$prefix/share/vorelin/systemd/vorelin.service" ||
    fail "the service does not run $configured_bin"
# Cron and the journal get standard error alone: only trouble.
grep -q "^StandardOutput=null\$" "$prefix/share/vorelin/systemd/vorelin.service" ||
    fail "the service keeps the tracker's standard output"

# Installed, the tracker finds libquarvel.so in ../lib.
(cd "$scratch" && "$prefix/bin/vorelinn" /H >"$scratch/help.txt" 2>&1) ||
    { cat "$scratch/help.txt"; fail "the installed vorelinn does not run"; }

# Every page renders, with no warning from the formatter.
if command -v groff >/dev/null 2>&1; then
    render() { groff -man -Tutf8 -ww -z "$1" 2>&1; }
elif command -v man >/dev/null 2>&1; then
    render() { MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null; }
else
    echo "SKIPPED: neither groff nor man is installed to render the man pages"
    [ $failed -eq 0 ] && exit 77
    exit 1
fi
pages=0
for page in "$prefix"/share/man/man*/*; do
    pages=$((pages + 1))
    warnings=$(render "$page")
    [ -z "$warnings" ] || fail "$(basename "$page") renders with: $warnings"
    # The page has its name and no placeholder left unexpanded.
    grep -q '^\.SH NAME' "$page" || fail "$(basename "$page") has no NAME section"
    ! grep -q '^@table' "$page" || fail "$(basename "$page") has an unexpanded table"
done
[ $pages -ge 6 ] || fail "only $pages man pages installed"
exit $failed

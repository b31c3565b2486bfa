#!/bin/sh
# The floors of the house: a folder includes only headers of its own folder
# and of the folders on a lower floor. script, delivery and journal stand side by
# side on one floor and do not include each other; the index tools, the
# setup tool and the viewer stand on the shared floors only; the viewer's rooms
# (viewer/status) are part of its floor and one library with it. Prints every
# include that runs back up and fails when there is one.
cd "${1:-.}" || exit 2

floor() {
    case "$1" in
        stringlib) echo 0 ;;
        platform) echo 1 ;;
        formats) echo 2 ;;
        common) echo 3 ;;
        tracker/state) echo 4 ;;
        tracker/analysis) echo 5 ;;
        tracker/compose) echo 6 ;;
        tracker/script | tracker/delivery | tracker/journal) echo 7 ;;
        tracker/run) echo 8 ;;
        indextools/* | setup | viewer) echo 4 ;;
        *) echo 99 ;;
    esac
}

# The folder an include is judged by: a room of the viewer is the viewer.
room() {
    case "$1" in
        viewer/*) echo viewer ;;
        *) echo "$1" ;;
    esac
}

bad=0
for file in $(find stringlib platform formats common tracker indextools setup viewer \
                   -name '*.h' -o -name '*.cpp' | grep -v '_test' | sort); do
    own=$(room "$(dirname "$file")")
    own_floor=$(floor "$own")
    for header in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
        folder=$(room "$(dirname "$header")")
        [ "$folder" = "$own" ] && continue
        folder_floor=$(floor "$folder")
        if [ "$folder_floor" -ge "$own_floor" ]; then
            echo "$file includes $header, which is not on a floor below $own"
            bad=1
        fi
    done
done
exit $bad

#!/bin/sh
# automoc-follows.sh <cmake> <project> <helpers folder> <work folder>
# Builds the project, moves a Q_OBJECT header and its source from library A to library B keeping
# their times, builds again, adds a new Q_OBJECT header dated in the past to B, builds again; the
# program links and runs after each step.
set -eu
cmake=$1 project=$2 helpers=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cp -R "$project" "$work/src"
# An old time for every file, as a checkout or a move leaves them.
find "$work/src" -type f -exec touch -d '2020-01-01 00:00' {} +
"$cmake" -S "$work/src" -B "$work/build" -G Ninja -DQUOR_HELPERS="$helpers" >/dev/null
"$cmake" --build "$work/build"
"$work/build/app/app"
mv "$work/src/A/X.h" "$work/src/A/X.cpp" "$work/src/B/"
"$cmake" --build "$work/build"
"$work/build/app/app"
cp "$work/src/B/Y.h.in" "$work/src/B/Y.h"
touch -d '2020-01-01 00:00' "$work/src/B/Y.h"
cat >"$work/src/app/main.cpp" <<'MAIN'
#include "X.h"
#include "Y.h"
int main()
{
    X x;
    Y y;
    return x.metaObject()->className() == QByteArray("X") && y.metaObject()->className() == QByteArray("Y") ? 0 : 1;
}
MAIN
"$cmake" --build "$work/build"
"$work/build/app/app"
rm -rf "$work"
echo "automoc follows moved and added headers"

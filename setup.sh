#!/bin/sh
# Set-up of the ORVAK program on Debian 12, as root (or with sudo available).
#   ./setup.sh run    install what is missing, build, start the program on the demo data
#   ./setup.sh test   install what is missing, build, run every test, build the
#                     Debian package and check its contents
set -eu
cd "$(dirname "$0")"
mode=${1:-run}

PACKAGES="cmake g++ make qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev zlib1g-dev libsqlite3-dev libc-bin fonts-dejavu-core dpkg-dev file"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

BUILD=${ORVAK_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

case "$mode" in
run)
    exec "$BUILD/ORVAK/orvak"
    ;;
test)
    (cd "$BUILD" && ctest --output-on-failure -j"$(nproc)")
    (cd "$BUILD" && rm -f orvak_*.deb && cpack -G DEB >/dev/null)
    exec packaging/check-deb.sh "$BUILD"/orvak_*.deb
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

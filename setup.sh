#!/bin/sh
# Set-up of the ORVAK program on Debian 12, as root (or with sudo available).
#   ./setup.sh run    install what is missing, build, start the program on the demo data
#   ./setup.sh test   install what is missing, build, run every test, build the
#                     Debian package and check its contents, then build
#                     the core and the fuzz replayers with AddressSanitizer and
#                     UndefinedBehaviorSanitizer (build-sanitize/) and replay
#                     every seed corpus with fresh mutations
#   ./setup.sh fuzz   also install clang and build the libFuzzer targets (build-fuzz/)
set -eu
cd "$(dirname "$0")"
mode=${1:-run}

PACKAGES="cmake ninja-build lld g++ make qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev zlib1g-dev libsqlite3-dev libc-bin fonts-dejavu-core python3 dpkg-dev file libasan8 libubsan1"
if [ "$mode" = fuzz ]; then
    PACKAGES="$PACKAGES clang libclang-rt-14-dev"
fi
# The PDF tests read the files back with poppler's pdfinfo, pdffonts and
# pdftotext; the package check runs Debian's lintian on the package.
if [ "$mode" = test ]; then
    PACKAGES="$PACKAGES poppler-utils lintian"
fi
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

if [ "$mode" = fuzz ]; then
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAK_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    exec cmake --build build-fuzz -j"$(nproc)"
fi

# Configures a build folder with Ninja; a folder made earlier with another
# generator is configured afresh (its objects are rebuilt).
configure() {
    dir=$1
    shift
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

BUILD=${ORVAK_BUILD_DIR:-build}
# The libraries compiled a batch of sources at a time: a full build in a third
# of the time (see README.md).
configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAK_UNITY=ON

case "$mode" in
run)
    # The program and its installation folder only, without the test programs.
    cmake --build "$BUILD" -j"$(nproc)" --target demo
    exec "$BUILD/ORVAK/orvak"
    ;;
test)
    cmake --build "$BUILD" -j"$(nproc)"
    (cd "$BUILD" && ctest --output-on-failure -j"$(nproc)")
    (cd "$BUILD" && rm -f orvak_*.deb && cpack -G DEB >/dev/null)
    packaging/check-deb.sh "$BUILD"/orvak_*.deb
    SANITIZE=${ORVAK_SANITIZE_BUILD_DIR:-build-sanitize}
    configure "$SANITIZE" -DCMAKE_BUILD_TYPE=Debug -DORVAK_SANITIZE=ON -DORVAK_UNITY=ON
    cmake --build "$SANITIZE" -j"$(nproc)"
    cd "$SANITIZE"
    exec ctest --output-on-failure -j"$(nproc)" -L fuzz
    ;;
*)
    echo "usage: $0 run|test|fuzz" >&2
    exit 2
    ;;
esac

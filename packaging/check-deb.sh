#!/bin/sh
# Checks a built Debian package: the files a desktop installation needs are in
# its contents list and its dependencies (from dpkg-shlibdeps, so only the
# libraries the programs really use) name the Qt 6 and SQLite runtime packages;
# where Debian's lintian is installed, it must find no error in the package.
#   packaging/check-deb.sh build/orvak_0.1_amd64.deb
set -eu
deb=$1
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
status=0
for f in \
    ./usr/bin/orvak \
    ./usr/bin/orvak-cli \
    ./usr/bin/orvak-datagen \
    ./usr/bin/orvak-pack \
    ./usr/share/doc/orvak/copyright \
    ./usr/share/doc/orvak/changelog.gz \
    ./usr/share/man/man1/orvak.1.gz \
    ./usr/share/man/man1/orvak-cli.1.gz \
    ./usr/share/man/man1/orvak-datagen.1.gz \
    ./usr/share/man/man1/orvak-pack.1.gz \
    ./usr/share/lintian/overrides/orvak \
    ./usr/share/applications/tr.com.orvak.Orvak.desktop \
    ./usr/share/icons/hicolor/scalable/apps/tr.com.orvak.Orvak.svg \
    ./usr/share/icons/hicolor/256x256/apps/tr.com.orvak.Orvak.png \
    ./usr/share/mime/packages/tr.com.orvak.Orvak.xml \
    ./usr/share/metainfo/tr.com.orvak.Orvak.metainfo.xml \
    ./usr/share/orvak/ORVAKKatalog.help/index.html \
    ./usr/share/orvak/DATA/urunler.dat \
    ./usr/share/orvak/DATA/urungrp.dat \
    ./usr/share/orvak/DATA/gruplar.dat \
    ./usr/share/orvak/DATA/gruprsm.dat \
    ./usr/share/orvak/DATARSM/ \
    ./usr/share/orvak/datatxt/ \
    ./usr/share/orvak/__hesaplar/ \
    ./usr/share/orvak/__proformalar/
do
    if ! printf '%s\n' "$contents" | grep -qxF "$f"; then
        echo "$deb: $f eksik" >&2
        status=1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6widgets6 libsqlite3-0; do
    if ! printf '%s\n' "$depends" | grep -q "\b$p\b"; then
        echo "$deb: bağımlılıklarda $p yok ($depends)" >&2
        status=1
    fi
done
if command -v lintian >/dev/null 2>&1; then
    # Errors fail the check; warnings and notes are shown.
    if ! lintian --fail-on error --tag-display-limit 0 "$deb"; then
        echo "$deb: lintian paketi kabul etmedi" >&2
        status=1
    fi
fi
exit $status

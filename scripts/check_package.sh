#!/usr/bin/env bash
# Builds the package, unpacks it into a temporary root, checks its files, starts the
# unpacked sanma offscreen with an empty HOME (it must seed and load the sample data) and
# runs lintian on it.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -n 1)
root=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$root" "$home"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/sanma usr/bin/sanma_up \
         usr/share/sanma/DATA/data.txt usr/share/sanma/DATA/data_3D.txt \
         usr/share/applications/sanma.desktop usr/share/metainfo/io.github.sanma.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/sanma.svg \
         usr/share/icons/hicolor/48x48/apps/sanma.png \
         usr/share/doc/sanma/copyright usr/share/doc/sanma/changelog.gz \
         usr/lib/systemd/user/sanma-update@.service usr/lib/systemd/user/sanma-update@.timer; do
  [ -e "$root/$f" ] || { echo "package: missing $f"; exit 1; }
done
out=$(env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
      "$root/usr/bin/sanma" --print-loaded --source 3D=vendor --source P3=vendor 2>/dev/null)
echo "unpacked sanma: $out"
case "$out" in
  "重庆时时彩 200 draws, newest 20151224120, data folder $home/"*) ;;
  *) echo "package: the unpacked sanma did not load the seeded sample data"; exit 1 ;;
esac
cmp "$home/.local/share/sanma/sanma/DATA/data.txt" data/DATA/data.txt
# The help and the version need no display at all.
env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/sanma" --help | grep -q -- '--update'
env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/sanma" --version | grep -q '^sanma '
# lintian is one of the packages scripts/deps.sh installs: without it the check fails
# rather than passing unchecked. Errors fail the check; warnings are shown.
command -v lintian >/dev/null || { echo "package: lintian is not installed (scripts/deps.sh)"; exit 1; }
lintian --tag-display-limit 0 "$deb" | tee "$root/lintian.txt"
if grep -q '^E:' "$root/lintian.txt"; then echo "package: lintian errors"; exit 1; fi
echo "package: ok ($deb)"

#!/usr/bin/env bash
# The Windows build, made on Debian: Qt 6 and zlib, libsodium and libxlsxwriter cross-built
# for 64-bit Windows (mingw-w64) from Debian's own source packages, then sanma.exe,
# sanma_up.exe and the tests; the tests run under Wine; CPack's NSIS generator makes the
# installer, which is installed silently under Wine and started once.
#
# Everything comes from Debian's archive. The cross-built Qt and libraries go to a cache
# outside the repository (SANMA_WIN_CACHE, by default ~/.cache/sanma-windows), one folder
# per version and configure options, reused when present.
#
#   bash scripts/windows.sh            all stages
#   bash scripts/windows.sh --no-tests without the tests under Wine
#
# It ends with build/windows/sanma-<version>-win64-setup.exe and prints each stage's time.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
RUN_TESTS=1
[[ "${1:-}" == "--no-tests" ]] && RUN_TESTS=0

CACHE=${SANMA_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sanma-windows}
JOBS=${SANMA_WIN_JOBS:-$(nproc)}
TRIPLE=x86_64-w64-mingw32
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
mkdir -p "$CACHE/src"

declare -a TIMES=()
stage_start() { STAGE_NAME=$1; STAGE_T0=$(date +%s); echo "== $1"; }
stage_end() {
  local t=$(( $(date +%s) - STAGE_T0 ))
  TIMES+=("$(printf '%-34s %4d s' "$STAGE_NAME" "$t")")
}

# ---- packages -------------------------------------------------------------------------------
stage_start "packages"
bash scripts/deps.sh
win_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 nsis autoconf automake libtool dpkg-dev xvfb xauth imagemagick
)
missing=()
for p in "${win_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "   installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    > "$CACHE/apt.log" 2>&1 || { tail -n 30 "$CACHE/apt.log"; exit 1; }
fi
# Source packages need a deb-src entry for the suites the binaries come from.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  cat > /etc/apt/sources.list.d/sanma-deb-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
fi
stage_end

# The source package of the version installed here (the host Qt tools must match the Qt
# that is cross-built), unpacked with Debian's patches into $CACHE/src/<name>-<version>.
source_of() {
  local pkg=$1 binary=$2
  local version
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  local dir="$CACHE/src/$pkg-${version#*:}"
  if [[ ! -f "$dir/.unpacked" ]]; then
    rm -rf "$dir"
    (cd "$CACHE/src" && apt-get source --download-only "$pkg=$version" >/dev/null 2>&1) ||
      (cd "$CACHE/src" && apt-get source --download-only "$pkg=$version")
    local dsc
    dsc=$(ls "$CACHE/src/${pkg}_${version#*:}.dsc")
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# ---- Qt -------------------------------------------------------------------------------------
QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
  -DFEATURE_openssl=OFF -DFEATURE_schannel=ON
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_androiddeployqt=OFF
  # Debian's source has no src/3rdparty/wintab (not free); Qt 6.4's Windows platform plugin
  # needs OpenGL on (dynamic, the default).
  -DFEATURE_tabletevent=OFF
)
QT_SRC=$(source_of qt6-base qt6-base-dev)
QT_VERSION=$(basename "$QT_SRC")
QT_KEY=$( (echo "$QT_VERSION"; printf '%s\n' "${QT_OPTIONS[@]}"; cat "$TOOLCHAIN"; $TRIPLE-g++-posix --version | head -1) | sha256sum | cut -c1-12)
QT_PREFIX=$CACHE/qt-$QT_KEY
stage_start "Qt ($QT_VERSION)"
if [[ ! -f "$QT_PREFIX/.done" ]]; then
  rm -rf "$CACHE/build-qt" "$QT_PREFIX"
  cmake -S "$QT_SRC" -B "$CACHE/build-qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" "${QT_OPTIONS[@]}" > "$CACHE/qt-configure.log"
  cmake --build "$CACHE/build-qt" --parallel "$JOBS" > "$CACHE/qt-build.log" 2>&1 ||
    { tail -n 40 "$CACHE/qt-build.log"; exit 1; }
  cmake --install "$CACHE/build-qt" > /dev/null
  rm -rf "$CACHE/build-qt"
  touch "$QT_PREFIX/.done"
else
  echo "   cached in $QT_PREFIX"
fi
# The offscreen platform (the tests under Wine) reads its fonts from <Qt>/lib/fonts: the
# Chinese fonts the Linux tests use.
[[ -e "$QT_PREFIX/lib/fonts" ]] || ln -s /usr/share/fonts/opentype/noto "$QT_PREFIX/lib/fonts"
stage_end

# ---- zlib, libsodium, libxlsxwriter (static) --------------------------------------------------
ZLIB_SRC=$(source_of zlib zlib1g-dev)
SODIUM_SRC=$(source_of libsodium libsodium-dev)
XLSX_SRC=$(source_of libxlsxwriter libxlsxwriter-dev)
LIBS_KEY=$( (basename "$ZLIB_SRC"; basename "$SODIUM_SRC"; basename "$XLSX_SRC"; cat "$TOOLCHAIN";
            sed -n '/^build_libs()/,/^}/p' "$0"; $TRIPLE-gcc-posix --version | head -1) |
            sha256sum | cut -c1-12)
LIBS_PREFIX=$CACHE/libs-$LIBS_KEY
build_libs() {
  local work=$CACHE/build-libs
  rm -rf "$work" "$LIBS_PREFIX"
  mkdir -p "$work"
  # zlib: the static library alone (Debian's source lacks the win32/ folder the DLL needs).
  cmake -S "$ZLIB_SRC" -B "$work/zlib" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$work/zlib" --target zlibstatic --parallel "$JOBS" >/dev/null
  mkdir -p "$LIBS_PREFIX/lib" "$LIBS_PREFIX/include"
  cp "$work/zlib/libzlibstatic.a" "$LIBS_PREFIX/lib/libz.a"
  cp "$ZLIB_SRC/zlib.h" "$work/zlib/zconf.h" "$LIBS_PREFIX/include/"
  # libsodium: autotools; the source package has no configure script of its own.
  cp -a "$SODIUM_SRC" "$work/sodium"
  (cd "$work/sodium" && ./autogen.sh -s >/dev/null 2>&1 &&
   ./configure --host=$TRIPLE CC=$TRIPLE-gcc-posix --prefix="$LIBS_PREFIX" \
     --disable-shared --enable-static >/dev/null &&
   make -j"$JOBS" >/dev/null 2>&1 && make install >/dev/null)
  # libxlsxwriter: CMake, its bundled minizip, the zlib above.
  cmake -S "$XLSX_SRC" -B "$work/xlsx" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$LIBS_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF \
    -DZLIB_ROOT="$LIBS_PREFIX" -DZLIB_LIBRARY="$LIBS_PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$LIBS_PREFIX/include" >/dev/null
  cmake --build "$work/xlsx" --parallel "$JOBS" >/dev/null
  cmake --install "$work/xlsx" >/dev/null
  rm -rf "$work"
  touch "$LIBS_PREFIX/.done"
}
stage_start "zlib, libsodium, libxlsxwriter"
if [[ ! -f "$LIBS_PREFIX/.done" ]]; then
  build_libs > "$CACHE/libs.log" 2>&1 || { tail -n 40 "$CACHE/libs.log"; exit 1; }
else
  echo "   cached in $LIBS_PREFIX"
fi
stage_end
# Builds of other versions or options are not kept.
find "$CACHE" -maxdepth 1 \( -name 'qt-*' -o -name 'libs-*' \) -type d \
  ! -name "qt-$QT_KEY" ! -name "libs-$LIBS_KEY" -exec rm -rf {} +

# ---- sanma ------------------------------------------------------------------------------------
export SANMA_WIN_PREFIX="$QT_PREFIX;$LIBS_PREFIX"
stage_start "sanma, sanma_up and the tests"
# The prefixes are part of the configuration: a new cache means a new configure.
if [[ -f build/windows/CMakeCache.txt ]] &&
   ! grep -qxF "SANMA_WIN_PREFIX:UNINITIALIZED=$SANMA_WIN_PREFIX" build/windows/CMakeCache.txt; then
  rm -rf build/windows
fi
cmake --preset windows > /dev/null
cmake --build --preset windows --parallel "$JOBS"
stage_end

# ---- the tests under Wine ---------------------------------------------------------------------
export WINEPREFIX=${SANMA_WINEPREFIX:-$CACHE/wine}
export WINEDEBUG=-all
WINE=/usr/lib/wine/wine64
if [[ ! -f "$WINEPREFIX/.ready" ]]; then
  "$WINE" wineboot -i > /dev/null 2>&1 < /dev/null || true
  # No display: Wine's null graphics driver, on which Qt's offscreen platform runs.
  "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f > /dev/null 2>&1 < /dev/null
  /usr/lib/wine/wineserver64 -k > /dev/null 2>&1 < /dev/null || true
  touch "$WINEPREFIX/.ready"
fi
# One Wine server for the whole run, instead of one started and stopped for every program.
# (Started with its output elsewhere: it outlives this command and would hold a pipe open.)
/usr/lib/wine/wineserver64 -p > /dev/null 2>&1 < /dev/null
trap '/usr/lib/wine/wineserver64 -k > /dev/null 2>&1 || true' EXIT
# Wine's own services start with the first program and live as long as the server: started
# here, they hold no test's output open (CTest would wait for them to let go of it).
"$WINE" cmd /c exit > /dev/null 2>&1 < /dev/null

if ((RUN_TESTS)); then
  stage_start "tests under Wine"
  # The workbooks the tests write are read back here, on the Linux side, with the script the
  # Linux tests run (tests/invest/test_invest.cpp hands them over).
  readback=build/windows/tests/xlsx-readback
  mkdir -p "$readback"
  (
    while :; do
      for book in "$readback"/*.xlsx; do
        [[ -e "$book" ]] || continue
        json=${book%.xlsx}.json
        [[ -e "$json" ]] && continue
        /usr/bin/python3 tests/invest/read_xlsx.py "$book" > "$json.tmp" 2>/dev/null || echo '{}' > "$json.tmp"
        mv "$json.tmp" "$json"
      done
      sleep 0.2
    done
  ) &
  reader=$!
  export SANMA_WINE_TOTALS=$PWD/build/windows/wine-totals.txt
  rm -f "$SANMA_WINE_TOTALS"
  set +e
  ctest --preset windows --parallel "$JOBS" 2>&1 | tee build/windows/ctest.log
  ctest_status=${PIPESTATUS[0]}
  set -e
  kill "$reader" 2>/dev/null || true
  stage_end
  # The test functions of all the programs, from their closing lines.
  WINE_COUNT=$(sed 's/.*Totals: //' "$SANMA_WINE_TOTALS" |
    awk -F'[ ,]+' '{p += $1; f += $3; s += $5} END {printf "%d passed, %d failed, %d skipped", p, f, s}')
  echo "test functions under Wine: $WINE_COUNT"
  if ((ctest_status != 0)); then
    echo "the tests under Wine failed"
    exit 1
  fi
fi

# ---- the program itself under Wine, with no display ------------------------------------------
stage_start "sanma.exe on the command line"
export WINEPATH="Z:$QT_PREFIX/bin;Z:$(dirname "$($TRIPLE-g++-posix -print-file-name=libstdc++-6.dll)");Z:/usr/$TRIPLE/lib"
exe=build/windows/bin/sanma.exe
work=$(mktemp -d)
expect() { # expect CODE COMMAND...: runs it with no display and requires its exit code
  local want=$1; shift
  set +e; env -u DISPLAY -u WAYLAND_DISPLAY "$WINE" "$@" > "$work/out" 2>&1; local got=$?; set -e
  if [[ $got != "$want" ]]; then
    echo "   sanma.exe ${*:2} -> exit $got, wanted $want:"; cat "$work/out"; exit 1
  fi
  echo "   exit $got: sanma.exe ${*:2}"; sed 's/^/      /' "$work/out" | head -n 2
}
expect 0 "$exe" --version
expect 0 "$exe" --help
# An update of 排列3 from the project's stand-in (itself built for Windows) on 127.0.0.1.
mkdir -p "$work/DATA" "$work/served"
cp data/DATA/*.txt "$work/DATA/"
cp data/DATA/data_P3.txt "$work/served/"
head -n -30 data/DATA/data_P3.txt > "$work/DATA/data_P3.txt"
port=$((20000 + RANDOM % 20000))
"$WINE" build/windows/tools/standin/sanma_standin.exe "Z:$work/served" "$port" > "$work/standin.log" 2>&1 &
standin=$!
for _ in $(seq 100); do grep -q serving "$work/standin.log" && break; sleep 0.1; done
p3="P3=http://127.0.0.1:$port/gateway/lottery/getHistoryPageListV1.qry?gameNo=350133&pageNo={page}&pageSize={size}"
hosts=(--service-host "127.0.0.1:$port" --history-host "127.0.0.1:$port" --update-host "127.0.0.1:$port")
expect 0 "$exe" --update P3 --data-dir "Z:$work/DATA" "${hosts[@]}" --source "$p3"
cmp -s "$work/DATA/data_P3.txt" data/DATA/data_P3.txt || { echo "   the update did not bring data_P3.txt up to the served one"; exit 1; }
expect 2 "$exe" --update FC --data-dir "Z:$work/DATA" "${hosts[@]}"
kill "$standin" 2>/dev/null || true
# Over HTTPS, a certificate nobody vouches for is refused (Schannel's check, as Wine has it).
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" \
  -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null
tport=$((port + 1))
openssl s_server -quiet -accept "$tport" -cert "$work/cert.pem" -key "$work/key.pem" -www \
  > /dev/null 2>&1 < /dev/null &
tls=$!
sleep 1
expect 2 "$exe" --update 3D --data-dir "Z:$work/DATA" "${hosts[@]}" \
  --source "3D=https://127.0.0.1:$tport/list?p={page}&s={size}"
grep -q "证书无法验证" "$work/out" || { echo "   the certificate was not refused as one"; exit 1; }
kill "$tls" 2>/dev/null || true
# A backtest of a scheme given by its path: every number kept, over the last 20 draws.
printf '{"format":"sanma-scheme","version":1,"name":"全部","start":"all","steps":[]}\n' > "$work/all.json"
expect 0 "$exe" --backtest "Z:$work/all.json" --lottery 3D --draws 20 --data-dir "Z:$work/DATA" --csv "Z:$work/bt.csv"
[[ -s "$work/bt.csv" ]] || { echo "   no CSV from the backtest"; exit 1; }
expect 2 "$exe" --backtest "Z:$work/none.json" --lottery 3D --draws 20 --data-dir "Z:$work/DATA"
stage_end

# ---- the installer ------------------------------------------------------------------------------
stage_start "installer (NSIS)"
(cd build/windows && cpack -G NSIS > cpack.log 2>&1) || { tail -n 30 build/windows/cpack.log; exit 1; }
installer=$(ls build/windows/sanma-*-win64-setup.exe)
stage_end

stage_start "installer run silently under Wine"
target='C:\sanma-check'
"$WINE" "$installer" /S "/D=$target" > /dev/null 2>&1
installed=$(WINEDEBUG=-all "$WINE" winepath -u "$target" 2>/dev/null | tr -d '\r')
[[ -f "$installed/bin/sanma.exe" ]] || { echo "   nothing installed in $installed"; exit 1; }
# The installed program alone: no WINEPATH, no plugin path; everything it needs is beside it.
(unset WINEPATH; expect 0 "$installed/bin/sanma.exe" --version)
[[ -f "$installed/share/sanma/DATA/data_3D.txt" && -f "$installed/bin/translations/qtbase_zh_CN.qm" ]] ||
  { echo "   the installed tree lacks the sample data or the translations"; exit 1; }
"$WINE" "$installed/Uninstall.exe" /S > /dev/null 2>&1 || true
stage_end
rm -rf "$work"

echo
echo "Windows build: $installer"
printf '%s\n' "${TIMES[@]}"
if ((RUN_TESTS)); then
  grep -E "tests passed|tests failed" build/windows/ctest.log | tail -n 1 | sed 's/^/Wine programs: /'
  echo "Wine: $WINE_COUNT"
fi

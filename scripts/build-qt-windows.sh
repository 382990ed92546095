#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows (mingw-w64, posix threads) from
# Debian's own qt6-base source: the same version as the host Qt, whose tools
# (moc, rcc, uic) the cross build uses. Only what ホルミナ needs is switched on.
#
# The result goes into a cache folder outside the checkout, keyed by the Qt
# version and these options, and is reused when present:
#   ${HORUMINA_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/horumina}/qt-<version>-win64-<key>
# The only line on stdout is that prefix; what the run is doing goes to stderr,
# at least once a minute while a step runs (the build: ninja's steps done of
# all). Safe to run again, and twice at once: a second run waits for the first
# (a lock beside the work folder) and then finds its result.
# shellcheck source=strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/strict.sh"
# shellcheck source=progress.sh
. "$(dirname "$0")/progress.sh"

triple=x86_64-w64-mingw32
jobs=${HORUMINA_QT_JOBS:-$(nproc)}
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
upstream=${debian_version%%+*}
upstream=${upstream%%-*}

# What the Windows program needs: Core, Gui, Widgets, Test, the windows and
# offscreen platform plugins, PNG, JPEG (the batch-file mark) and ICO; every
# third-party library from Qt's own copy, so the DLLs depend on nothing else.
options=(
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF
  -DINPUT_opengl=no
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_freetype=ON -DFEATURE_jpeg=ON -DFEATURE_png=ON -DFEATURE_ico=ON
)
key=$(printf '%s\n' "$debian_version" "${options[@]}" | sha256sum | cut -c1-12)
cache=${HORUMINA_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/horumina}
prefix=$cache/qt-$upstream-win64-$key

work=$cache/work-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The work folder is emptied at the start: only the holder of the lock may.
mkdir -p "$cache"
exec 9>"$work.lock"
if ! flock -n 9; then
  echo "$progress_name: another run is building this Qt in $work; waiting for it" >&2
  until flock -w "${HORUMINA_PROGRESS_SECONDS:-60}" 9; do
    progress_line "waiting for the other run" "$work/build.log"
  done
  if [ -f "$prefix/.complete" ]; then
    echo "$progress_name: the other run finished it after $((SECONDS / 60)) min" >&2
    echo "$prefix"
    exit 0
  fi
fi
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/src"

# --- Debian's source, through an apt configuration of our own -----------------
# The machine's apt sources stay untouched: a deb-src line for the archive and
# suite that apt already uses, with lists kept in the work folder.
uri=$(awk '/^URIs:/ { sub(/^URIs: */, ""); print; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
if [ -z "$uri" ]; then
  uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) { print $i; exit } }' \
        /etc/apt/sources.list 2>/dev/null)
fi
# shellcheck source=/dev/null
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uri:-http://deb.debian.org/debian} $suite main" \
  >"$work/apt/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$work/apt/lists" -o APT::Sandbox::User=root)
# Run in the background with its output in a log: each step chained, since a
# shell's -e does not reach a function called as the left side of ||.
fetch_source() {
  apt-get "${apt_private[@]}" update -qq &&
    (cd "$work/src" && apt-get "${apt_private[@]}" source --download-only -qq "qt6-base=$debian_version") &&
    (cd "$work/src" && tar -xf qt6-base_*.orig.tar.xz && tar -xf qt6-base_*.debian.tar.xz)
}
echo "$progress_name: fetching and unpacking Debian's qt6-base $debian_version" >&2
run_with_progress "fetching Debian's qt6-base" "$work/fetch.log" fetch_source ||
  { tail -n 20 "$work/fetch.log" >&2; exit 1; }

cd "$work/src"
source_dir=$(find . -maxdepth 1 -type d -name 'qtbase-*' -print -quit)
[ -n "$source_dir" ] || { echo "$progress_name: no qtbase folder in the source package" >&2; exit 1; }
source_dir=$work/src/${source_dir#./}
# Of Debian's patches only the upstream security fixes concern a Windows
# target; the others adapt Qt to Debian's own packaging.
{ grep -E '^cve-' debian/patches/series || true; } | while read -r patch _; do
  patch -d "$source_dir" -p1 -s <"debian/patches/$patch"
done

# --- Configure and build ----------------------------------------------------------
cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

echo "$progress_name: configuring" >&2
run_with_progress "configuring" "$work/configure.log" \
  cmake -S "$source_dir" -B "$work/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${options[@]}" || { tail -n 40 "$work/configure.log" >&2; exit 1; }
echo "$progress_name: configured after $((SECONDS / 60)) min; building with -j$jobs" >&2
run_with_progress "building Qt" "$work/build.log" cmake --build "$work/build" -j "$jobs" ||
  { tail -n 60 "$work/build.log" >&2; exit 1; }
echo "$progress_name: built after $((SECONDS / 60)) min ($(ninja_steps "$work/build.log")); installing" >&2
run_with_progress "installing" "$work/install.log" cmake --install "$work/build" ||
  { tail -n 20 "$work/install.log" >&2; exit 1; }

touch "$prefix/.complete"
rm -rf "$work"
echo "$progress_name: done in $((SECONDS / 60)) min $((SECONDS % 60)) s: $prefix" >&2
echo "$prefix"

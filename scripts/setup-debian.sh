#!/usr/bin/env bash
# Installs, once, every Debian package that building, running and testing
# ホルミナ needs. Safe to run again: it asks apt only for what is missing.
#   setup-debian.sh             building and running
#   setup-debian.sh --test      and everything the full test run uses (all below)
#   setup-debian.sh --windows   and the Windows stage: mingw-w64, wine, the X tools
# shellcheck source=strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/strict.sh"

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libgtest-dev googletest libbenchmark-dev
  fonts-ipafont-gothic
  xvfb xauth
)

windows_packages() {
  # The -posix compilers: the -win32 flavour has no std::thread/std::mutex.
  local i686=g++-mingw-w64-i686-posix
  apt-cache show "$i686" >/dev/null 2>&1 || i686=g++-mingw-w64-i686
  packages+=(g++-mingw-w64-x86-64-posix "$i686" wine wine64 locales xz-utils patch
             x11-utils openbox xdotool imagemagick)
}

for group in "$@"; do
  case $group in
    # The checks of the test run, fuzzing (clang), the task schema (xmllint), and the Windows stage.
    --test) packages+=(clang libclang-rt-14-dev clang-format shellcheck libxml2-utils); windows_packages ;;
    --windows) windows_packages ;;
    *) echo "setup-debian: unknown option $group (--test, --windows)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

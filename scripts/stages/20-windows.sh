#!/usr/bin/env bash
# The Windows side: the plain C++ parts (script core, platform layer, shell
# namespace) cross-built with mingw-w64 and tested under wine; the 32-bit
# Windows build compiled too (this machine cannot run 32-bit code).
# Safe to run again: installs only what is missing, reuses the build folders.
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
started=$SECONDS

# --- What the stage needs from Debian -----------------------------------------
# The -posix compilers: the -win32 flavour has no std::thread/std::mutex.
i686=g++-mingw-w64-i686-posix
apt-cache show "$i686" >/dev/null 2>&1 || i686=g++-mingw-w64-i686
packages=(g++-mingw-w64-x86-64-posix "$i686" wine wine64 locales googletest cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
configure() {  # build folder, toolchain file
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORUMINA_WITH_GUI=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$2" >/dev/null
}

# --- 64-bit: build and test under wine ------------------------------------------
win64=$top/build-win64
configure "$win64" toolchain-mingw64.cmake
cmake --build "$win64" -j "$jobs"

# The prefix (wine's C: drive) and the HOME it links the user folders into
# both live in the build folder; ctest sets the same for every test.
export WINEPREFIX=$win64/wineprefix WINEDEBUG=-all HOME=$win64/wine-home
mkdir -p "$HOME/Desktop" "$WINEPREFIX"
# One persistent server and a ready prefix before the first test, detached
# from our output: otherwise every test pays the start-up, and a server that
# holds a pipe open can keep a reader waiting.
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
wineserver -p </dev/null >/dev/null 2>&1 || echo "(a wine server for this prefix runs already)"
wineboot -i </dev/null >/dev/null 2>&1
echo "wine ready after $((SECONDS - started)) s"

ctest --test-dir "$win64" --output-on-failure -j "$jobs"

# --- 32-bit: build only -----------------------------------------------------------
win32=$top/build-win32
configure "$win32" toolchain-mingw32.cmake
cmake --build "$win32" -j "$jobs"

echo "Windows stage done in $((SECONDS - started)) s"

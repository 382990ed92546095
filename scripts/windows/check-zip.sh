#!/usr/bin/env bash
# The zip as a Windows user gets it: unpacked into an empty folder in a fresh
# wine prefix, horumina.exe started there with nothing else on its path. The
# main window must appear: proof that nothing it loads is missing.
# Usage: check-zip.sh ZIP WORK_FOLDER
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
zip=$(realpath "$1")
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

fresh_work_folder "$work"
trap 'stop_wine; stop_display' EXIT
start_display

prepare_prefix "$work/prefix"
target=$WINEPREFIX/drive_c/ホルミナ
mkdir -p "$target"
(cd "$target" && cmake -E tar xf "$zip")
exe=$(find "$target" -name horumina.exe -print -quit)
[ -n "$exe" ] || { echo "check-zip: no horumina.exe in $zip" >&2; exit 1; }

# What a release carries beside the program: the Japanese readme as Notepad
# reads it (UTF-8 with a byte-order mark, CR LF), naming the minimum Windows,
# and a licence text for the program and for every kind of file shipped.
top=$(dirname "$exe")
fail() { echo "check-zip: $*" >&2; exit 1; }
[ -f "$top/readme.txt" ] || fail "no readme.txt beside horumina.exe"
[ "$(head -c 3 "$top/readme.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "readme.txt has no UTF-8 byte-order mark"
grep -q $'[^\r]$' "$top/readme.txt" && fail "readme.txt has a line without CR LF"
grep -q 'Windows 10 または Windows 11' "$top/readme.txt" || fail "readme.txt does not name the minimum Windows"
for text in README.txt horumina.txt qt6-base-copyright.txt LGPL-3.txt GPL-3.txt \
            gcc-mingw-w64-copyright.txt mingw-w64-copyright.txt; do
  [ -s "$top/LICENSES/$text" ] || fail "LICENSES/$text is missing or empty"
done
grep -q 'MIT License' "$top/LICENSES/horumina.txt" || fail "LICENSES/horumina.txt is not the MIT licence"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$top/LICENSES/LGPL-3.txt" || fail "LICENSES/LGPL-3.txt is not the LGPL"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$top/LICENSES/gcc-mingw-w64-copyright.txt" ||
  fail "the GCC runtime's licence lacks its exception"
grep -q 'winpthreads' "$top/LICENSES/mingw-w64-copyright.txt" || fail "no licence for libwinpthread-1.dll"
grep -q 'apt-get source qt6-base=' "$top/LICENSES/README.txt" || fail "LICENSES/README.txt does not say where Qt's source is"

# The readme as Japanese freeware has it, section by section (a heading is a
# line underlined with dashes): each section there, holding what a user
# looks for in it.
# awk reads the file itself and to its end: under pipefail a reader that
# stops early fails the pipeline when its writer is still writing (SIGPIPE).
section() {  # HEADING FILE: the lines of that section, CR removed
  awk -v heading="$1" '
    { sub(/\r$/, "") }
    done { next }
    /^-+$/ && NR > 1 { if (inside) done = 1; else inside = (previous == heading); previous = ""; next }
    { if (inside && previous != "") print previous; previous = $0 }
    END { if (inside && !done && previous != "") print previous }' "$2"
}
needs() {  # HEADING TEXT...: the readme has the section, holding every TEXT
  local heading=$1 body
  shift
  body=$(section "$heading" "$top/readme.txt")
  [ -n "$body" ] || fail "readme.txt has no section $heading"
  for text in "$@"; do
    grep -qF -- "$text" <<<"$body" || fail "readme.txt: $heading does not say $text"
  done
}
needs 動作環境 'Windows 10 または Windows 11'
needs 免責 無保証 自分の責任
needs 'ダウンロードした zip について' SmartScreen プロパティ 許可する ブロックの解除
needs 削除のしかた レジストリ 解除
# What a scheduled plan depends on, and what the program really does with a run.
needs 'フォルダを移す・新しい版にする・削除するとき' 登録 解除 'タスク スケジューラ ライブラリ'
needs '予約 (自動で実行する)' '5 時間 55 分' '4 MB' 次にサインインしたとき 'ほかのユーザーが変更できる' '%LOCALAPPDATA%\Programs'
needs 起動のしかた '%LOCALAPPDATA%\Programs\horumina-' '「予約」を使うなら'
needs ライセンス 'LICENSES\horumina.txt' MIT
# The unpacking example names the folder the zip really unpacks into.
folder=$(realpath --relative-to="$target" "$top" | sed 's|/|\\|g; s|^[.]$||')
needs 起動のしかた "${folder:+\\$folder}\\horumina.exe"
# The newest entry of the history comes first: the zip's version and a date.
history=$(section 更新履歴 "$top/readme.txt")
history=$(grep -m1 . <<<"$history" || true)
version=$(basename "$zip" .zip | sed -n 's/^horumina-\(.*\)-win64$/\1/p')
grep -qE "^[0-9]{4}/[0-9]{2}/[0-9]{2} +${version//./\\.}\$" <<<"$history" ||
  fail "the history's first entry is \"$history\", not the date and version $version"

# The licences' guide in Japanese, the English kept below it, and naming a
# library built into the DLLs exactly when its own texts are in them.
guide=$top/LICENSES/README.txt
grep -q 'ライセンス' "$guide" || fail "LICENSES/README.txt is not in Japanese"
grep -q 'Where the Qt source comes from' "$guide" || fail "LICENSES/README.txt lost its English part"
while IFS='|' read -r library marker; do
  named=no shipped=no
  grep -qw -- "$library" "$guide" && named=yes
  [ -n "$(find "$top" -iname '*.dll' -exec env LC_ALL=C grep -l -a -F -- "$marker" {} +)" ] && shipped=yes
  [ "$named" = "$shipped" ] || fail "LICENSES/README.txt names $library: $named; in the DLLs: $shipped"
done <<'EOF_LIBRARIES'
zlib|inflate 1.
PCRE2|quantifier does not follow a repeatable item
libpng|libpng version 1.
libjpeg|Not a JPEG file: starts with
FreeType|autofitter
HarfBuzz|HB_OPTIONS
md4c|Aborted from enter_block() callback.
EOF_LIBRARIES

# The program file as Windows reads it before running a line of it: a
# manifest (Common Controls 6, Windows 10/11, per-monitor DPI v2), a header
# that older Windows refuse, and a version block naming the product with the
# zip's version (texts in UTF-16, as the block stores them).
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
holds() { LC_ALL=C grep -q -a -F -- "$1" "$exe"; }
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'MajorSubsystemVersion[[:space:]]*10$' <<<"$headers" || fail "horumina.exe does not ask for Windows 10"
holds 'Microsoft.Windows.Common-Controls' || fail "no Common Controls 6 in the manifest"
holds '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' || fail "the manifest names no supported Windows"
holds 'PerMonitorV2' || fail "the manifest declares no per-monitor DPI awareness"
holds "$(utf16 'ホルミナ')" || fail "the version block does not name ホルミナ"
# An ASCII text in UTF-16 holds NUL bytes, which no shell string can: a
# pattern of its bytes instead.
version_utf16=$(printf '%s' "$version" | sed 's/[.]/\\./g; s/\(\\\.\|[^\\]\)/\1\\x00/g')
LC_ALL=C grep -q -a -P -- "$version_utf16" "$exe" || fail "the version block does not carry the zip's version $version"

# The icon as the program file carries it, each image found by its header:
# 16 and 32 pixels in 16 colours, 24 and 48 in 32-bit colour (a bitmap's
# header gives twice the height: colour and mask), 256 as a PNG with alpha.
le32() { printf '\\x%02x\\x%02x\\x00\\x00' $(($1 % 256)) $(($1 / 256)); }
for image in 16:4 24:32 32:4 48:32; do
  size=${image%:*} bits=${image#*:}
  LC_ALL=C grep -q -a -P -- "\\x28\\x00\\x00\\x00$(le32 "$size")$(le32 $((2 * size)))\\x01\\x00$(printf '\\x%02x' "$bits")\\x00" "$exe" ||
    fail "horumina.exe has no $size-pixel icon image of $bits bits"
done
LC_ALL=C grep -q -a -P -- 'IHDR\x00\x00\x01\x00\x00\x00\x01\x00\x08\x06' "$exe" ||
  fail "horumina.exe has no 256-pixel icon image (PNG with alpha)"

# Only the system's own folders on the path: the DLLs must come from the zip.
export WINEPATH=""
(cd "$(dirname "$exe")" && wine "$exe" >"$work/horumina.log" 2>&1) &
program_started() {  # WHAT: the main window must appear within 30 s
  if ! wait_for_main_window 30 >/dev/null; then
    echo "check-zip: the main window did not appear $1" >&2
    cat "$work/horumina.log" >&2
    exit 1
  fi
}
program_started ""

# A user whose Desktop is redirected to a drive that is gone (a network
# drive, a removed disk): the program still starts, at the profile folder.
wineserver -k >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  /v Desktop /t REG_EXPAND_SZ /d 'Q:\gone\Desktop' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' \
  /v Desktop /d 'Q:\gone\Desktop' /f >/dev/null 2>&1
(cd "$(dirname "$exe")" && wine "$exe" >"$work/horumina.log" 2>&1) &
program_started "with the Desktop on a missing drive"
echo "check-zip: $(basename "$zip") ($(du -k "$zip" | cut -f1) KiB) starts in a fresh prefix," \
  "also with the Desktop on a missing drive"

# shellcheck shell=bash
# Sourced by the Windows checks. prepare_prefix DIR: a wine prefix of our own,
# made ready for Qt programs; afterwards WINEPREFIX and the other WINE*
# variables name it, and one persistent wine server runs for it until
# stop_wine. start_display: a virtual X display (DISPLAY) until stop_display.
# wait_for_main_window: the X window of ホルミナ's main window, once shown.
# fresh_work_folder DIR: DIR emptied, with a HOME of its own (and its Desktop).
# A script that sources this file starts again first without address
# randomisation (fixed-layout.sh), unless it already runs so.

# shellcheck source=fixed-layout.sh
. "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"

prepare_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  # No install prompts for Mono or Gecko: nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  # The prefix first, the persistent server after it: the other way round has
  # left a prefix where every start waited ten seconds for its services.
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -p </dev/null >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/.horumina-ready" ]; then
    # A hidden window otherwise waits for a window manager that may not be
    # there; unmanaged windows draw their own frames.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "${HORUMINA_WINE_MANAGED:-N}" /f >/dev/null 2>&1
    # The Japanese font, registered as Windows registers an installed font, so
    # that Qt's Windows font database finds it whatever the host has.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$fonts/"
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
      /v 'IPAPGothic (TrueType)' /d ipagp.ttf /f >/dev/null 2>&1
    # Wine's own captions (title bars, when it draws them) in Japanese too.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
    touch "$WINEPREFIX/.horumina-ready"
  fi
}

# Wine's Task Scheduler service, which Windows runs from its start and wine
# only when asked. In a new prefix the service database stays locked while
# wine's first start finishes (20 s and more on a busy machine): asked again,
# for up to two minutes, until the service runs.
start_task_scheduler() {
  for _ in $(seq 120); do
    case $(wine net start schedule 2>&1 </dev/null) in
      *successfully* | *already*) return 0 ;;
    esac
    sleep 1
  done
  return 1
}

stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
}

start_display() {  # the screen HORUMINA_SCREEN (WIDTHxHEIGHT), 1024x768 unless set
  local display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 "${HORUMINA_SCREEN:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
  HORUMINA_XVFB=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start on $display" >&2
  return 1
}

stop_display() {
  [ -z "${HORUMINA_XVFB:-}" ] || kill "$HORUMINA_XVFB" 2>/dev/null || true
}

wait_for_main_window() {  # seconds; prints the window id, fails when none
  local window tries=$(($1 * 10))
  for _ in $(seq "$tries"); do
    window=$(xdotool search --onlyvisible --name 'バックアップ自動ファイル作成' 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

fresh_work_folder() {
  rm -rf "$1"
  mkdir -p "$1/home/Desktop"
  export HOME=$1/home
}

# shellcheck shell=bash
# Sourced before anything else by every script that runs wine, while its
# arguments are still those it was given: the script starts again with them,
# with address randomisation off, a setting that every process it starts
# inherits (wine, the suites, cmd, XCOPY).
#
# Debian's wine64 loader is a program at a fixed address (0x7d000000) with
# no preloader, and the kernel puts its heap a random distance above it.
# Now and then that heap covers the page at 0x7ffe0000 that every Windows
# process maps (the shared user data), and the new process dies while it
# loads: "failed to map the shared user data: c0000018", which its parent
# sees as ERROR_INTERNAL_ERROR and cmd as a command it does not recognise.
# Measured here: 1 start in 2,500 failed so with randomisation, enough to
# fail a suite that starts a few thousand processes every few runs.
# Where setarch is missing or the switch is refused (some containers), the
# script goes on as it is.
if [ -z "${HORUMINA_FIXED_LAYOUT:-}" ] && setarch "$(uname -m)" -R true >/dev/null 2>&1; then
  export HORUMINA_FIXED_LAYOUT=1
  exec setarch "$(uname -m)" -R bash "$0" "$@"
fi

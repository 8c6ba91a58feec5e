#!/usr/bin/env bash
# Reads every drop-down list of the three programs over AT-SPI, as a screen
# reader does, with the real windows on a private Xvfb server and a private
# session bus (on which the accessibility bus starts):
#   screen-reader-test.sh BUILD_DIR
# Needs Xvfb, xdotool, at-spi2-core, dbus-daemon, python3-dbus and python3-gi; BUILD_DIR
# holds the programs and tavo (which makes the saves loaded).
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
common_init screen-reader
expect_arguments $# 1 1 BUILD_DIR
build=$(realpath "$1")

start_xvfb 1024x768 -br
# The session bus ends with the script, and the accessibility bus it started
# with it.
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
on_exit "kill $bus_pid"
# Debian's Python, which has the D-Bus module.
/usr/bin/python3 "$common_root/tests/linux/screen_reader_lists.py" "$build" "$work"

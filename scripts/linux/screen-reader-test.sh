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
# with it. Their output, and that of the services they start (the
# accessibility registry's), is shown if the check fails.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" >"$work/buses.log" 2>&1 &
on_exit "kill $!"
wait_for_started "$work/bus-address" "$work/buses.log" "the session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
# Debian's Python, which has the D-Bus module.
/usr/bin/python3 "$common_root/tests/linux/screen_reader_lists.py" "$build" "$work" ||
    { echo "the buses' output:"; cat "$work/buses.log"; fail "the check failed, as it says above"; }

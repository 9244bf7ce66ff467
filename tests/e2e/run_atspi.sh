#!/usr/bin/env bash
# The accessibility end-to-end test: the built binary seen through AT-SPI, on a session
# bus of its own so that no desktop's bus is touched. Debian's own Python on purpose:
# pyatspi is Debian's python3-pyatspi.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: run_atspi.sh <path to the built quillory> <major.minor version>" >&2; exit 2; }
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi.py" "$1" "$2"

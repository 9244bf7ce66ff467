#!/usr/bin/env bash
# The end-to-end test: the built binary in its own Xvfb, looked at from outside.
# Debian's own Python on purpose: the checks use its standard library only.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: run_e2e.sh <path to the built quillory> <major.minor version>" >&2; exit 2; }
exec /usr/bin/python3 "$(dirname "$0")/e2e.py" "$1" "$2"

#!/usr/bin/env bash
# The scipy peer of bench/smoothing_peaks: times savgol_filter and find_peaks on the pattern of
# the file $1 and writes one "name seconds-per-call" line each to the file $2.
# Debian's python3-scipy is installed when /usr/bin/python3 lacks it.
set -eu
py=/usr/bin/python3
if ! "$py" -c 'import scipy.signal' 2>/dev/null; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
    { $sudo apt-get install -y python3-scipy || { $sudo apt-get update && $sudo apt-get install -y python3-scipy; }; } >&2
fi
exec "$py" "$(dirname "$0")/scipy_peer.py" "$@"

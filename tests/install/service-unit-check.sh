#!/usr/bin/env bash
# Checks an installed kwaderholm-server@.service: the lines that make it run
# a world as an operator expects (its own user and directory, the options
# file, the console FIFO, SIGTERM, restarts, the journal, the hardening),
# then systemd's own verifier on an instance of it, with the server taken
# from the tree the unit was installed with. Any word of the verifier (an
# unknown key, a missing program or manual page) fails the check.
# Usage: service-unit-check.sh UNIT_FILE SERVER_EXE MAN_DIR
set -euo pipefail
unit=$1
server=$2
man_dir=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
[ -f "$unit" ] || { echo "FAIL: no unit at $unit"; exit 1; }
for line in \
    'ExecStart=/usr/bin/kwaderholm-server --console-fifo /run/kwaderholm/%i/console $KWADERHOLM_SERVER_OPTS' \
    'EnvironmentFile=/etc/kwaderholm/%i.conf' \
    'DynamicUser=yes' \
    'StateDirectory=kwaderholm/%i' \
    'WorkingDirectory=/var/lib/kwaderholm/%i' \
    'RuntimeDirectory=kwaderholm/%i' \
    'RuntimeDirectoryMode=0700' \
    'KillSignal=SIGTERM' \
    'Restart=on-failure' \
    'StandardOutput=journal' \
    'NoNewPrivileges=yes' \
    'ProtectSystem=strict' \
    'ProtectHome=yes' \
    'PrivateTmp=yes' \
    'CapabilityBoundingSet=' \
    'WantedBy=multi-user.target'; do
    grep -qxF "$line" "$unit" || fail "the unit lacks '$line'"
done
# Nothing writable outside its own directories, and the password never on
# a command line.
grep -q '^ReadWritePaths=' "$unit" && fail "the unit opens paths for writing"
grep -q 'KWADERHOLM_PASSWORD' "$unit" && fail "the unit names the password"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/units"
instance="$scratch/units/kwaderholm-server@check.service"
sed "s|/usr/bin/kwaderholm-server|$server|" "$unit" >"$instance"
grep -qF "ExecStart=$server " "$instance" || fail "the server's path in ExecStart was not found"
said=$(MANPATH="$man_dir" SYSTEMD_LOG_COLOR=0 systemd-analyze verify "$instance" 2>&1) || fail "systemd-analyze verify failed"
[ -z "$said" ] || fail "systemd-analyze verify: $said"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "service unit check passed"

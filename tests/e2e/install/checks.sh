# shellcheck shell=bash
# Sourced by the install and package tests: failure reports and a temporary folder of the run's
# own (tests run in parallel), removed on exit.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a command quietly; its output is shown only when it fails.
quietly() {
    local log
    log=$(mktemp "$work/log.XXXXXX")
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "$*"
    }
}

work=$(mktemp -d "${TMPDIR:-/tmp}/torvik-$(basename "$0" .sh).XXXXXX")
# The programs report resolved paths (/proc/self/exe); compare with the same spelling.
work=$(cd "$work" && pwd -P)
trap 'rm -rf "$work"' EXIT

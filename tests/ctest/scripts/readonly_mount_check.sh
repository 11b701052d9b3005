#!/usr/bin/env bash
# readonly_mount_check.sh BINARY SAMPLE WORK_DIR
# "save export" and "save inspect" on a data folder seen through a read-only bind mount (a
# backup disk, a read-only share): both succeed, read what a read-write open reads, and leave
# the folder exactly as it was. Once for a save closed cleanly, once for a save whose writer was
# killed with writes still in the write-ahead log. The mount lives in a private mount namespace
# (unshare -m), so it needs root; elsewhere the check is skipped (exit 77).
set -euo pipefail
binary=$1 sample=$2 work=$3

skip() { echo "readonly_mount_check: SKIPPED: $*"; exit 77; }
fail() { echo "readonly_mount_check: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "a read-only bind mount needs root (running as uid $(id -u))"
unshare -m true 2>/dev/null || skip "unshare -m (a private mount namespace) is not available here"

rm -rf "$work"
mkdir -p "$work/data" "$work/view" "$work/home"
data=$work/data view=$work/view

game() {
  env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
      XDG_STATE_HOME="$work/home/state" "$binary" "$@"
}

# Every file of the folder with its size, time and content digest.
listing() {
  (cd "$data" && find . -type f -printf '%p %s %T@ ' -exec sha256sum {} \; | sort)
}

# Reads the folder read-write (the reference), then through the read-only mount; NAME labels
# the outputs in WORK_DIR.
check_read_only() {
  local name=$1
  game save export --data-dir "$data" >"$work/$name.export.json" || fail "$name: export of the writable folder failed"
  game save inspect --data-dir "$data" >"$work/$name.inspect.json" || fail "$name: inspect of the writable folder failed"
  local before
  before=$(listing)
  export -f game
  export binary work
  if ! unshare -m bash -euc '
      mount --make-rprivate /
      mount --bind "$1" "$2"
      mount -o remount,bind,ro "$2"
      if touch "$2/probe" 2>/dev/null; then echo "the bind mount is writable" >&2; exit 1; fi
      game save export --data-dir "$2" >"$3.ro-export.json"
      game save inspect --data-dir "$2" >"$3.ro-inspect.json"
    ' check "$data" "$view" "$work/$name" 2>"$work/$name.ro.err"; then
    cat "$work/$name.ro.err" >&2
    fail "$name: export or inspect failed on the read-only bind mount"
  fi
  cmp -s "$work/$name.export.json" "$work/$name.ro-export.json" ||
    fail "$name: the read-only export differs from the writable one"
  cmp -s "$work/$name.inspect.json" "$work/$name.ro-inspect.json" ||
    fail "$name: the read-only inspect differs from the writable one"
  [ "$(listing)" = "$before" ] || fail "$name: reading changed the folder: $(listing)"
  # The mount died with its namespace.
  [ -z "$(ls -A "$view")" ] || fail "$name: the bind mount outlived its namespace"
}

game save import "$sample" --data-dir "$data" >/dev/null || fail "save import failed"
game simulate --now 1700000000 --seconds 1 --data-dir "$data" >/dev/null || fail "simulate failed"
[ ! -e "$data/brightmill.db-wal" ] || fail "a clean close left a write-ahead log"
check_read_only closed

# A writer killed after committing: its last writes are only in the write-ahead log.
if python3 -c 'import sqlite3' 2>/dev/null; then
  python3 - "$data/brightmill.db" <<'EOF'
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA wal_autocheckpoint = 0")
db.execute("UPDATE save_values SET int_value = 4242 WHERE key = 'money'")
os._exit(0)  # no close, no checkpoint: as if killed
EOF
  [ -s "$data/brightmill.db-wal" ] || fail "the killed writer left no write-ahead log"
  check_read_only killed_writer
  grep -q '"value": *4242' "$work/killed_writer.ro-export.json" ||
    fail "the read-only export missed the writes in the write-ahead log"
else
  echo "readonly_mount_check: python3 with sqlite3 is missing: the killed-writer case is skipped"
fi
echo "readonly_mount_check: export and inspect read the read-only bind mount and left no file"

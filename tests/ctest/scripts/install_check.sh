#!/usr/bin/env bash
# install_check.sh CASE BUILD_DIR SOURCE_DIR BINARY WORK_DIR
set -euo pipefail
case_name=$1 build=$2 source=$3 binary=$4 work=$5
app_id=org.brightmill.Brightmill
rm -rf "$work"
mkdir -p "$work"

fail() { echo "install_check $case_name: $*" >&2; exit 1; }

case "$case_name" in
installed_run)
  # Outside the build and source trees, which may be hidden from the installed game below.
  outside=$(mktemp -d)
  trap 'rm -rf "$outside"' EXIT
  prefix="$outside/prefix"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log"
  for file in bin/brightmill share/brightmill/Translation.txt share/brightmill/config/brightmill.toml \
              "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
              share/man/man6/brightmill.6 share/brightmill/Images/AppIcon.png; do
    [ -e "$prefix/$file" ] || fail "$file was not installed"
  done
  for size in 16 24 32 48 64 128 256 512; do
    [ -e "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}px icon"
  done
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry invalid"
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo invalid"
  man -l "$prefix/share/man/man6/brightmill.6" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] ||
    fail "man page does not render"
  grep -q '^\.SS simulate' "$prefix/share/man/man6/brightmill.6" || fail "man page lacks the simulate command"

  # The installed binary, started from elsewhere, must not need the source tree: where the
  # machine allows it (root), the source folder is covered by an empty one for the run.
  run="cd / && '$prefix/bin/brightmill' --version && '$prefix/bin/brightmill' simulate --seconds 1 --data-dir '$outside/data'"
  if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    unshare -m bash -c "mount -t tmpfs tmpfs '$source' && $run" >"$work/run.log" 2>&1 ||
      { cat "$work/run.log" >&2; fail "the installed game did not run with the source tree hidden"; }
  else
    echo "install_check: cannot hide the source tree here (needs root); running from / only"
    bash -c "$run" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the installed game did not run"; }
  fi
  grep -q "^brightmill " "$work/run.log" || fail "--version printed nothing"
  [ -e "$outside/data/brightmill.db" ] || fail "simulate stored no save"
  ;;
missing_assets)
  set +e
  "$binary" simulate --seconds 1 --data-dir "$work/data" --assets "$work/nowhere" 2>"$work/err.log"
  code=$?
  set -e
  [ "$code" -eq 8 ] || fail "exit code $code, wanted 8"
  grep -q "nowhere" "$work/err.log" || fail "the message does not name the folder"
  [ ! -e "$work/data/brightmill.db" ] || fail "a save was written without assets"
  ;;
incomplete_assets)
  cp -r "$source/assets" "$work/assets"
  rm "$work/assets/Translation.txt"
  set +e
  BRIGHTMILL_ASSETS="$work/assets" "$binary" simulate --seconds 1 --data-dir "$work/data" 2>"$work/err.log"
  code=$?
  set -e
  [ "$code" -eq 8 ] || fail "exit code $code, wanted 8"
  grep -q "Translation.txt" "$work/err.log" || fail "the message does not name the missing file"
  ;;
*) fail "unknown case" ;;
esac

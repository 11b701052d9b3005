#!/usr/bin/env bash
# Builds Brightmill with AddressSanitizer and UndefinedBehaviorSanitizer (preset asan) and runs
# every test under them: any report fails the run. Leaks inside system libraries are
# suppressed by tests/sanitizers/lsan.supp (never one of ours).
#   bash scripts/test-sanitizers.sh [ctest arguments, e.g. -R save_cli]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan
cmake --build --preset asan -j 4
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
# Every test that starts the desktop program: the gui_ entries and the invitation flow between
# real games.
desktop='^gui_|^InvitationProcessesTest\.'
ctest --preset asan -j 4 -E "$desktop" "$@"

# The desktop program's runs: SDL unloads the GL driver (Mesa's llvmpipe)
# before the leak check, so what the driver keeps could no longer be told from ours by its
# library. Preloaded, it stays mapped and its suppression applies.
driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
if [ -f "$driver" ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" LD_PRELOAD="$driver" ctest --preset asan -R "$desktop"
else
  ctest --preset asan -R "$desktop"
fi

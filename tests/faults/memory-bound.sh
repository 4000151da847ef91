# Sourced by the tests that play the real game with its memory held down:
#   bounded SPACE_MB PEAK_MB GAME ARGS...
# runs GAME with its address space limited to SPACE_MB, so that an allocation that runs away
# fails, and fails itself when the game's peak resident memory went past PEAK_MB. Sanitizer
# builds reserve terabytes of address space for their shadow: they get the sanitizer's own
# resident-memory watchdog instead, at twice PEAK_MB (the shadow, and freed blocks held back
# to catch late uses, take as much again as the game). The software GL renderer starts a
# thread (and its address space) per core: two, on every machine alike.
bounded() {
  local space=$1 peak=$2
  shift 2
  local report
  report=$(mktemp)
  local status=0
  # Matched on the whole output: grep -q leaving early would make ldd fail under pipefail.
  if [[ $(ldd "$1" 2>/dev/null) == *libasan* ]]; then
    peak=$((peak * 2))
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=$peak" LP_NUM_THREADS=2 \
      /usr/bin/time -f %M -o "$report" "$@" || status=$?
  else
    (ulimit -v $((space * 1024)) && LP_NUM_THREADS=2 exec /usr/bin/time -f %M -o "$report" "$@") ||
      status=$?
  fi
  local kilobytes
  kilobytes=$(tail -n 1 "$report")
  rm -f "$report"
  echo "peak resident memory: $((kilobytes / 1024)) MB (bound $peak MB)" >&2
  if [[ $status -eq 0 && $kilobytes -gt $((peak * 1024)) ]]; then
    echo "the peak resident memory ($((kilobytes / 1024)) MB) is past the bound of $peak MB" >&2
    status=3
  fi
  return $status
}

# Sourced by the tests that play the real game with its memory and its time held down:
#   bounded SPACE_MB PEAK_MB GAME ARGS...
# runs GAME with its address space limited to SPACE_MB, so that an allocation that runs away
# fails, and fails itself when the game's peak resident memory went past PEAK_MB, or when it
# ran for more than BOUND_SECONDS (60 unless set; the run is killed then, so a game that hangs
# on a file fails instead of holding the suite). Sanitizer builds reserve terabytes of address
# space for their shadow: they get the sanitizer's own resident-memory watchdog instead, at
# twice PEAK_MB (the shadow, and freed blocks held back to catch late uses, take as much again
# as the game), and three times the time. The software GL renderer starts a thread (and its
# address space) per core: two, on every machine alike.
bounded() {
  local space=$1 peak=$2
  shift 2
  local seconds=${BOUND_SECONDS:-60}
  local report
  report=$(mktemp)
  local status=0
  # Matched on the whole output: grep -q leaving early would make ldd fail under pipefail.
  if [[ $(ldd "$1" 2>/dev/null) == *libasan* ]]; then
    peak=$((peak * 2))
    seconds=$((seconds * 3))
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=$peak" LP_NUM_THREADS=2 \
      /usr/bin/time -f "%M %e" -o "$report" timeout -s KILL "$seconds" "$@" || status=$?
  else
    (ulimit -v $((space * 1024)) &&
      LP_NUM_THREADS=2 exec /usr/bin/time -f "%M %e" -o "$report" timeout -s KILL "$seconds" "$@") ||
      status=$?
  fi
  local kilobytes elapsed
  read -r kilobytes elapsed < <(tail -n 1 "$report")
  rm -f "$report"
  echo "peak resident memory: $((kilobytes / 1024)) MB (bound $peak MB); $elapsed s (bound $seconds s)" >&2
  if [[ $status -eq 137 ]]; then
    echo "the game ran past the bound of $seconds s and was stopped" >&2
    status=4
  elif [[ $status -eq 0 && $kilobytes -gt $((peak * 1024)) ]]; then
    echo "the peak resident memory ($((kilobytes / 1024)) MB) is past the bound of $peak MB" >&2
    status=3
  fi
  return $status
}

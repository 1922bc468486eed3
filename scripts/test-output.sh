# scripts/test's reporting: the whole output of the build and of the tests
# goes to a log, the terminal gets a progress line and the failures.
# Sourced, not run.

# Whether the progress line may be redrawn in place.
brisko_progress_in_place() { [ -t 2 ] && echo 1 || echo 0; }

# brisko_build_progress LOG: ninja's output on stdin goes to LOG; every tenth
# of the steps (or every step, on a terminal) shows as one short line.
brisko_build_progress() {
  awk -v logfile="$1" -v tty="$(brisko_progress_in_place)" '
    { print >> logfile; fflush(logfile) }
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), step, "/")
      tenth = int(step[1] * 10 / step[2])
      if (tty) printf "\rbuild: %d/%d", step[1], step[2] > "/dev/stderr"
      else if (tenth != shown) printf "build: %d/%d\n", step[1], step[2] > "/dev/stderr"
      shown = tenth
    }
    END { if (tty && shown != "") printf "\n" > "/dev/stderr" }'
}

# What a failed build said: the compiler's messages of each failed step, or
# the end of the log when no step failed (configuring did).
brisko_show_build_failure() {
  local log="$1"
  if grep -q '^FAILED: ' "$log"; then
    awk '/^FAILED: /{show=1} /^\[[0-9]+\/[0-9]+\]/{show=0} show' "$log" | head -n 400 >&2
  else
    tail -n 40 "$log" >&2
  fi
}

# brisko_ctest_progress LOG: ctest's output on stdin goes to LOG; the terminal
# gets each failed test with its output, a progress line every tenth of the
# tests (or every test, on a terminal), and ctest's closing summary.
brisko_ctest_progress() {
  awk -v logfile="$1" -v tty="$(brisko_progress_in_place)" '
    function progress() {
      tenth = int(done * 10 / total)
      if (tty) printf "\rtests: %d/%d, %d failed", done, total, failed > "/dev/stderr"
      else if (tenth != shown) printf "tests: %d/%d, %d failed\n", done, total, failed > "/dev/stderr"
      shown = tenth
    }
    function newline() { if (tty && shown != "") { printf "\n" > "/dev/stderr"; shown = "" } }
    { print >> logfile; fflush(logfile) }
    /^ *Start +[0-9]+: / { failure = 0; next }
    match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
      failure = 0
      split($1, count, "/")
      done++; total = count[2]
      if ($0 !~ /(Passed|\*\*\*Skipped|\*\*\*Not Run \(Disabled\)) +[0-9.]+ sec$/) {
        failed++; failure = 1
        newline()
        print
      }
      progress()
      next
    }
    /^[0-9]+% tests passed/ { summary = 1; failure = 0; newline() }
    summary || failure { print }'
}

# brisko_run_shuffled BIN LOG PROGRAM...: each test program once, all its
# cases in one process in a random order (BRISKO_TEST_SEED replays one), a
# few programs at a time. Each program's output goes to LOG; the terminal
# gets the failed cases and how to replay them.
brisko_run_shuffled() {
  local bin log="$2"
  bin="$(cd "$1" && pwd)"
  shift 2
  local seed="${BRISKO_TEST_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}"
  local out
  out="$(dirname "$bin")/shuffled"
  rm -rf "$out"
  mkdir -p "$out"
  brisko_say "shuffled with seed $seed (BRISKO_TEST_SEED=$seed replays this order)"
  local program name programs=()
  for name in "$@"; do
    [ -x "$bin/$name" ] || brisko_die "no test program $bin/$name"
    programs+=("$bin/$name")
  done
  for program in "${programs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$BRISKO_JOBS" ]; do wait -n || true; done
    name="$(basename "$program")"
    (
      cd "$bin/../tests"
      status=0
      timeout 3600 "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$out/$name.log" 2>&1 || status=$?
      echo "$status" >"$out/$name.status"
    ) &
  done
  wait
  local status passed=0 failed=0 overall=0 count
  for program in "${programs[@]}"; do
    name="$(basename "$program")"
    status="$(cat "$out/$name.status")"
    { echo "=== $name --gtest_shuffle --gtest_random_seed=$seed (exit $status)"; cat "$out/$name.log"; } >>"$log"
    count="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$out/$name.log" | tail -n 1)"
    passed=$((passed + ${count:-0}))
    count="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:$/\1/p' "$out/$name.log" | tail -n 1)"
    failed=$((failed + ${count:-0}))
    [ "$status" -eq 0 ] && continue
    overall=1
    brisko_say "FAILED: $name, shuffled (exit $status); replay: $program --gtest_shuffle --gtest_random_seed=$seed"
    if grep -q '^\[  FAILED  \] [0-9]* tests\{0,1\}, listed below:$' "$out/$name.log"; then
      awk '/^\[  FAILED  \] [0-9]+ tests?, listed below:$/{show=1} show' "$out/$name.log" >&2
    else
      # It ended before its summary (a crash or the time limit): the case it
      # was in and what it printed last.
      grep '^\[ RUN      \]' "$out/$name.log" | tail -n 1 >&2 || true
      tail -n 30 "$out/$name.log" >&2
    fi
  done
  echo "shuffled: $passed passed, $failed failed"
  return "$overall"
}

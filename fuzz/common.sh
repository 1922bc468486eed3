# Shared by fuzz/run and fuzz/smoke: the sanitized clang build of the fuzz
# targets, and one run of a target inside the sandbox. Sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

# The fuzz build alone needs clang, its sanitizer and libFuzzer runtimes, and
# the symbolizer for readable reports.
BRISKO_PACKAGES+=(clang libclang-rt-14-dev llvm)
BRISKO_FUZZ_BUILD="${BRISKO_FUZZ_BUILD:-$BRISKO_REPO/build-fuzz}"
# A debug build (assertions on) at -O1, as the sanitizers like it, with line
# tables only: reports still name files and lines, and the forty targets,
# each linking the whole program, build in far less time and room than with
# full debug information.
brisko_fuzz_flags="-O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -Xclang -fno-pch-timestamp"
BRISKO_CMAKE_ARGS=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRISKO_FUZZ=ON
  "-DCMAKE_C_FLAGS=$brisko_fuzz_flags" "-DCMAKE_CXX_FLAGS=$brisko_fuzz_flags"
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only)

# The names of the targets, from fuzz/fuzz_NAME.cpp.
brisko_fuzz_targets() {
  local file
  for file in "$BRISKO_REPO"/fuzz/fuzz_*.cpp; do
    [ -e "$file" ] && basename "$file" .cpp | sed 's/^fuzz_//'
  done
}

# brisko_fuzz_build NAME...: the sandbox and the named targets, nothing else.
brisko_fuzz_build() {
  local targets=() name
  for name in "$@"; do targets+=("fuzz_$name"); done
  brisko_build "$BRISKO_FUZZ_BUILD" Debug macbox "${targets[@]}"
  brisko_check_sandbox "$BRISKO_FUZZ_BUILD/bin/macbox"
}

# brisko_fuzz_exec NAME CORPUS LOG [LIBFUZZER-OPTION]...: runs the target
# inside the sandbox on CORPUS (where libFuzzer keeps what it finds) and its
# seeds, findings in CORPUS/../artifacts, libFuzzer's report in LOG (and on
# the standard output). A target may name more seed folders ("// seeds: DIR
# ...") and libFuzzer options ("// libFuzzer: -option=value ..."), paths
# relative to the repository, and options of the address sanitizer
# ("// asan: name=value:..."), after ours.
brisko_fuzz_exec() {
  local name="$1" corpus="$2" log="$3"
  shift 3
  local work source_file dir
  work="$(dirname "$corpus")"
  mkdir -p "$corpus" "$work/artifacts"
  source_file="$BRISKO_REPO/fuzz/fuzz_$name.cpp"
  local inputs=("$corpus") seeds=() own=()
  [ -d "$BRISKO_REPO/fuzz/corpus/$name" ] && inputs+=("$BRISKO_REPO/fuzz/corpus/$name")
  read -r -a seeds < <(sed -n 's|^// seeds: ||p' "$source_file" | head -n 1) || true
  for dir in "${seeds[@]}"; do inputs+=("$BRISKO_REPO/$dir"); done
  read -r -a own < <(sed -n 's|^// libFuzzer: ||p' "$source_file" | head -n 1) || true
  local asan_own asan_options
  asan_own="$(sed -n 's|^// asan: ||p' "$source_file" | head -n 1)"
  asan_options="abort_on_error=1:detect_leaks=0:symbolize=1${asan_own:+:$asan_own}"
  local options=(-artifact_prefix="$work/artifacts/" -print_final_stats=1 "${own[@]}" "$@")
  # A build folder outside the repository is shown to the sandbox too.
  local build=()
  case "$BRISKO_FUZZ_BUILD/" in
    "$BRISKO_REPO"/*) ;;
    *) build=(--ro "$BRISKO_FUZZ_BUILD") ;;
  esac
  (
    cd "$BRISKO_REPO"
    "$BRISKO_FUZZ_BUILD/bin/macbox" --ro "$BRISKO_REPO" "${build[@]}" --rw "$work" \
      --setenv ASAN_OPTIONS "$asan_options" \
      --setenv UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1" \
      --setenv ASAN_SYMBOLIZER_PATH "$(command -v llvm-symbolizer || true)" \
      -- "$BRISKO_FUZZ_BUILD/bin/fuzz_$name" "${options[@]}" "${inputs[@]}" 2>&1
  ) | tee "$log"
  return "${PIPESTATUS[0]}"
}

# The executions libFuzzer reports in its log.
brisko_fuzz_runs() {
  sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$1" | tail -n 1
}

# Shared by the fuzz scripts: the clang-14 libFuzzer build and a bounded run. Sourced, not run.
# Each script sets `root`, `seconds` and its extra libFuzzer arguments in "$@".
"$root/scripts/install-deps.sh" clang-14 libclang-rt-14-dev
out=${VG_FUZZ_BUILD:-$root/build-fuzz}
mkdir -p "$out"

# fuzz_build NAME SOURCE...: builds $out/NAME with libFuzzer, ASan and UBSan.
fuzz_build() {
  local name=$1
  shift
  clang++-14 -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$root/src" "$@" -o "$out/$name"
}

# fuzz_run NAME DICT CORPUS [extra libFuzzer args]: runs it for $seconds on the corpus.
fuzz_run() {
  local name=$1 dict=$2 corpus=$3
  shift 3
  cd "$out"
  exec "./$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
    -dict="$dict" -print_final_stats=1 "$@" "$corpus"
}

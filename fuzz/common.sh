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

# fuzz_run NAME DICT CORPUS [extra libFuzzer args]: runs it for $seconds on the corpus, with
# inputs up to $max_len bytes (default 64 KiB).
fuzz_run() {
  local name=$1 dict=$2 corpus=$3
  shift 3
  cd "$out"
  exec "./$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len="${max_len:-65536}" \
    -dict="$dict" -print_final_stats=1 "$@" "$corpus"
}

# fuzz_large_seeds CORPUS: seeds near the loader's 4 MiB limit, once: the whole content padded
# with spaces, and small objects by the megabyte (which the old depth guard parsed in minutes).
fuzz_large_seeds() {
  local corpus=$1
  [ -e "$corpus/large-padded.json" ] && return
  cmake -DDIR="$root/content" -DOUT="$corpus/large-padded.json" -P "$root/cmake/inline-content.cmake"
  head -c 4000000 /dev/zero | tr '\0' ' ' >>"$corpus/large-padded.json"
  awk 'BEGIN { printf "["; for (i = 0; i < 1300000; i++) printf "{},"; printf "{}]" }' >"$corpus/large-objects.json"
}

#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ for the given seconds (default 30), all at once, each
# over a corpus that starts from the seeds of data/ and tests/data/. Fails when a target finds
# something; the input that did it is left in build-fuzz/findings/.
# Usage: tools/fuzz.sh [seconds] [target...]   (targets: layout bmp settings state)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(layout bmp settings state)
out="$root/build-fuzz"
mkdir -p "$out/findings"

seed() {  # target, files...
  local dir="$out/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$dir/$(echo "${f#"$root"/}" | tr / _)"
  done
  return 0
}
shopt -s nullglob
seed layout "$root"/data/*/Data.dat "$root"/tests/data/*.dat
seed bmp "$root"/data/*/Kavo.bmp "$root"/tests/data/*.bmp
seed settings "$root"/tests/data/*.ini
seed state "$root"/tests/data/*.sav
# The state file the built-in line writes after its first seconds, made by the target itself.
mkdir -p "$out/corpus/state"
"$out/fuzz/fuzz_state" -write_seed="$out/corpus/state/builtin_after_start.sav" >/dev/null 2>&1

pids=()
for t in "${targets[@]}"; do
  "$out/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" >"$out/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -m1 'stat::number_of_executed_units' "$out/fuzz-$t.log" | awk '{print $2}')
    echo "fuzz $t: ${runs:-?} runs in ${secs} s, nothing found"
  else
    failed=1
    echo "fuzz $t: FOUND something; see $out/fuzz-$t.log and $out/findings/" >&2
    grep -m3 -E 'ERROR|runtime error|SUMMARY' "$out/fuzz-$t.log" >&2 || true
  fi
done
exit $failed

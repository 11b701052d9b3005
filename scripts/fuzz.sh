#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, Address + UB sanitizers), cuts small seeds from the
# shipped assets and runs each target for RUNS executions (default 10 million):
#   bash scripts/fuzz.sh [RUNS] [TARGET...]
# FUZZ_JOBS=N (default 1) splits each target's RUNS over N processes at once that share one
# corpus; they run at the lowest priority (nice 19), so a shared machine keeps its other work.
# Corpora grow in build/fuzz/corpus/TARGET, so runs of a target add up; a finding is written
# to build/fuzz/findings/. Each target's line of the summary gives its executions (all
# processes together), its speed per process and whether it ran clean.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10000000}"
shift || true
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j 4

build=build/fuzz
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/findings"

# Small seeds: a seed the size of a whole asset slows every execution down.
seed() {  # seed TARGET NAME < text
  mkdir -p "$seeds/$1"
  head -c 1500 > "$seeds/$1/$2"
}
head -n 12 assets/Scenes/CityView_current.jsonl | seed scene_data_fuzz layout
head -n 6 assets/Scenes/CityView_legacy.jsonl | seed scene_data_fuzz legacy
for model in assets/Models/Examples/House.json assets/Models/Ground/Street.json assets/Models/Buildings/Suburbs_1_a.json; do
  seed model_fuzz "$(basename "$model")" < "$model"
done
for entry in 02_ResidentialTownhouses 12_ResearchDepartment 13_Airport; do
  seed catalogue_fuzz "$entry" < "assets/BuildingPrefabProperties/$entry.json"
done
head -n 6 assets/ProductList.txt | seed product_list_fuzz products
grep -v '^#' assets/config/brightmill.toml | grep -v '^$' | seed config_fuzz shipped
printf '[save]\nsync_folder = "~/Sync"\n[features]\nrate_app_activated = true\n' | seed config_fuzz user
head -n 8 assets/Translation.txt | seed translation_fuzz table
seed save_document_fuzz sample < tests/ctest/data/save_cli_sample.json
printf '{"format":"brightmill-cloud/1","values":{"money":{"type":"int64","policy":"latest","value":5,"writtenAtMs":9},"lastTimeOnline":{"type":"datetime","policy":"latest","value":1700000000,"utcOffsetSeconds":3600,"writtenAtMs":3}}}' | seed cloud_copy_fuzz copy
printf '\x00{"name":"Delta","location":{"longitude":8.5,"latitude":47.3},"foundingDate":1690000000,"ceo":{"name":"Ann","competence":3,"salary":100,"ceoNumber":2},"userId":"abcd1234"}' | seed save_records_fuzz city
printf '\x81{"plotId":"Plot (1)","name":"Homes","level":2,"upgradeTimeRemaining":100,"buildingType":0,"buildingPropertiesId":"Suburbs","tenants":3.5}breakJson{"plotId":"Plot (2)"}breakJson' | seed save_records_fuzz buildings
printf '\x82{"name":"Acme","id":7,"companyHqId":"Plot (3)","products":[{"productId":1,"nameId":"Shoes","stock":5,"salePrice":2.5}],"demand":1.5}breakJson' | seed save_records_fuzz companies
printf '\x84{"properties":[{"key":"Plot (1)","value":3}]}' | seed save_records_fuzz plots
printf '\x83{"id":1,"name":"Jet","model":1,"colorVariant":2,"targetDestination":"Zurich"}breakJson' | seed save_records_fuzz airplanes
printf 'v\tmoney\tint64\tlatest\tNULL\t5\tNULL\t1\nv\tlastTimeOnline\tdatetime\tlatest\tNULL\t1700000000\t3600\t2\nv\tcityProperties\ttext\tlatest\teyJuYW1lIjoiQSJ9\tNULL\tNULL\t3\ns\ttheme\tint\tNULL\t1\ns\tfirstVersionPlayed\ttext\t1.4.0\n' | seed save_database_fuzz rows
printf '{"plotId":1,"money":5,"ratio":0.5,"open":true,"mood":1,"chief":{"name":"A","salary":3},"staff":[{"name":"B"}],"floors":[1,2],"lights":[true]}' | seed record_codec_fuzz office

for script in tests/play/*.script; do
  grep -v '^#' "$script" | seed play_script_fuzz "$(basename "$script")"
done

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$build"/fuzz/*_fuzz; do targets+=("$(basename "$binary")"); done
fi
jobs="${FUZZ_JOBS:-1}"
# UBSan reports stop the run like any other finding (by default it would print and go on).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$seeds/$target"
  logs="$build/logs/$target"
  rm -rf "$logs"
  mkdir -p "$logs"
  split=()
  [ "$jobs" -le 1 ] || split=(-jobs="$jobs" -workers="$jobs")
  # What a target needs of its own (see the target's header comment).
  own=(-max_len=4096)
  case "$target" in
    # A city that lives on between scripts keeps what a script allocated: every input would
    # look like a leak and be run again under LeakSanitizer. Real leaks still show when a
    # process ends. Short scripts: a few dozen commands.
    play_script_fuzz) own=(-max_len=1024 -detect_leaks=0) ;;
  esac
  if (cd "$logs" && nice -n 19 "../../fuzz/$target" -runs=$(( (runs + jobs - 1) / jobs )) "${split[@]}" \
        "${own[@]}" -timeout=10 -print_final_stats=1 -artifact_prefix="../../findings/$target-" \
        "../../corpus/$target" "../../seeds/$target" > run.log 2>&1); then
    result=clean
  else
    result="FINDING (see $logs and $build/findings/)"
  fi
  [ "$jobs" -gt 1 ] || mv "$logs/run.log" "$logs/fuzz-0.log"
  if grep -q '==ERROR\|runtime error:\|deadly signal\|Sanitizer' "$logs"/fuzz-*.log; then
    result="FINDING (see $logs and $build/findings/)"
  fi
  executions=$( (grep -ho 'stat::number_of_executed_units: *[0-9]*' "$logs"/fuzz-*.log || true) |
               awk '{ sum += $2 } END { print sum + 0 }')
  speed=$( (grep -ho 'stat::average_exec_per_sec: *[0-9]*' "$logs"/fuzz-*.log || true) |
          awk '{ sum += $2; n++ } END { print n ? int(sum / n) : "?" }')
  echo "$target: $executions executions, $speed per second and process: $result"
done

#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/), runs every figure next to its baseline
# in the same run and prints the table: medians, the ratio to the baseline and the goal.
#   bench/run.sh                 all figures
#   BENCH_REPETITIONS=15 bench/run.sh
# The machines are shared and noisy: figures are medians of repetitions that Google Benchmark
# interleaves at random, and the process figures alternate the program with its baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
reps=${BENCH_REPETITIONS:-9}
procs=${BENCH_PROCESS_RUNS:-11}
# The file of one huge value: one record whose password is this many bytes (store_bench's own
# LoadHugeValue row uses the same size).
huge=$((50 << 20))

scripts/deps.sh test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(store_bench make_store)
gui=$(grep -c '^MARROWFELD_GUI:BOOL=ON' "$build/CMakeCache.txt" || true)
[ "$gui" = 1 ] && targets+=(dialog_bench marrowfeld bare_dialog fair_dialog wait_mapped)
cmake --build "$build" -j 2 --target "${targets[@]}" >&2

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

bench_args=(--benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true
            --benchmark_report_aggregates_only=true --benchmark_out_format=csv)

echo "== store_bench: $reps repetitions" >&2
"$build/bench/store_bench" "${bench_args[@]}" --benchmark_out="$work/store.csv" >&2
if [ "$gui" = 1 ]; then
  echo "== dialog_bench: $reps repetitions, offscreen" >&2
  QT_QPA_PLATFORM=offscreen "$build/bench/dialog_bench" "${bench_args[@]}" --benchmark_filter=-ClickHugeValue \
    --benchmark_out="$work/dialog.csv" >&2
  # The click on a row of one value of 200 MB in a process of its own, whose peak memory is the
  # click's alone.
  echo "== dialog_bench: a click on one value of 200 MB, $reps repetitions, offscreen" >&2
  QT_QPA_PLATFORM=offscreen "$build/bench/dialog_bench" "${bench_args[@]}" --benchmark_filter=ClickHugeValue \
    --benchmark_out="$work/click.csv" >&2
fi

# name,median in ms of every benchmark: column 3 of the CSV is the real time, column 4 the CPU
# time, in the unit of each row.
medians() {
  local column=$1; shift
  awk -F, -v c="$column" '$1 ~ /_median"?$/ {
      name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name); sub(/_median$/, "", name)
      t = $c; u = $5; gsub(/"/, "", u)
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%s %.6f\n", name, t
  }' "$@"
}
medians 3 "$work/store.csv" | sed 's/^/store:/' > "$work/figures"
medians 4 "$work/store.csv" | sed 's/^/store-cpu:/' >> "$work/figures"
[ -f "$work/dialog.csv" ] && medians 3 "$work/dialog.csv" | sed 's/^/dialog:/' >> "$work/figures"
if [ -f "$work/click.csv" ]; then
  medians 3 "$work/click.csv" | sed 's/^/dialog:/' >> "$work/figures"
  # The median row's counters, by their columns' names: the peak above the process before the
  # load, and the file's size, in kB.
  awk -F, '$1 == "name" { for (i = 1; i <= NF; i++) { c = $i; gsub(/"/, "", c); col[c] = i }; next }
    $1 ~ /_median"?$/ { printf "dialog:click_peak_kb %s\ndialog:click_file_kb %s\n", $col["peak_kb"], $col["file_kb"] }' \
    "$work/click.csv" >> "$work/figures"
fi

if [ "$gui" = 1 ]; then
  # A display of our own, and a runtime directory of our own for the program's single-instance
  # guard, so that nobody else's copy of the program stops ours.
  exec 3> "$work/display"
  # -noreset: the server must not reset whenever its last client (one measured run) ends.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
  export XDG_SESSION_ID="marrowfeld-bench-$$"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # A home of our own: the program opens at its first size and in the file's order, whatever
  # the size and sort kept in the settings of whoever runs this.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME"
  mkdir -p "$work/d1000" "$work/d100000" "$work/dhuge"
  "$build/bench/make_store" "$work/d1000" 1000 > /dev/null
  size100k=$("$build/bench/make_store" "$work/d100000" 100000)
  sizehuge=$("$build/bench/make_store" "$work/dhuge" --huge "$huge")
  echo "== start-up and memory: $procs runs each, alternating with the bare and the fair dialog on $DISPLAY" >&2
  for i in $(seq 1 "$procs"); do
    "$build/bench/wait_mapped" 60 300 "$build/app/marrowfeld" "$work/d1000" >> "$work/start_app"
    "$build/bench/wait_mapped" 60 300 "$build/bench/bare_dialog" >> "$work/start_bare"
    "$build/bench/wait_mapped" 60 300 "$build/bench/fair_dialog" >> "$work/start_fair"
    if [ "$i" -le 5 ]; then
      "$build/bench/wait_mapped" 120 1000 "$build/app/marrowfeld" "$work/d100000" >> "$work/mem_app"
      "$build/bench/wait_mapped" 120 1000 "$build/app/marrowfeld" "$work/dhuge" >> "$work/mem_huge"
    fi
  done
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  {
    echo "proc:start_app $(cut -d' ' -f1 "$work/start_app" | median)"
    echo "proc:start_bare $(cut -d' ' -f1 "$work/start_bare" | median)"
    echo "proc:start_fair $(cut -d' ' -f1 "$work/start_fair" | median)"
    echo "proc:start_100k $(cut -d' ' -f1 "$work/mem_app" | median)"
    echo "proc:start_huge $(cut -d' ' -f1 "$work/mem_huge" | median)"
    echo "proc:peak_app_kb $(cut -d' ' -f2 "$work/mem_app" | median)"
    echo "proc:peak_huge_kb $(cut -d' ' -f2 "$work/mem_huge" | median)"
    echo "proc:peak_bare_kb $(cut -d' ' -f2 "$work/start_bare" | median)"
    echo "proc:peak_fair_kb $(cut -d' ' -f2 "$work/start_fair" | median)"
    echo "proc:file_kb $(awk -v b="$size100k" 'BEGIN { printf "%.1f", b / 1024 }')"
    echo "proc:file_huge_kb $(awk -v b="$sizehuge" 'BEGIN { printf "%.1f", b / 1024 }')"
  } >> "$work/figures"
fi

# The medians behind the table, kept for a look after the run.
cp "$work/figures" "$build/figures.txt"

# The table: figure, baseline, both medians, ratio, goal, whether the goal is met (a figure
# without a goal is there to show where things stand).
awk -v huge="$huge" -v click=$((200 << 20)) '
  { v[$1] = $2 }
  function row(label, fig, base, goal, unit,   r, g, verdict) {
    g = goal > 0 ? sprintf("≤ %.2f×", goal) : "none"
    if (!(fig in v) || !(base in v)) { printf "| %s | not measured | | | %s | |\n", label, g; return }
    r = v[fig] / v[base]
    verdict = goal > 0 ? (r <= goal ? "met" : "missed") : ""
    printf "| %s | %.2f %s | %.2f %s | %.2f× | %s | %s |\n", label, v[fig], unit, v[base], unit, r, g, verdict
  }
  function memory(label, peak, file) {
    if (!(peak in v)) { printf "| peak memory, %s | not measured | | | ≤ 4.00× the file above the bare dialog | |\n", label; return }
    above = v[peak] - v["proc:peak_bare_kb"]
    r = above / v[file]
    printf "| peak memory, %s: %.0f kB; bare dialog %.0f kB; file %.0f kB | %.0f kB above the bare dialog | %.0f kB file | %.2f× the file | ≤ 4.00× | %s |\n", \
      label, v[peak], v["proc:peak_bare_kb"], v[file], above, v[file], r, (r <= 4 ? "met" : "missed")
  }
  # A figure with a goal of its own, no baseline.
  function limit(label, fig, goal, unit) {
    if (!(fig in v)) { printf "| %s | not measured | | | ≤ %g %s | |\n", label, goal, unit; return }
    printf "| %s | %.2f %s | | | ≤ %g %s | %s |\n", label, v[fig], unit, goal, unit, (v[fig] <= goal ? "met" : "missed")
  }
  END {
    load_huge = "store:LoadHugeValue/" huge
    print "| figure | median | baseline median | ratio | goal | |"
    print "|---|---|---|---|---|---|"
    row("SaveHosts, 1,000 records / durable write of the same bytes", "store:SaveHosts/1000", "store:DurableWrite/1000", 1.5, "ms")
    row("SaveHosts, 100,000 records / durable write of the same bytes", "store:SaveHosts/100000", "store:DurableWrite/100000", 2.0, "ms")
    row("SaveHosts, 1,000 records, CPU time / CPU time of the durable write", "store-cpu:SaveHosts/1000", "store-cpu:DurableWrite/1000", 0, "ms")
    row("SaveHosts, 100,000 records, CPU time / CPU time of the durable write", "store-cpu:SaveHosts/100000", "store-cpu:DurableWrite/100000", 0, "ms")
    row("LoadHosts, 1,000 records / libxml2 streaming reader", "store:LoadHosts/1000", "store:Libxml2Load/1000", 2.0, "ms")
    row("LoadHosts, 100,000 records / libxml2 streaming reader", "store:LoadHosts/100000", "store:Libxml2Load/100000", 2.0, "ms")
    row("LoadHosts, 1,000 records / pugixml in place (the limit)", "store:LoadHosts/1000", "store:PugixmlLoad/1000", 0, "ms")
    row("LoadHosts, 100,000 records / pugixml in place (the limit)", "store:LoadHosts/100000", "store:PugixmlLoad/100000", 0, "ms")
    row("RefreshHostList, 100,000 rows offscreen / LoadHosts of them", "dialog:RefreshHostList/100000", "dialog:LoadHosts/100000", 0.25, "ms")
    row("one Add at 100,000 records, end to end / SaveHosts of the list", "dialog:AddEndToEnd/100000", "dialog:SaveHosts/100000", 1.5, "ms")
    row("one Add at 100,000 records, sorted by server / SaveHosts of the list", "dialog:AddSorted/100000", "dialog:SaveHosts/100000", 1.5, "ms")
    row("one Add at 100,000 records, a find on / SaveHosts of the list", "dialog:AddFinding/100000", "dialog:SaveHosts/100000", 1.5, "ms")
    row("one undo of a Delete at 100,000 records, end to end / SaveHosts of the list", "dialog:UndoDelete/100000/0", "dialog:SaveHosts/100000", 1.5, "ms")
    row("one undo of a Delete at 100,000 records, sorted by server / SaveHosts of the list", "dialog:UndoDelete/100000/1", "dialog:SaveHosts/100000", 1.5, "ms")
    row("a keystroke in the find field, 100,000 accounts / plain QSortFilterProxyModel filtering", "dialog:FindKeystroke/100000", "dialog:PlainFindKeystroke/100000", 1.0, "ms")
    row("a header click, server column, 100,000 accounts / plain QSortFilterProxyModel sort", "dialog:HeaderClick/0/100000", "dialog:PlainSort/0/100000", 1.0, "ms")
    row("a header click, port column, 100,000 accounts / plain QSortFilterProxyModel sort", "dialog:HeaderClick/1/100000", "dialog:PlainSort/1/100000", 1.0, "ms")
    row("the first header click after a refill, server column / plain sort, ascending", "dialog:FirstHeaderClick/0/100000", "dialog:PlainFirstSort/0/100000", 1.0, "ms")
    row("the first header click after a refill, port column / plain sort, ascending", "dialog:FirstHeaderClick/1/100000", "dialog:PlainFirstSort/1/100000", 1.0, "ms")
    row("start-up to the dialog shown, 1,000 records / fair dialog (same widgets, texts, font)", "proc:start_app", "proc:start_fair", 1.15, "ms")
    row("start-up to the dialog shown, 1,000 records / bare Qt dialog", "proc:start_app", "proc:start_bare", 0, "ms")
    row("start-up to the dialog shown, 100,000 records / LoadHosts of the file", "proc:start_100k", "store:LoadHosts/100000", 2.0, "ms")
    row("start-up to the dialog shown, one value of 50 MB / LoadHosts of the file", "proc:start_huge", load_huge, 2.0, "ms")
    memory("100,000 records shown", "proc:peak_app_kb", "proc:file_kb")
    memory("one value of 50 MB shown", "proc:peak_huge_kb", "proc:file_huge_kb")
    limit("a click on the row of one value of 200 MB, offscreen, to the warning and the window painted", \
          "dialog:ClickHugeValue/" click, 1000, "ms")
    if ("dialog:click_peak_kb" in v) {
      r = v["dialog:click_peak_kb"] / v["dialog:click_file_kb"]
      printf "| peak memory, one value of 200 MB loaded, shown and its row clicked, offscreen | %.0f kB above the process before the load | %.0f kB file | %.2f× the file | ≤ 4.00× | %s |\n", \
        v["dialog:click_peak_kb"], v["dialog:click_file_kb"], r, (r <= 4 ? "met" : "missed")
    } else
      print "| peak memory, one value of 200 MB loaded, shown and its row clicked, offscreen | not measured | | | ≤ 4.00× | |"
    if ("proc:peak_fair_kb" in v)
      printf "\n(fair dialog peak %.0f kB; 100,000 records %.0f kB and one value of 50 MB %.0f kB above it)\n", \
        v["proc:peak_fair_kb"], v["proc:peak_app_kb"] - v["proc:peak_fair_kb"], v["proc:peak_huge_kb"] - v["proc:peak_fair_kb"]
  }' "$work/figures"

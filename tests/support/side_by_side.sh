#!/usr/bin/env bash
# Runs the slow tests side by side, each in a process of its own, as many at a time as this
# machine has processors (bash 5.1 or later); the quick test command's one ctest test of them (ctest itself runs one
# test at a time unless asked for more).
#   side_by_side.sh LIST
# LIST holds a line for each test: its name, then its command and arguments, the fields split
# by the character 0x1F. Exit status 77 from a test is a skip. Fails if a test fails or, for a
# GoogleTest filter, runs no test at all (a test renamed and not in the list).
set -u
# Job control: a shell without it starts background commands with SIGINT and SIGQUIT ignored,
# which the tests would hand on to the programs they run. Each test is a process group of its
# own, so that it and whatever it started can be ended together.
set -m
list=$1
said=$(mktemp -d)
names=()
running=()
finish() {
  local pid
  for pid in "${running[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
  wait
  rm -rf "$said"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
at_once=$(nproc 2>/dev/null || echo 2)
failed=0

# Waits for any test still running to end and says how it went.
reap() {
  local pid status=0 i
  wait -n -p pid "${running[@]}" || status=$?
  for i in "${!running[@]}"; do [[ ${running[i]} == "$pid" ]] && break; done
  local name=${names[i]}
  unset 'running[i]' 'names[i]'
  running=("${running[@]}")
  names=("${names[@]}")
  if ((status == 77)); then
    echo "skipped: $name"
  elif ((status != 0)); then
    echo "FAILED: $name (exit status $status):"
    cat "$said/$name"
    failed=1
  elif [[ ${last[$name]} == --gtest_filter=* ]] &&
    ! grep -q '^\[==========\] 1 test from 1 test suite ran' "$said/$name"; then
    echo "FAILED: $name is no test of the binary"
    failed=1
  else
    echo "passed: $name"
  fi
}

declare -A last
while IFS=$'\x1f' read -r -a fields; do
  ((${#fields[@]} >= 2)) || continue
  ((${#running[@]} < at_once)) || reap
  name=${fields[0]}
  last[$name]=${fields[-1]}
  "${fields[@]:1}" </dev/null >"$said/$name" 2>&1 &
  running+=($!)
  names+=("$name")
done <"$list"
while ((${#running[@]} > 0)); do reap; done
exit "$failed"

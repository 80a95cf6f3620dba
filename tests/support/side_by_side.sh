#!/usr/bin/env bash
# Runs the slow tests side by side, each in a process of its own, as many at a time as this
# machine has processors (bash 5.1 or later); the quick test command's one ctest test of them (ctest itself runs one
# test at a time unless asked for more).
#   side_by_side.sh LIST
# LIST holds a line for each test: its name, a lock (or nothing), then its command and its
# arguments, the fields split by the character 0x1F. Tests of one lock take turns. Exit status
# 77 from a test is a skip. Fails if a test fails or, for a GoogleTest filter, runs no test at
# all (a test renamed and not in the list).
set -u
# Job control: a shell without it starts background commands with SIGINT and SIGQUIT ignored,
# which the tests would hand on to the programs they run. Each test is a process group of its
# own, so that it and whatever it started can be ended together.
set -m
list=$1
said=$(mktemp -d)
names=()
running=()
locks=()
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
  unset 'running[i]' 'names[i]' 'locks[i]'
  running=("${running[@]}")
  names=("${names[@]}")
  locks=("${locks[@]}")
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

# Whether a test that is running holds the lock.
held() {
  local lock
  [[ -n $1 ]] || return 1
  for lock in "${locks[@]}"; do [[ $lock == "$1" ]] && return 0; done
  return 1
}

declare -A last
while IFS=$'\x1f' read -r -a fields; do
  ((${#fields[@]} >= 3)) || continue
  name=${fields[0]}
  while ((${#running[@]} >= at_once)) || held "${fields[1]}"; do reap; done
  last[$name]=${fields[-1]}
  "${fields[@]:2}" </dev/null >"$said/$name" 2>&1 &
  running+=($!)
  names+=("$name")
  locks+=("${fields[1]}")
done <"$list"
while ((${#running[@]} > 0)); do reap; done
exit "$failed"

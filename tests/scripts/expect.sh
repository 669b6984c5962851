# Sourced by the check scripts' tests: each case runs a check and compares its exit status and
# output with what the case expects; `failed` counts the cases that went wrong.
failed=0

# expect_run <name> <expected exit status> <pattern the output must hold> <command...>
expect_run() {
  local name=$1 status=$2 pattern=$3 out rc
  shift 3
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $rc, output:"
    echo "$out"
    failed=$((failed + 1))
  else
    echo "ok   $name"
  fi
}

# finish <check's name>: the verdict over every case, as the exit status.
finish() {
  [ "$failed" -eq 0 ] && echo "$1: all cases passed" && exit 0
  echo "$1: $failed case(s) failed"
  exit 1
}

#!/usr/bin/env bash
# ./play and ./test say in one line, before anything else, what they build and
# that the first build takes a while. cmake and ctest are stood in for, so that
# nothing is built and no test runs inside this one.
set -euo pipefail
root="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
for tool in cmake ctest; do
  printf '#!/bin/sh\nexit 0\n' > "$fake/$tool"
  chmod +x "$fake/$tool"
done
status=0
check() {
  local script="$1" what="$2" first
  first="$(cd "$root" && PATH="$fake:$PATH" "./$script" --help 2>/dev/null | head -n 1 || true)"
  if [[ "$first" != *"$what"* || "$first" != *"first build takes a few minutes"* ]]; then
    echo "./$script starts with '$first', not a line that says it builds $what and that the first build takes a few minutes" >&2
    status=1
  fi
}
check play "the game"
check test "tests"
exit "$status"

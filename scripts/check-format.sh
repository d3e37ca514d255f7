#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format; lists the files that do not and exits 1.
# With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

# One run over every file; each finding starts with "file:line:column: error:".
mapfile -t unformatted < <(clang-format --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(error\|warning\):.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'Not formatted: %s\n' "${unformatted[@]}" >&2
  echo "Run scripts/check-format.sh --fix" >&2
  exit 1
fi

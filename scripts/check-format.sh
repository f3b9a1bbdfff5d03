#!/usr/bin/env bash
# Fails when a C++ file of ours differs from .clang-format. The version is pinned: another clang-format may
# format the same file differently.
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "check-format: $tool not found (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.h' '*.cpp' '*.inl')
# One call for all files; it names each file that would change in its warnings.
mapfile -t bad < <("$tool" --style=file --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'check-format: differs from .clang-format: %s\n' "${bad[@]}"
  echo "check-format: run $tool -i on the files above"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"

#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every .cpp in src/,
# using the compile commands of a configured build directory (default build/,
# configured with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON). Exits non-zero on any
# finding: .clang-tidy makes every warning an error.
#   scripts/run-clang-tidy.sh [build-dir]
# KW_TIDY_JOBS sets how many files are checked at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
    echo "$db is missing: configure $build with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON"
    exit 1
fi

# A source the build does not know would be skipped without a word.
missing=0
while IFS= read -r file; do
    if ! grep -qF "\"file\": \"$root/$file\"" "$db"; then
        echo "$file is not in $db: reconfigure $build"
        missing=1
    fi
done < <(find src -type f -name '*.cpp' | sort)
[ "$missing" -eq 0 ] || exit 1

# Each file's output is held until its run ends, so two files checked at
# once never interleave their findings; a clean file prints nothing.
if ! find src -type f -name '*.cpp' | sort |
    xargs -P "${KW_TIDY_JOBS:-2}" -I{} sh -c 'out=$(clang-tidy -p "$1" --quiet "$2" 2>&1) || { printf "%s\n" "$out"; exit 1; }' sh "$build" {}; then
    echo "clang-tidy: findings above"
    exit 1
fi
echo "clang-tidy: no findings in src/"

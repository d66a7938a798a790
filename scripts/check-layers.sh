#!/usr/bin/env bash
# Fails when a source file in src/ includes a header from a higher layer.
# Layers, lowest first: Framework, World, Network, Rendering (with
# Rendering/Meshes), Managers, States. A layer includes from itself and the layers below it;
# where a lower layer needs a higher one it owns an interface that the higher
# layer implements. src/main.cpp and src/server.cpp wire everything and may
# include anything.
# A file outside every layer is reported too, so a new directory cannot slip
# past the check unnoticed.
set -euo pipefail
cd "$(dirname "$0")/.."

layer_rank() {
    case "$1" in
        Framework/*) rank_of=0 ;;
        World/*) rank_of=1 ;;
        Network/*) rank_of=2 ;;
        Rendering/*) rank_of=3 ;;
        Managers/*) rank_of=4 ;;
        States/*) rank_of=5 ;;
        *) rank_of=-1 ;;
    esac
}

# Path of an included header relative to src/: quoted includes are looked up
# beside the including file first, then from src/, as the compiler does.
# Plain bash, no subprocesses: the check runs over every file on each CI run.
resolve() {
    local dir=$1 name=$2 path part
    if [ -f "src/$dir/$name" ]; then path="$dir/$name"; else path=$name; fi
    local -a parts out=()
    IFS=/ read -ra parts <<<"$path"
    for part in "${parts[@]}"; do
        case "$part" in
            '' | .) ;;
            ..) [ ${#out[@]} -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
            *) out+=("$part") ;;
        esac
    done
    local IFS=/
    resolved="${out[*]}"
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
failed=0
while IFS= read -r file; do
    rel=${file#src/}
    [ "$rel" = main.cpp ] && continue
    [ "$rel" = server.cpp ] && continue
    layer_rank "$rel"
    rank=$rank_of
    if [ "$rank" -lt 0 ]; then
        echo "$file: not in any layer (Framework, World, Network, Rendering, Managers, States)"
        failed=1
        continue
    fi
    dir=${rel%/*}
    line=0
    while IFS= read -r text || [ -n "$text" ]; do
        line=$((line + 1))
        [[ $text =~ $include_re ]] || continue
        name=${BASH_REMATCH[1]}
        resolve "$dir" "$name"
        layer_rank "$resolved"
        target_rank=$rank_of
        if [ "$target_rank" -gt "$rank" ]; then
            echo "$file:$line: includes \"$name\", a higher layer"
            failed=1
        fi
    done <"$file"
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failed" -ne 0 ]; then
    echo "layering check failed: order is Framework <- World <- Network <- Rendering <- Managers <- States"
    exit 1
fi
echo "layering check passed"

#!/usr/bin/env bash
# Fails when an #include in src/ breaks the layering. Two bands, lowest
# layer first:
#   GL-free: Core, World, Network (and the server, src/server.cpp)
#   GL:      Framework, Rendering (with Rendering/Meshes), Managers, States
# A layer includes from itself and the layers below it, so the GL band may
# use the GL-free band and never the other way round; where a lower layer
# needs a higher one it owns an interface that the higher layer implements.
# Besides the order:
#   - no file of the GL-free band includes an SDL, GL, GLEW, GLU or stb header;
#   - ENet's and zstd's headers are included only by src/Network's .cpp files;
#   - no header includes an SDL, GL, GLEW, GLU, stb, ENet or zstd header, so
#     none reaches a file through a header that does not need it.
# src/main.cpp wires everything and may include anything; src/server.cpp
# may include the GL-free band. A file outside every layer is reported too,
# so a new directory cannot slip past the check unnoticed.
# Usage: check-layers.sh [ROOT]  (ROOT holds src/; default: this checkout)
set -euo pipefail
if [ $# -gt 0 ]; then cd "$1"; else cd "$(dirname "$0")/.."; fi

layer_rank() {
    case "$1" in
        Core/*) rank_of=0 ;;
        World/*) rank_of=1 ;;
        Network/*) rank_of=2 ;;
        server.cpp) rank_of=2 ;;
        Framework/*) rank_of=3 ;;
        Rendering/*) rank_of=4 ;;
        Managers/*) rank_of=5 ;;
        States/*) rank_of=6 ;;
        main.cpp) rank_of=7 ;;
        *) rank_of=-1 ;;
    esac
}
GL_BAND=3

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

quoted_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
system_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'
platform_re='^(SDL|GL/|stb)'
transport_re='^(enet/|zstd)'
failed=0
while IFS= read -r file; do
    rel=${file#src/}
    layer_rank "$rel"
    rank=$rank_of
    if [ "$rank" -lt 0 ]; then
        echo "$file: not in any layer (Core, World, Network, Framework, Rendering, Managers, States)"
        failed=1
        continue
    fi
    is_header=0
    [[ $rel == *.h ]] && is_header=1
    is_network_source=0
    [[ $rel == Network/*.cpp ]] && is_network_source=1
    dir=.
    [[ $rel == */* ]] && dir=${rel%/*}
    line=0
    while IFS= read -r text || [ -n "$text" ]; do
        line=$((line + 1))
        if [[ $text =~ $system_re ]]; then
            name=${BASH_REMATCH[1]}
            if [[ $name =~ $platform_re ]]; then
                if [ "$rank" -lt "$GL_BAND" ]; then
                    echo "$file:$line: includes <$name>, but this file belongs to the GL-free band"
                    failed=1
                elif [ "$is_header" -eq 1 ]; then
                    echo "$file:$line: a header includes <$name>; include it in the .cpp that needs it"
                    failed=1
                fi
            elif [[ $name =~ $transport_re ]] && [ "$is_network_source" -eq 0 ]; then
                echo "$file:$line: includes <$name>, which only src/Network's .cpp files may include"
                failed=1
            fi
            continue
        fi
        [[ $text =~ $quoted_re ]] || continue
        name=${BASH_REMATCH[1]}
        resolve "$dir" "$name"
        layer_rank "$resolved"
        target_rank=$rank_of
        if [ "$target_rank" -gt "$rank" ]; then
            if [ "$rank" -lt "$GL_BAND" ] && [ "$target_rank" -ge "$GL_BAND" ]; then
                echo "$file:$line: includes \"$name\" of the GL band from the GL-free band"
            else
                echo "$file:$line: includes \"$name\", a higher layer"
            fi
            failed=1
        fi
    done <"$file"
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failed" -ne 0 ]; then
    echo "layering check failed: order is Core <- World <- Network | Framework <- Rendering <- Managers <- States"
    exit 1
fi
echo "layering check passed"

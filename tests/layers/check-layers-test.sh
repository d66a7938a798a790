#!/usr/bin/env bash
# The layering check run over small trees: each case adds one file to a
# tree that passes and says whether the check must pass and which line it
# must print. The tree of this checkout passes as well.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

base() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/src"/{Core,World,Network,Framework,Rendering,Managers,States/Menu}
    printf '#pragma once\n' >"$work/tree/src/Core/Vec.h"
    printf '#include "Core/Vec.h"\n#include <vector>\n' >"$work/tree/src/World/Terrain.h"
    printf '#include "World/Terrain.h"\n' >"$work/tree/src/Network/NetClient.h"
    printf '#include "Network/NetClient.h"\n#include <enet/enet.h>\n#include <zstd.h>\n' \
        >"$work/tree/src/Network/NetClient.cpp"
    printf '#pragma once\n#include "Core/Vec.h"\n' >"$work/tree/src/Framework/Texture.h"
    printf '#include "Framework/Texture.h"\n#include <GL/glew.h>\n#include <SDL.h>\n' \
        >"$work/tree/src/Framework/Texture.cpp"
    printf '#include "Network/NetClient.h"\n#include "Framework/Texture.h"\n' >"$work/tree/src/Rendering/Hud.h"
    printf '#include "Rendering/Hud.h"\n' >"$work/tree/src/Managers/Herd.h"
    printf '#include "../Managers/Herd.h"\n' >"$work/tree/src/States/Menu/Screen.h"
    printf '#include "Network/NetClient.h"\n' >"$work/tree/src/server.cpp"
    printf '#include "States/Menu/Screen.h"\n#include <SDL.h>\n' >"$work/tree/src/main.cpp"
}

failures=0
# file | its text | expected: pass, or the words the failing line must hold
cases=(
    "src/Core/Bad.h|#include \"World/Terrain.h\"|includes \"World/Terrain.h\", a higher layer"
    "src/World/Bad.cpp|#include \"Framework/Texture.h\"|of the GL band from the GL-free band"
    "src/Network/Bad.cpp|#include \"Rendering/Hud.h\"|of the GL band from the GL-free band"
    "src/server.cpp|#include \"Framework/Texture.h\"|of the GL band from the GL-free band"
    "src/World/Bad.cpp|#include <SDL.h>|belongs to the GL-free band"
    "src/Core/Bad.cpp|#include <GL/gl.h>|belongs to the GL-free band"
    "src/Network/Bad.h|#include <enet/enet.h>|which only src/Network's .cpp files may include"
    "src/States/Bad.cpp|#include <enet/enet.h>|which only src/Network's .cpp files may include"
    "src/Rendering/Bad.h|#include <GL/glew.h>|a header includes <GL/glew.h>"
    "src/States/Bad.h|#include <SDL.h>|a header includes <SDL.h>"
    "src/Framework/Bad.h|#include \"States/Menu/Screen.h\"|a higher layer"
    "src/Rendering/Bad.cpp|#include \"../States/Menu/Screen.h\"|a higher layer"
    "src/Tools/Bad.cpp|#include <vector>|not in any layer"
    "src/Rendering/Good.cpp|#include <GL/glew.h>|pass"
    "src/States/Good.cpp|#include \"Network/NetClient.h\"|pass"
    "src/Managers/Good.h|#include \"Framework/Texture.h\"|pass"
)
for c in "${cases[@]}"; do
    IFS='|' read -r file text expect <<<"$c"
    base
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n' "$text" >>"$work/tree/$file"
    set +e
    out=$(bash "$script" "$work/tree" 2>&1)
    rc=$?
    set -e
    if [ "$expect" = pass ]; then
        if [ $rc -ne 0 ]; then
            echo "FAIL: $file with '$text' should pass:"; echo "$out"; failures=$((failures + 1))
        fi
    elif [ $rc -eq 0 ] || ! grep -qF "$file:" <<<"$out" || ! grep -qF -- "$expect" <<<"$out"; then
        echo "FAIL: $file with '$text' should fail with '$expect', got ($rc):"; echo "$out"
        failures=$((failures + 1))
    fi
done

base
bash "$script" "$work/tree" >/dev/null || { echo "FAIL: the base tree should pass"; failures=$((failures + 1)); }
bash "$script" >/dev/null || { echo "FAIL: this checkout should pass"; failures=$((failures + 1)); }

total=$((${#cases[@]} + 2))
echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

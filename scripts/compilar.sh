#!/usr/bin/env bash
# Configura y compila en build/ (tipo Release con avisos como errores si CI=true).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
dir="${FISCORA_BUILD:-$raiz/build}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$raiz" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFISCORA_WERROR="$werror" >/dev/null
cmake --build "$dir" -j"$(nproc)"

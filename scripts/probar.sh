#!/usr/bin/env bash
# Orden de pruebas: instala lo que falte, compila y pasa todas las pruebas con ctest.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
dir="${FISCORA_BUILD:-$raiz/build}"
export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest --output-on-failure -j"$(nproc)" "$@"

#!/usr/bin/env bash
# Orden de pruebas: instala lo que falte, compila y pasa todas las pruebas con ctest;
# después pasa la misma batería en una segunda compilación con AddressSanitizer y
# UndefinedBehaviorSanitizer (clang), junto con cada objetivo de fuzz/ un tiempo
# acotado. Un hallazgo de cualquiera de ellos hace fallar la orden.
# FISCORA_SIN_SANITIZADORES=1 se salta la segunda pasada (para ir deprisa a mano).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
dir="${FISCORA_BUILD:-$raiz/build}"
export QT_QPA_PLATFORM=offscreen
(cd "$dir" && ctest --output-on-failure -j"$(nproc)" "$@")

[ "${FISCORA_SIN_SANITIZADORES:-}" = "1" ] && exit 0
san="${FISCORA_BUILD_SAN:-$raiz/build-san}"
echo "Segunda pasada: sanitizadores y fuzzing en $san"
CC=clang CXX=clang++ cmake -S "$raiz" -B "$san" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFISCORA_SANITIZADORES=ON -DFISCORA_FUZZ=ON >/dev/null
cmake --build "$san" -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp:print_suppressions=0"
(cd "$san" && ctest --output-on-failure -j"$(nproc)" "$@")

#!/usr/bin/env bash
# Rehace las capturas de pantalla de docs/img y el PDF de ejemplo docs/informe-ejemplo.pdf.
# Arranca su propia pantalla virtual (Xvfb, en una pantalla libre) y su propio bus de
# sesión, crea una base de demostración nueva en una carpeta temporal y recorre el
# programa con fiscora-capturas. Usa la compilación de FISCORA_BUILD o ./build.
#
#   cmake --build build --target fiscora-capturas fiscora-datos-demo
#   docs/capturas.sh
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
dir="${FISCORA_BUILD:-$raiz/build}"
capturas="$dir/herramientas/fiscora-capturas"
datos="$dir/herramientas/fiscora-datos-demo"
for ejecutable in "$capturas" "$datos"; do
  if [ ! -x "$ejecutable" ]; then
    echo "Falta $ejecutable." >&2
    echo "Compile antes: cmake --build \"$dir\" --target fiscora-capturas fiscora-datos-demo" >&2
    exit 1
  fi
done
for orden in Xvfb dbus-run-session; do
  command -v "$orden" >/dev/null || { echo "Falta la orden $orden (paquetes xvfb y dbus)." >&2; exit 1; }
done

temporal="$(mktemp -d)"
xvfb=""
limpiar() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$temporal"
  if [ -n "${destino:-}" ]; then rm -rf "$destino"; rmdir "$(dirname "$destino")" 2>/dev/null || true; fi
}
trap limpiar EXIT

"$datos" --demo "$temporal/fiscora.db" >/dev/null

# La carpeta de destino del fichero de ejemplo se ve en las imágenes: un nombre fijo.
carpeta="${TMPDIR:-/tmp}/fiscora-capturas/Modelo190"
if [ -e "$carpeta" ]; then
  echo "Ya existe $carpeta: ¿hay otra captura en marcha? Si no, bórrela." >&2
  exit 1
fi
destino="$carpeta" # desde aquí es nuestra y se borra al salir

# Xvfb elige una pantalla libre y escribe su número en el descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$temporal/pantalla" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$temporal/pantalla" ] && break; sleep 0.1; done
[ -s "$temporal/pantalla" ] || { echo "Xvfb no arrancó." >&2; exit 1; }
export DISPLAY=":$(head -n1 "$temporal/pantalla")"
export QT_QPA_PLATFORM=xcb
# Una configuración vacía: los pares de acceso de Fiscora.ini del usuario no cuentan.
export XDG_CONFIG_HOME="$temporal/config"

mkdir -p "$raiz/docs/img"
dbus-run-session -- "$capturas" --base-datos "$temporal/fiscora.db" --salida "$raiz/docs/img" \
  --destino "$destino" --pdf "$raiz/docs/informe-ejemplo.pdf"

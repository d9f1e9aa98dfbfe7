#!/bin/sh
# Demostración de Fiscora: crea la base de datos de demostración del usuario si no
# existe y arranca el anfitrión de demostración, que abre Fiscora por el bus de sesión.
set -e
programas="$(dirname "$(readlink -f "$0")")/../lib/fiscora"
datos="$(dirname "$(readlink -f "$0")")/../share/fiscora"
carpeta="${XDG_DATA_HOME:-$HOME/.local/share}/Fiscora/demo"
base="$carpeta/fiscora.db"
if [ ! -f "$base" ]; then
  mkdir -p "$carpeta"
  "$programas/fiscora-datos-demo" --demo "$base"
fi
# Siempre un bus de sesión propio: en él, y sólo en él, está el sustituto de la
# aplicación del modelo 347, que así no ocupa el nombre de la de verdad.
XDG_DATA_DIRS="$datos/demo:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export XDG_DATA_DIRS
exec dbus-run-session -- "$programas/fiscora-anfitrion-demo" --base-datos "$base" "$@"

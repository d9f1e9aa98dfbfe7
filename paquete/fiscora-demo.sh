#!/bin/sh
# Demostración de Fiscora: crea la base de datos de demostración del usuario si no
# existe y arranca el anfitrión de demostración, que abre Fiscora por el bus de sesión.
set -e
programas="$(dirname "$(readlink -f "$0")")/../lib/fiscora"
carpeta="${XDG_DATA_HOME:-$HOME/.local/share}/Fiscora/demo"
base="$carpeta/fiscora.db"
if [ ! -f "$base" ]; then
  mkdir -p "$carpeta"
  "$programas/fiscora-datos-demo" --demo "$base"
fi
# El bus de la sesión de escritorio, si lo hay; si no, uno propio para esta demostración.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/bus" ]; then
  DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  export DBUS_SESSION_BUS_ADDRESS
fi
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec "$programas/fiscora-anfitrion-demo" --base-datos "$base" "$@"
fi
exec dbus-run-session -- "$programas/fiscora-anfitrion-demo" --base-datos "$base" "$@"

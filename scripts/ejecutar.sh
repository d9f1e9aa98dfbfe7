#!/usr/bin/env bash
# Orden principal: instala lo que falte, compila, crea la base de datos de demostración
# si no existe y arranca el anfitrión de demostración, que abre la ventana de Fiscora por el bus.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
dir="${FISCORA_BUILD:-$raiz/build}"
demo="${FISCORA_DEMO:-$raiz/var/demo/fiscora.db}"
if [ ! -f "$demo" ]; then
  mkdir -p "$(dirname "$demo")"
  "$dir/herramientas/fiscora-datos-demo" --demo "$demo"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla gráfica (DISPLAY vacío)."
  echo "Para ver la ventana, ejecute esta orden desde una sesión gráfica o con ssh -X."
  echo "Se arranca ahora una pantalla virtual Xvfb en :99; la ventana se abre allí"
  echo "(puede capturarla con: DISPLAY=:99 import -window root captura.png)."
  Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=:99
  for _ in $(seq 50); do [ -S /tmp/.X11-unix/X99 ] && break; sleep 0.1; done
fi
# Fiscora es un servidor de automatización del bus de sesión: el anfitrión lo crea por
# su nombre y el bus lo arranca con los ficheros de servicio de la compilación. Se usa
# un bus de sesión propio, porque uno ya en marcha no lee XDG_DATA_DIRS de nuevo.
export XDG_DATA_DIRS="$dir/servicios:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
exec dbus-run-session -- "$dir/herramientas/fiscora-anfitrion-demo" --base-datos "$demo" "$@"

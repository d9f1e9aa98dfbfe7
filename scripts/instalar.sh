#!/usr/bin/env bash
# Instala los paquetes de Debian que falten; sólo llama a apt-get update si falta alguno.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
mapfile -t paquetes < <(grep -vE '^\s*(#|$)' "$raiz/scripts/paquetes-debian.txt")
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Instalando: ${faltan[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${faltan[@]}" >/dev/null
fi

#!/usr/bin/env bash
# Starts a private CUPS scheduler in DIR (a folder the lp user can reach, such as /tmp/x) (its own socket, spool and
# logs, nothing of the machine's CUPS touched) with one cups-pdf queue named QUEUE, and prints the socket path; the
# tests set CUPS_SERVER to it. Needs cups and printer-driver-cups-pdf (scripts/install-deps.sh). The cups-pdf backend
# runs only under a scheduler started as root, so an ordinary user's run goes through `sudo -n` (no password asked).
# Usage: scripts/cola-cups-pdf.sh DIR [QUEUE]
#        scripts/cola-cups-pdf.sh --parar DIR     stops that scheduler and removes DIR
set -euo pipefail
# cupsd and lpadmin live in /usr/sbin, outside an ordinary user's PATH.
PATH=$PATH:/usr/sbin:/sbin

if [ "$(id -u)" -ne 0 ]; then
  # Without sudo nothing of ours can be running as root.
  if [ "${1:-}" = --parar ] && ! sudo -n true 2>/dev/null; then exit 0; fi
  command -v cupsd >/dev/null || { echo "cupsd no está instalado" >&2; exit 2; }
  command -v sudo >/dev/null || {
    echo "la cola cups-pdf necesita un cupsd de root: este usuario no es root y sudo no está instalado" >&2
    exit 2
  }
  sudo -n true 2>/dev/null || {
    echo "la cola cups-pdf necesita un cupsd de root: este usuario no es root y sudo -n no puede usarse sin contraseña" >&2
    exit 2
  }
  exec sudo -n bash "$(realpath "$0")" "$@"
fi

if [ "${1:-}" = --parar ]; then
  dir=$(realpath -m "${2:?falta la carpeta}")
  # Only a folder this script made: rm -rf runs as root.
  grep -qx "ServerRoot $dir/conf" "$dir/conf/cups-files.conf" 2>/dev/null || exit 0
  if pid=$(cat "$dir/cupsd.pid" 2>/dev/null) && [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do [ -d "/proc/$pid" ] || break; sleep 0.1; done
  fi
  rm -rf -- "$dir"
  exit 0
fi

dir=$(realpath -m "$1")
queue=${2:-UnidariosPDF}
command -v cupsd >/dev/null || { echo "cupsd no está instalado" >&2; exit 2; }
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "falta el backend cups-pdf" >&2; exit 2; }
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null || ls /usr/share/ppd/cups-pdf/*.ppd | head -1)
mkdir -p "$dir"/{spool,cache,state,log,tmp,conf/ppd}
# The filters run as the scheduler's user (lp): they must reach the folder and write its temporary folder.
chmod 0755 "$dir"
chmod 1777 "$dir/tmp"
cat > "$dir/conf/cupsd.conf" <<CONF
Listen $dir/cups.sock
WebInterface No
Browsing No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Sandboxing Relaxed
CONF
cupsd -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" -f &
echo $! > "$dir/cupsd.pid"
for _ in $(seq 50); do [ -S "$dir/cups.sock" ] && break; sleep 0.1; done
[ -S "$dir/cups.sock" ] || { echo "cupsd no arrancó" >&2; exit 3; }
lpadmin -h "$dir/cups.sock" -p "$queue" -E -v cups-pdf:/ -P "$ppd"
echo "$dir/cups.sock"

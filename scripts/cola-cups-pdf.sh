#!/usr/bin/env bash
# Starts a private CUPS scheduler in DIR (a folder the lp user can reach, such as /tmp/x) (its own socket, spool and logs, nothing of the machine's CUPS touched) with
# one cups-pdf queue named QUEUE, and prints the socket path; the tests set CUPS_SERVER to it. Needs cups and
# printer-driver-cups-pdf (scripts/install-deps.sh) and root for the cups-pdf backend. Stop it with
#   kill "$(cat DIR/cupsd.pid)"
# Usage: scripts/cola-cups-pdf.sh DIR [QUEUE]
set -euo pipefail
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

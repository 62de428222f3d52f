#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would, on a fresh minimal Debian 12 system: lays a bookworm root
# with debootstrap, clones this checkout (its committed HEAD) into it, runs the test command there as an ordinary
# user, then the run command offscreen with the program told to quit once its main window is up. Prints how long
# each step took. Run it as root; it is not part of CI.
#   FRESH_ROOT      folder for the new root (default: a new folder under /var/tmp); left in place afterwards
#   MIRROR          Debian mirror (default: the first one this machine's apt sources name)
#   JOBS            passed on to the two commands (default: theirs, the number of cores)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh-machine.sh: run it as root (it lays a root file system and enters it)" >&2
  exit 1
fi
if ! command -v debootstrap >/dev/null || ! command -v git >/dev/null; then
  bash "$SRC/scripts/install-deps.sh" --check-tools
fi

first_uri() {
  grep -hsoE "https?://[^ ]+/$1/?( |\$)" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources | head -n1 | tr -d ' ' || true
}
MIRROR=${MIRROR:-$(first_uri debian)}
MIRROR=${MIRROR:-http://deb.debian.org/debian}
SECURITY=$(first_uri debian-security)
SECURITY=${SECURITY:-http://deb.debian.org/debian-security}
if [ -n "${FRESH_ROOT:-}" ]; then
  ROOT=$FRESH_ROOT
  if [ -e "$ROOT" ] && [ -n "$(ls -A "$ROOT")" ]; then
    echo "check-fresh-machine.sh: $ROOT is not empty" >&2
    exit 1
  fi
  mkdir -p "$ROOT"
else
  ROOT=$(mktemp -d /var/tmp/unidarios-fresh.XXXXXX)
fi
ROOT=$(cd "$ROOT" && pwd)
# mktemp makes the folder 0700: inside the root it is "/", which every user must be able to enter.
chmod 0755 "$ROOT"
USR=prueba
HOME_IN=/home/$USR
FAILED=0
TIMES=()

# Processes still running in the root (a test's stray child) would hold its mounts.
stop_processes_in_root() {
  local p
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/root" 2>/dev/null)" = "$ROOT" ]; then kill -9 "${p#/proc/}" 2>/dev/null || true; fi
  done
}
unmount_all() {
  local m
  for m in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$ROOT/$m"; then umount "$ROOT/$m" || umount -l "$ROOT/$m"; fi
  done
}
finish() {
  stop_processes_in_root
  unmount_all
  echo
  echo "== Times (root: $ROOT)"
  printf '  %s\n' "${TIMES[@]}"
}
trap finish EXIT

# Runs one step under set -e of its own (a function called in a condition would lose it), times it and records a
# failure; the caller decides whether the later steps still make sense.
step() {
  local name=$1 t0=$SECONDS rc t
  shift
  echo "== $name"
  set +e
  (set -e; "$@")
  rc=$?
  set -e
  t=$((SECONDS - t0))
  TIMES+=("$(printf '%-44s %3dm%02ds' "$name" $((t / 60)) $((t % 60)))$([ $rc -eq 0 ] || echo "  FAILED (exit $rc)")")
  [ $rc -eq 0 ] || FAILED=1
}

in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
as_user() {
  chroot "$ROOT" /usr/sbin/runuser -u "$USR" -- /usr/bin/env -i HOME="$HOME_IN" USER="$USR" LOGNAME="$USR" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 ${JOBS:+JOBS=$JOBS} /bin/bash -c "cd ~/unidarios && $1"
}

lay_root() { debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR"; }

# What a Debian installer leaves besides the base: the update and security sources, and a first user with sudo.
prepare_root() {
  cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
  cat >"$ROOT/etc/apt/sources.list" <<EOF
deb $MIRROR bookworm main
deb $MIRROR bookworm-updates main
deb $SECURITY bookworm-security main
EOF
  mount -t proc proc "$ROOT/proc"
  mount -t sysfs sysfs "$ROOT/sys"
  mount --bind /dev "$ROOT/dev"
  mount --bind /dev/pts "$ROOT/dev/pts"
  if [ -d /dev/shm ]; then mount --bind /dev/shm "$ROOT/dev/shm"; fi
  in_root apt-get update -qq
  in_root apt-get install -y -qq --no-install-recommends sudo
  in_root useradd -m -s /bin/bash -G sudo "$USR"
  echo "$USR ALL=(ALL) NOPASSWD: ALL" >"$ROOT/etc/sudoers.d/$USR"
  chmod 0440 "$ROOT/etc/sudoers.d/$USR"
  git clone -q "$SRC" "$ROOT$HOME_IN/unidarios"
  git -C "$ROOT$HOME_IN/unidarios" log --oneline -1
  in_root chown -R "$USR:$USR" "$HOME_IN/unidarios"
}

test_command() { as_user 'bash scripts/test.sh'; }
run_command() {
  as_user 'export QT_QPA_PLATFORM=offscreen UNIDARIOS_SALIR_AL_MOSTRAR=1; timeout 600 bash scripts/run.sh'
}

step "debootstrap --variant=minbase bookworm" lay_root
if [ $FAILED = 0 ]; then step "sources, first user, clone" prepare_root; fi
if [ $FAILED = 0 ]; then
  step "test command (bash scripts/test.sh)" test_command
  step "run command (bash scripts/run.sh), offscreen" run_command
fi
exit $FAILED

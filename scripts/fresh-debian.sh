#!/usr/bin/env bash
# fresh-debian.sh [--keep] -- COMMAND [ARG...]: runs COMMAND as root in a
# fresh, minimal Debian 12 root, in a fresh clone of this checkout's HEAD
# (/build/bindcalc, with this checkout's ../shared beside it, read-only), and
# exits with COMMAND's exit code. It proves that the two commands of the
# README do all the set-up themselves: nothing installed on this machine
# reaches the root, and nothing installed in the root outlives the run.
#
# The root is made once with mmdebstrap from this machine's own apt sources
# (read here at run time, so that no archive is named in the project) and
# kept as a tarball in ${XDG_CACHE_HOME:-~/.cache}/bindcalc/; each run
# unpacks a copy of it, in seconds. Downloaded .deb files are kept there too,
# so that a second run fetches nothing again; what they install is not.
#
# Inside a private mount namespace the root gets /proc, /sys, /dev (the usual
# devices alone), /dev/pts, /dev/shm and a /tmp of its own: all of it goes
# when the namespace's last process does, however the run ends. It gets a
# network namespace of its own too, so that its X displays (Xvfb listens on
# abstract sockets, which belong to the network namespace) and its
# 127.0.0.1 are apart from this machine's; slirp4netns gives it the way out
# to the package archive, with slirp's own DNS forwarder at 10.0.2.3.
#
# --keep leaves the root's folder in place afterwards (its path is printed).
# Needs root, mmdebstrap and slirp4netns: scripts/deps.sh fresh-root.
set -euo pipefail

usage() { echo "usage: scripts/fresh-debian.sh [--keep] -- COMMAND [ARG...]"; }

# The part that runs inside the new namespaces, before it enters the root:
# mounts what a Debian system expects and starts COMMAND in the clone.
if [ "${1:-}" = --inside ]; then
  root=$2 shared=$3
  shift 3
  # slirp4netns brings up tap0 from outside once this process exists.
  for _ in $(seq 200); do
    ip -o -4 addr show dev tap0 2>/dev/null | grep -q inet && break
    sleep 0.05
  done
  ip -o -4 addr show dev tap0 2>/dev/null | grep -q inet ||
    { echo "fresh-debian.sh: the root's network (slirp4netns, tap0) did not come up" >&2; exit 125; }
  ip link set lo up
  hostname bindcalc-debian
  mount --bind "$root" "$root"
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  mount -t sysfs -o nosuid,nodev,noexec,ro sysfs "$root/sys"
  mount -t tmpfs -o nosuid,mode=755,size=64k dev "$root/dev"
  for d in null zero full random urandom tty; do
    touch "$root/dev/$d"
    mount --bind "/dev/$d" "$root/dev/$d"
  done
  ln -s /proc/self/fd "$root/dev/fd"
  ln -s /proc/self/fd/0 "$root/dev/stdin"
  ln -s /proc/self/fd/1 "$root/dev/stdout"
  ln -s /proc/self/fd/2 "$root/dev/stderr"
  mkdir "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5,nosuid,noexec devpts "$root/dev/pts"
  ln -s pts/ptmx "$root/dev/ptmx"
  mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$root/dev/shm"
  mount -t tmpfs -o nosuid,nodev,mode=1777 tmp "$root/tmp"
  mount --bind "$FRESH_DEBIAN_ARCHIVES" "$root/var/cache/apt/archives"
  if [ -n "$shared" ]; then
    mount --bind "$shared" "$root/build/shared"
    mount -o remount,bind,ro "$root/build/shared"
  fi
  # This machine's own certificate authorities (/usr/local/share/ca-certificates),
  # as it trusts them now: a site whose traffic passes a proxy of its own is
  # reached from the root as from the machine.
  local_cas=0
  if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >/dev/null 2>&1 ||
      { echo "fresh-debian.sh: update-ca-certificates failed in the root" >&2; exit 125; }
    local_cas=1
  fi
  printf 'nameserver 10.0.2.3\n' >"$root/etc/resolv.conf"
  printf '127.0.0.1\tlocalhost bindcalc-debian\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
  # Only what a fresh login would have, and CI's flag when CI runs this.
  env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
       LANG=C.UTF-8 TERM="${TERM:-dumb}" USER=root LOGNAME=root SHELL=/bin/bash)
  [ -n "${CI:-}" ] && env+=(CI="$CI")
  # Node.js trusts its own list of authorities, not the system's, unless told.
  [ $local_cas = 1 ] && env+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  # Not exec'd: this shell stays process 1 of the namespace, reaping what
  # COMMAND leaves behind; when it ends, everything in the namespace ends.
  status=0
  chroot "$root" /usr/bin/env -i "${env[@]}" /bin/sh -c 'cd /build/bindcalc && exec "$@"' fresh-debian "$@" ||
    status=$?
  exit $status
fi

keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=1; shift ;;
    --) shift; break ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { usage >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh: needs root (mounts, chroot and namespaces)" >&2; exit 2; }
for tool in mmdebstrap slirp4netns unshare ip; do
  command -v "$tool" >/dev/null ||
    { echo "fresh-debian.sh: $tool is missing (Debian: scripts/deps.sh fresh-root)" >&2; exit 2; }
done
self=$(realpath "$0")
checkout=$(git -C "$(dirname "$self")/.." rev-parse --show-toplevel)
commit=$(git -C "$checkout" rev-parse --verify -q HEAD) ||
  { echo "fresh-debian.sh: $checkout has no commit to clone" >&2; exit 2; }
if [ -n "$(git -C "$checkout" status --porcelain --untracked-files=no)" ]; then
  echo "fresh-debian.sh: warning: uncommitted changes in $checkout are not in the clone; it holds $commit" >&2
fi

# This machine's apt sources, as they are now.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -q '^[^#[:space:]]' "$f" && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || { echo "fresh-debian.sh: this machine has no apt sources to build the root from" >&2; exit 2; }
# ca-certificates for https: the archive's, where the sources use it, and the
# npm registry's, from which the web tests install axe-core.
bootstrap=(mmdebstrap --format=tar --variant=apt --architectures=amd64 --include=ca-certificates bookworm)

# One tarball for each set of sources and options: change either and a new
# root is made.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/bindcalc
key=$( { printf '%s\n' "${bootstrap[@]}"; cat "${sources[@]}"; } | sha256sum | cut -c1-16)
tarball=$cache/debian-12-$key.tar
mkdir -p "$cache/apt-archives/partial"
if [ ! -f "$tarball" ]; then
  echo "fresh-debian.sh: making the Debian 12 root once, into $tarball (from ${sources[*]})"
  start=$(date +%s)
  "${bootstrap[@]}" "$tarball.part" "${sources[@]}" >"$cache/mmdebstrap.log" 2>&1 ||
    { tail -n 30 "$cache/mmdebstrap.log" >&2; rm -f "$tarball.part"
      echo "fresh-debian.sh: mmdebstrap failed (log: $cache/mmdebstrap.log)" >&2; exit 2; }
  mv "$tarball.part" "$tarball"
  echo "fresh-debian.sh: root made in $(( $(date +%s) - start )) s"
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/bindcalc-debian.XXXXXX")
unshare_pid='' slirp_pid=''
cleanup() {
  trap '' INT TERM HUP
  # unshare ignores SIGTERM while it waits; its death, by SIGKILL, kills the
  # namespace's process 1 (--kill-child), and with it everything in there.
  if [ -n "$unshare_pid" ]; then
    kill -KILL "$unshare_pid" 2>/dev/null || true
    wait "$unshare_pid" 2>/dev/null || true
  fi
  if [ -n "$slirp_pid" ]; then
    kill "$slirp_pid" 2>/dev/null || true
    wait "$slirp_pid" 2>/dev/null || true
  fi
  if grep -q " ${root}[/ ]" /proc/self/mounts; then
    echo "fresh-debian.sh: something is still mounted under $root: left in place" >&2
  elif [ $keep = 1 ]; then
    echo "fresh-debian.sh: the root is kept in $root"
  else
    rm -rf "$root"
  fi
  rm -f "$root.slirp.log"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

tar -xpf "$tarball" --numeric-owner -C "$root"
mkdir -p "$root/build"
git clone -q --no-checkout "$checkout" "$root/build/bindcalc"
git -C "$root/build/bindcalc" checkout -q --detach "$commit"
shared=''
if [ -d "$checkout/../shared" ]; then
  shared=$(realpath "$checkout/../shared")
  mkdir "$root/build/shared"
else
  echo "fresh-debian.sh: no ../shared beside $checkout: the root has none beside its clone"
fi
echo "fresh-debian.sh: $commit in $root/build/bindcalc: $*"

export FRESH_DEBIAN_ARCHIVES=$cache/apt-archives
# --kill-child: should this script die, the namespace's process 1 dies with
# it, and every process and mount in there with that.
unshare --mount --propagation private --net --pid --uts --ipc --fork --kill-child \
  "$self" --inside "$root" "$shared" "$@" &
unshare_pid=$!
child=''
for _ in $(seq 200); do
  child=$(cat "/proc/$unshare_pid/task/$unshare_pid/children" 2>/dev/null || true)
  [ -n "$child" ] && break
  sleep 0.05
done
[ -n "$child" ] || { echo "fresh-debian.sh: the namespace's first process did not start" >&2; exit 125; }
slirp4netns --configure --mtu=65520 --disable-host-loopback "${child%% *}" tap0 >"$root.slirp.log" 2>&1 &
slirp_pid=$!
status=0
wait "$unshare_pid" || status=$?
unshare_pid=''

exit $status

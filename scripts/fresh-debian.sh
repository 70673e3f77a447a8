#!/usr/bin/env bash
# fresh-debian.sh [--release 12|13] [--keep] [--in DIR] [--out DIR] -- COMMAND [ARG...]:
# runs COMMAND as root in a fresh, minimal Debian root (12 unless told), in a
# fresh clone of this checkout's HEAD (/build/bindcalc, with this checkout's
# ../shared beside it, read-only), and exits with COMMAND's exit code. It
# proves that the two commands of the README do all the set-up themselves:
# nothing installed on this machine reaches the root, and nothing installed
# in the root outlives the run.
#
# The root is made once with mmdebstrap from the Debian archive that this
# machine's apt sources name (read here at run time, so that no archive is
# named in the project), with the release's own suites, and kept as a
# tarball in ${XDG_CACHE_HOME:-~/.cache}/bindcalc/; each run unpacks a copy
# of it, in seconds. Downloaded .deb files are kept there too, one folder a
# release, so that a second run fetches nothing again; what they install is
# not.
#
# bubblewrap runs the command in the root: its own mounts, /proc, a /dev of
# the usual devices, /dev/pts, /dev/shm and a /tmp of its own, all gone when
# its last process is, however the run ends. It gets a network namespace of
# its own too, so that its X displays (Xvfb listens on abstract sockets,
# which belong to the network namespace) and its 127.0.0.1 are apart from
# this machine's. What bubblewrap does not do is the way out: slirp4netns
# gives the namespace its one route to the package archive (with slirp's own
# DNS forwarder at 10.0.2.3), and bubblewrap holds the command back
# (--block-fd) until that route is up.
#
# --keep leaves the root's folder in place afterwards (its path is printed).
# --in DIR puts DIR at /build/in in the root, read-only, for what a command
# is handed; --out DIR at /build/out, writable, for what it hands back. Needs root, mmdebstrap, bubblewrap and slirp4netns:
# scripts/deps.sh fresh-root.
set -euo pipefail

usage() { echo "usage: scripts/fresh-debian.sh [--release 12|13] [--keep] [--in DIR] [--out DIR] -- COMMAND [ARG...]"; }

release=12 keep=0 in='' out=''
while [ $# -gt 0 ]; do
  case "$1" in
    --release) release=${2:-}; shift 2 ;;
    --keep) keep=1; shift ;;
    --in) in=$(realpath "${2:?}"); shift 2 ;;
    --out) out=$(realpath "${2:?}"); shift 2 ;;
    --) shift; break ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
case "$release" in
  12) codename=bookworm ;;
  13) codename=trixie ;;
  *) echo "fresh-debian.sh: --release takes 12 or 13, not '$release'" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { usage >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh: needs root (the root's files belong to root)" >&2; exit 2; }
for tool in mmdebstrap bwrap slirp4netns; do
  command -v "$tool" >/dev/null ||
    { echo "fresh-debian.sh: $tool is missing (Debian: scripts/deps.sh fresh-root)" >&2; exit 2; }
done
for dir in "$in" "$out"; do
  [ -z "$dir" ] || [ -d "$dir" ] || { echo "fresh-debian.sh: $dir is not a folder" >&2; exit 2; }
done
self=$(realpath "$0")
checkout=$(git -C "$(dirname "$self")/.." rev-parse --show-toplevel)
commit=$(git -C "$checkout" rev-parse --verify -q HEAD) ||
  { echo "fresh-debian.sh: $checkout has no commit to clone" >&2; exit 2; }
if [ -n "$(git -C "$checkout" status --porcelain --untracked-files=no)" ]; then
  echo "fresh-debian.sh: warning: uncommitted changes in $checkout are not in the clone; it holds $commit" >&2
fi

# The Debian archive of this machine's apt sources, as they are now: every
# entry whose suite is this machine's release or one of its suites
# (bookworm, bookworm-updates, bookworm-security), with that release's name
# replaced by the root's. Other entries (a vendor's own repository) are not
# Debian's and stay out of the root, as they are out of a new user's.
. /etc/os-release
host=${VERSION_CODENAME:?/etc/os-release names no release}
debian_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v host="$host" -v want="$codename" '
      $1 == "deb" {
        i = 2; opts = ""
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ }; opts = opts $i " "; i++ }
        uri = $i; suite = $(i + 1)
        if (suite != host && index(suite, host "-") != 1) next
        sub("^" host, want, suite)
        line = "deb " opts uri " " suite
        for (j = i + 2; j <= NF; j++) line = line " " $j
        print line
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822: one stanza a paragraph; each (URI, suite) becomes a line.
    awk -v host="$host" -v want="$codename" '
      function flush(   u, s, nu, ns, a, b, suite, line) {
        if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
          nu = split(uris, a, " "); ns = split(suites, b, " ")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) {
            suite = b[s]
            if (suite != host && index(suite, host "-") != 1) continue
            sub("^" host, want, suite)
            line = "deb " (signed != "" ? "[signed-by=" signed "] " : "") a[u] " " suite " " comps
            print line
          }
        }
        types = uris = suites = comps = signed = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      { key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ /, ""); value = $0 }
      key == "Types" { types = value }
      key == "URIs" { uris = value }
      key == "Suites" { suites = value }
      key == "Components" { comps = value }
      key == "Signed-By" { signed = value }
      END { flush() }' "$f"
  done
}
mapfile -t sources < <(debian_sources)
[ ${#sources[@]} -gt 0 ] ||
  { echo "fresh-debian.sh: this machine's apt sources name no Debian archive for $host to build the root from" >&2; exit 2; }
# ca-certificates for https: the archive's, where the sources use it, and the
# npm registry's, from which the web tests install their packages.
bootstrap=(mmdebstrap --format=tar --variant=apt --architectures=amd64 --include=ca-certificates "$codename")

# One tarball for each release, set of sources and options: change any and a
# new root is made.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/bindcalc
key=$(printf '%s\n' "${bootstrap[@]}" "${sources[@]}" | sha256sum | cut -c1-16)
tarball=$cache/debian-$release-$key.tar
archives=$cache/apt-archives-$release
mkdir -p "$archives"
# Runs may start at once (CI starts four): one makes the tarball, the others
# wait for it.
exec 9>"$cache/debian-$release.lock"
flock 9
if [ ! -f "$tarball" ]; then
  echo "fresh-debian.sh: making the Debian $release root once, into $tarball"
  start=$(date +%s)
  log=$cache/mmdebstrap-$release.log
  "${bootstrap[@]}" "$tarball.part" "${sources[@]}" >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; rm -f "$tarball.part"
      echo "fresh-debian.sh: mmdebstrap failed (log: $log)" >&2; exit 2; }
  mv "$tarball.part" "$tarball"
  echo "fresh-debian.sh: root made in $(( $(date +%s) - start )) s"
fi
flock -u 9
exec 9>&-

# link_debs FROM TO: the .deb files of FROM that TO lacks, as hard links
# (copies where the two are on different filesystems).
link_debs() {
  find "$1" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$2" {} + 2>/dev/null ||
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -t "$2" {} +
}

root=$(mktemp -d "${TMPDIR:-/var/tmp}/bindcalc-debian-$release.XXXXXX")
fifos=$(mktemp -d)
bwrap_pid='' slirp_pid=''
cleanup() {
  trap '' INT TERM HUP
  # bubblewrap's death ends the namespace's process 1, and with it every
  # process and mount in there.
  if [ -n "$bwrap_pid" ]; then
    kill -KILL "$bwrap_pid" 2>/dev/null || true
    wait "$bwrap_pid" 2>/dev/null || true
  fi
  if [ -n "$slirp_pid" ]; then
    kill "$slirp_pid" 2>/dev/null || true
    wait "$slirp_pid" 2>/dev/null || true
  fi
  link_debs "$root/var/cache/apt/archives" "$archives" 2>/dev/null || true
  if [ $keep = 1 ]; then
    echo "fresh-debian.sh: the root is kept in $root"
  else
    rm -rf "$root"
  fi
  rm -rf "$fifos"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

tar -xpf "$tarball" --numeric-owner -C "$root"
mkdir -p "$root/build"
git clone -q --no-checkout "$checkout" "$root/build/bindcalc"
git -C "$root/build/bindcalc" checkout -q --detach "$commit"
# The .deb files of earlier runs, linked into the root's own apt cache, so
# that runs at once each have their own (apt locks its cache); what a run
# downloads is linked back when it ends.
link_debs "$archives" "$root/var/cache/apt/archives"
binds=()
if [ -d "$checkout/../shared" ]; then
  mkdir "$root/build/shared"
  binds+=(--ro-bind "$(realpath "$checkout/../shared")" /build/shared)
else
  echo "fresh-debian.sh: no ../shared beside $checkout: the root has none beside its clone"
fi
if [ -n "$in" ]; then
  mkdir "$root/build/in"
  binds+=(--ro-bind "$in" /build/in)
fi
if [ -n "$out" ]; then
  mkdir "$root/build/out"
  binds+=(--bind "$out" /build/out)
fi
# This machine's own certificate authorities (/usr/local/share/ca-certificates),
# as it trusts them now: a site whose traffic passes a proxy of its own is
# reached from the root as from the machine.
prepare='true'
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  prepare='update-ca-certificates >/dev/null 2>&1 || { echo "fresh-debian.sh: update-ca-certificates failed in the root" >&2; exit 125; }'
fi
printf 'nameserver 10.0.2.3\n' >"$root/etc/resolv.conf"
printf '127.0.0.1\tlocalhost bindcalc-debian\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
# Only what a fresh login would have, and CI's flag when CI runs this.
env=(--clearenv --setenv HOME /root --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
     --setenv LANG C.UTF-8 --setenv TERM "${TERM:-dumb}" --setenv USER root --setenv LOGNAME root
     --setenv SHELL /bin/bash)
[ -n "${CI:-}" ] && env+=(--setenv CI "$CI")
# Node.js trusts its own list of authorities, not the system's, unless told.
[ "$prepare" != true ] && env+=(--setenv NODE_EXTRA_CA_CERTS /etc/ssl/certs/ca-certificates.crt)
echo "fresh-debian.sh: $commit in $root/build/bindcalc (Debian $release): $*"

# bubblewrap writes its child's pid to the info pipe once the namespaces
# exist, then waits on the block pipe; slirp4netns writes to the ready pipe
# once the route is up. Each pipe is opened both ways here first, so that no
# open waits for the other end.
mkfifo "$fifos/info" "$fifos/block" "$fifos/ready"
exec 7<>"$fifos/info" 5<>"$fifos/block" 8<>"$fifos/ready"
bwrap --bind "$root" / --proc /proc --dev /dev --perms 1777 --tmpfs /dev/shm --perms 1777 --tmpfs /tmp --ro-bind /sys /sys "${binds[@]}" \
  --unshare-pid --unshare-net --unshare-ipc --unshare-uts --unshare-cgroup-try --hostname bindcalc-debian \
  --die-with-parent --cap-add ALL --info-fd 3 --block-fd 4 "${env[@]}" --chdir /build/bindcalc \
  /bin/sh -c "$prepare"' && exec "$@"' fresh-debian "$@" 3>"$fifos/info" 4<"$fifos/block" 7>&- 8>&- 5>&- &
bwrap_pid=$!
child=''
while read -r -t 30 -u 7 line; do
  case $line in *child-pid*) child=${line//[!0-9]/}; break ;; esac
done
[ -n "$child" ] || { echo "fresh-debian.sh: bubblewrap started no child process" >&2; exit 125; }
slirp4netns --configure --mtu=65520 --disable-host-loopback --ready-fd 8 "$child" tap0 \
  >"$fifos/slirp.log" 2>&1 7>&- 5>&- &
slirp_pid=$!
ready=''
read -r -t 30 -N 1 -u 8 ready || true
[ "$ready" = 1 ] ||
  { cat "$fifos/slirp.log" >&2; echo "fresh-debian.sh: the root's network (slirp4netns) did not come up" >&2; exit 125; }
echo go >&5
exec 5>&- 7>&- 8>&-
status=0
wait "$bwrap_pid" || status=$?
bwrap_pid=''
exit $status

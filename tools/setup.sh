#!/usr/bin/env bash
# Installs the packages the build, the tests and the fuzz targets (clang with libFuzzer) need;
# does nothing when all are present.
set -eu
pkgs=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libgtest-dev libbenchmark-dev
      fonts-liberation2 fonts-dejavu-core python3 clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
echo "setup: installing ${missing[*]}" >&2
# A failed update is reported; the install may still succeed from the lists already present.
if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null; then
  echo "setup: apt-get update failed; installing from the package lists already present" >&2
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null

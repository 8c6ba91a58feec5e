#!/usr/bin/env bash
# Installs the Debian packages in packages.txt that are missing (as root, or
# through sudo), then the browser suite's npm packages from its lock file
# (the -core driver packages only: nothing downloads a browser).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v '^#' "$here/packages.txt" | sed '/^$/d')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# npm writes node_modules/.package-lock.json last: older than the lock file
# means the installed packages are not the locked ones.
web=$here/../tests/web
if [ ! "$web/node_modules/.package-lock.json" -nt "$web/package-lock.json" ]; then
  echo "Installing the browser suite's npm packages from $web/package-lock.json"
  (cd "$web" && npm ci --no-audit --no-fund)
fi

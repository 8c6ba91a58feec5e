#!/usr/bin/env bash
# Installs what the Linux programs need (nothing for the tests, the other
# platforms or the browser), builds, and starts one of the programs:
#   scripts/editor.sh                    TavoSaveEditor (boy-edition saves)
#   scripts/editor.sh mmTavoSaveEditor   girl-edition saves
#   scripts/editor.sh KCheatFile         the cartridge patch
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-TavoSaveEditor}
"$root/scripts/install-deps.sh" linux
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF
cmake --build "$root/build/release" --target "$program"
exec "$root/build/release/programs/linux/$program"

#!/usr/bin/env bash
# Checks the web zip of a release against the site it was made from:
#
#   scripts/web/zip-test.sh RELEASE_DIR SITE_DIR
#
# TavoSaveTools-<version>-web.zip must hold exactly the site's files with the
# same bytes, under the one folder TavoSaveTools-<version>-web/, listed in
# path order, each with the last commit's time, as package.sh makes it.
#
# Debian packages: python3
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
expect_arguments $# 2 2 "RELEASE_DIR SITE_DIR"
root=$common_root
version=$(project_version)
python3 - "$1/TavoSaveTools-$version-web.zip" "$2" "TavoSaveTools-$version-web" \
    "$(git -C "$root" log -1 --format=%ct)" <<'PYTHON'
import os, sys, time, zipfile
target, site, folder, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def fail(text):
    sys.exit(f"web zip-test: {text}")
if not os.path.isfile(target):
    fail(f"no {target}")
site_files = sorted(os.path.relpath(os.path.join(parent, name), site).replace(os.sep, "/")
                    for parent, _, names in os.walk(site) for name in names)
# Zip times have two-second steps.
stamp = time.gmtime(epoch)[:5] + (time.gmtime(epoch)[5] // 2 * 2,)
with zipfile.ZipFile(target) as archive:
    entries = archive.infolist()
    names = [entry.filename for entry in entries]
    if names != [f"{folder}/{name}" for name in site_files]:
        fail(f"the zip lists {names}, the site has {site_files} (in path order under {folder}/)")
    for entry, name in zip(entries, site_files):
        if entry.date_time != stamp:
            fail(f"{entry.filename} has the time {entry.date_time}, the commit's is {stamp}")
        with open(os.path.join(site, name), "rb") as source:
            if archive.read(entry) != source.read():
                fail(f"{entry.filename} differs from the site's {name}")
print(f"web zip: the site's {len(site_files)} files, the same bytes, in path order, with the commit's time")
PYTHON

#!/usr/bin/env python3
"""Plants faults one at a time in a scratch copy of the sources and reports
the ones no fast test notices.

    tests/mutation/plant_faults.py [--count N] [--seed S] [--dirs D,D] [--draw kinds|lines]
                                   [--scratch DIR] [--source DIR] [--list]

--source measures another tree, for instance the suite of an earlier commit:
    git archive REV | tar -x -C /tmp/old && tests/mutation/plant_faults.py --source /tmp/old
The same seed plants the same faults in trees whose program code is the same.
--dirs draws the faults from these folders only (default: all of FAULT_DIRS);
the summary gives the figure of each folder apart.

The scratch copy (default build/mutants/) holds a copy of the working tree
and one build of the fast suites (core, headless, tavo). For each fault: one
line of one source file is changed, the suites are rebuilt and run, and the
line is put back. A fault that a static_assert stops, or that
some test fails on, is caught; a fault that does not compile otherwise counts
for nothing; the rest are survivors, printed with the changed line. Kept out
of the normal test run: it takes minutes.

The kinds of fault, drawn in equal shares (--draw kinds, the default), or
by line (--draw lines): every line where some fault can be planted is as
likely as every other, whatever the kinds it offers, so that each folder and
each table of texts weighs as much as its lines do; one of the line's faults
is planted.
  number      an integer literal (an offset, a bound, a byte) moved by one
  comparison  <, <=, >, >=, ==, != turned into a neighbour
  text        one character of a string literal changed
  swap        two names of the same family (control ids, record fields,
              table entries) exchanged between neighbouring lines
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parents[2]
ROOT = HERE  # the tree the faults are planted from; --source changes it
FAULT_DIRS = ["fileio", "boysave", "girleditor", "rompatch", "choicelists", "boyeditor", "tavo", "dialog"]
# Sources that the Linux build of the fast suites does not compile, or that
# only tests use.
SKIP_FILES = {
    "fileio/win32_file.cpp",
    "fileio/win32_errors.cpp",
    "fileio/win32_errors.h",
    "fileio/web_file.cpp",
    "fileio/web_file.h",
    "fileio/testing/test_file_systems.cpp",
    "fileio/testing/test_file_systems.h",
    "tavo/main_windows.cpp",
    "tavo/windows_console.cpp",
    "tavo/windows_console.h",
}
# Backends that only the Qt, Windows and browser builds compile.
SKIP_PARTS = {"qt", "win32", "web"}
# Each suite with the targets it needs, fastest first: a fault the first suite
# catches costs no build of the others.
SUITES = [
    (["core_tests"], "tests/core/core_tests"),
    (["headless_tests"], "tests/headless/headless_tests"),
    (["tavo_tests", "tavo"], "tests/tavo/tavo_tests"),
]
SKIP_LINE = re.compile(r"^\s*(#|namespace\b|static_assert\b|using\b|template\b)")

NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9A-Fa-f]+|\d+)(?![\w.])")
COMPARISON = re.compile(r" (<=|>=|==|!=|<|>) ")
COMPARISON_SWAP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
SWAP_FAMILIES = [
    re.compile(r"\bIDC_\w+"),
    re.compile(r"&(?:Girl)?SaveValues::\w+"),
    re.compile(r"\bv\.\w+"),
    re.compile(r"\{0[xX][0-9A-Fa-f]+, 0[xX][0-9A-Fa-f]+\}"),
    re.compile(r'(?<=\()"\w+"(?=, \{)'),  # a field's name in a format's field table
]


def code_part(line):
    """The line up to a // comment that is not inside a string literal."""
    in_string = False
    i = 0
    while i < len(line):
        c = line[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif line.startswith("//", i):
            return line[:i]
        i += 1
    return line


def outside_strings(code, start, end):
    return all(not (m.start() <= start < m.end() or m.start() < end <= m.end()) for m in STRING.finditer(code))


def changed_character(c, rng):
    if c.isdigit():
        return str((int(c) + 1 + rng.randrange(8)) % 10)
    if c.isalpha() and c.isascii():
        return chr((ord(c.lower()) - 97 + 1 + rng.randrange(24)) % 26 + 97)
    if c == " ":
        return ""  # a blank lost
    if ord(c) > 0x7F:
        return chr(ord(c) + 1)  # the next code point: a look-alike more often than not
    return "?"


def sites(path, lines):
    rel = str(path.relative_to(ROOT))
    found = {"number": [], "comparison": [], "text": [], "swap": []}
    for n, line in enumerate(lines):
        if SKIP_LINE.match(line):
            continue
        code = code_part(line)
        for m in NUMBER.finditer(code):
            if not outside_strings(code, m.start(), m.end()):
                continue
            if re.search(r"std::array<[^>]*$", code[: m.start()]):
                continue  # an array's size: a compile error, not a fault
            if m.group(1) == "0" and re.search(r"\)\s*(const\s*)?=\s*$", code[: m.start()]):
                continue  # a pure virtual function's "= 0": a compile error, not a fault
            found["number"].append((rel, n, m.start(), m.end(), m.group(1)))
        for m in COMPARISON.finditer(code):
            if outside_strings(code, m.start(), m.end()):
                found["comparison"].append((rel, n, m.start(1), m.end(1), m.group(1)))
        for m in STRING.finditer(code):
            if m.group(1) and "\\" not in m.group(1) and '#include' not in code:
                for k in range(len(m.group(1))):
                    found["text"].append((rel, n, m.start(1) + k, m.start(1) + k + 1, m.group(1)[k]))
    for family in SWAP_FAMILIES:
        hits = []
        for n, line in enumerate(lines):
            if SKIP_LINE.match(line):
                continue
            m = family.search(code_part(line))
            if m:
                hits.append((n, m))
        for (n1, m1), (n2, m2) in zip(hits, hits[1:]):
            if n2 - n1 <= 8 and m1.group(0) != m2.group(0):
                found["swap"].append((rel, n1, n2, m1, m2))
    return found


def all_sites(dirs):
    found = {"number": [], "comparison": [], "text": [], "swap": []}
    for d in dirs:
        for path in sorted((ROOT / d).rglob("*")):
            rel = path.relative_to(ROOT)
            if path.suffix not in (".h", ".cpp") or str(rel) in SKIP_FILES or SKIP_PARTS & set(rel.parts):
                continue
            lines = path.read_text(encoding="utf-8").split("\n")
            for kind, items in sites(path, lines).items():
                found[kind].extend(items)
    return found


def mutate(kind, site, rng):
    """(file, new lines, description) for one fault at `site`."""
    rel = site[0]
    lines = (ROOT / rel).read_text(encoding="utf-8").split("\n")
    if kind == "swap":
        _, n1, n2, m1, m2 = site
        a, b = m1.group(0), m2.group(0)
        lines[n1] = lines[n1][: m1.start()] + b + lines[n1][m1.end():]
        lines[n2] = lines[n2][: m2.start()] + a + lines[n2][m2.end():]
        return rel, lines, f"{rel}:{n1 + 1}/{n2 + 1} swap {a} <-> {b}"
    _, n, start, end, old = site
    if kind == "number":
        value = int(old, 16) if old.lower().startswith("0x") else int(old)
        value = value + 1 if value == 0 or rng.random() < 0.5 else value - 1
        new = (("0x%0" + str(len(old) - 2) + "X") % value) if old.lower().startswith("0x") else str(value)
    elif kind == "comparison":
        new = COMPARISON_SWAP[old]
    else:
        new = changed_character(old, rng)
    line = lines[n]
    lines[n] = line[:start] + new + line[end:]
    return rel, lines, f"{rel}:{n + 1} {kind}: {line.strip()}  =>  {lines[n].strip()}"


def run(cmd, cwd, timeout):
    try:
        return subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return -1


def prepare(scratch, jobs):
    src = scratch / "src"
    if src.exists():
        shutil.rmtree(src)
    # Fresh times on every file, so that a build directory kept from an earlier
    # run rebuilds whatever a fault planted there last.
    shutil.copytree(ROOT, src, ignore=shutil.ignore_patterns("build*", ".git", "out", "__pycache__"),
                    copy_function=shutil.copy)
    build = scratch / "build"
    subprocess.run(["cmake", "-S", str(src), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                    "-DTAVO_QT=OFF", "-DCMAKE_CXX_FLAGS=-O0"], check=True, stdout=subprocess.DEVNULL)
    for targets, suite in SUITES:
        subprocess.run(["ninja", "-C", str(build), f"-j{jobs}"] + targets, check=True, stdout=subprocess.DEVNULL)
        if run([str(build / suite)], build, 300) != 0:
            sys.exit(f"{suite} fails without any fault planted; fix that first")
    return src, build


def build_fails(build, jobs, targets):
    """None when the targets build; else whether a static_assert stopped the build."""
    try:
        done = subprocess.run(["ninja", "-C", str(build), f"-j{jobs}"] + targets, cwd=build, capture_output=True,
                              text=True, errors="replace", timeout=900)
    except subprocess.TimeoutExpired:
        return False
    return None if done.returncode == 0 else "static assertion" in done.stdout


def verdict(build, jobs):
    """caught, SURVIVED or invalid (the fault does not compile for another reason than a
    static_assert of ours: it is no fault a program could have)."""
    for targets, suite in SUITES:
        asserted = build_fails(build, jobs, targets)
        if asserted is not None:
            return "caught" if asserted else "invalid"
        if run([str(build / suite)], build, 120) != 0:
            return "caught"
    return "SURVIVED"


def by_kind(found, count, rng):
    kinds = list(found)
    shares = {kind: count // len(kinds) + (1 if i < count % len(kinds) else 0) for i, kind in enumerate(kinds)}
    picked = {kind: rng.sample(found[kind], min(shares[kind], len(found[kind]))) for kind in kinds}
    # Interleaved, so that a run cut short still saw every kind.
    return [(kind, picked[kind][i]) for i in range(max(shares.values())) for kind in kinds if i < len(picked[kind])]


def by_line(found, count, rng):
    """`count` different lines, each as likely as any other, and one fault on each."""
    on_line = {}
    for kind, items in found.items():
        for site in items:
            on_line.setdefault((site[0], site[1]), []).append((kind, site))
    lines = sorted(on_line)
    return [rng.choice(on_line[line]) for line in rng.sample(lines, min(count, len(lines)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=64)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dirs", type=lambda text: text.split(","), default=FAULT_DIRS,
                        help="plant only in these folders (default: " + ",".join(FAULT_DIRS) + ")")
    parser.add_argument("--scratch", type=Path, default=HERE / "build" / "mutants")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--source", type=Path, default=HERE,
                        help="the source tree to copy and plant faults in (default: this one)")
    parser.add_argument("--list", action="store_true", help="print the faults that would be planted, and stop")
    parser.add_argument("--draw", choices=["kinds", "lines"], default="kinds",
                        help="equal shares of each kind of fault, or every line alike")
    parser.add_argument("--only", type=lambda text: {int(n) for n in text.split(",")}, default=None,
                        help="plant only these faults of the list, by number (1,5,13)")
    args = parser.parse_args()
    global ROOT
    ROOT = args.source.resolve()

    rng = random.Random(args.seed)
    unknown = set(args.dirs) - set(FAULT_DIRS)
    if unknown:
        parser.error("no such folder to plant in: " + ",".join(sorted(unknown)))
    found = all_sites(args.dirs)
    kinds = list(found)
    plan = by_line(found, args.count, rng) if args.draw == "lines" else by_kind(found, args.count, rng)
    faults = [(kind,) + mutate(kind, site, rng) for kind, site in plan]
    if args.list:
        for i, (_, _, _, description) in enumerate(faults, 1):
            print(f"{i:3} {description}")
        return 0
    numbered = [(i, fault) for i, fault in enumerate(faults, 1) if args.only is None or i in args.only]

    scratch = args.scratch.resolve()
    scratch.mkdir(parents=True, exist_ok=True)
    src, build = prepare(scratch, args.jobs)
    log = (scratch / "results.txt").open("w", encoding="utf-8")
    caught, survived, invalid = 0, [], 0
    tally = {kind: {"caught": 0, "SURVIVED": 0, "invalid": 0} for kind in kinds}
    by_dir = {}  # a backend's folder apart from its layer's
    started = time.time()
    for i, (kind, rel, lines, description) in numbered:
        target = src / rel
        original = target.read_text(encoding="utf-8")
        target.write_text("\n".join(lines), encoding="utf-8")
        try:
            outcome = verdict(build, args.jobs)
        finally:
            target.write_text(original, encoding="utf-8")
        tally[kind][outcome] += 1
        by_dir.setdefault(str(Path(rel).parent), {"caught": 0, "SURVIVED": 0, "invalid": 0})[outcome] += 1
        if outcome == "invalid":
            invalid += 1
        elif outcome == "caught":
            caught += 1
        else:
            survived.append(description)
        line = f"[{i}/{len(faults)}] {outcome:8} {description}"
        print(line, flush=True)
        log.write(line + "\n")
    valid = caught + len(survived)
    summary = (f"\n{caught} of {valid} planted faults caught ({len(survived)} survived, {invalid} did not compile),"
               f" seed {args.seed}, {time.time() - started:.0f} s")
    for kind, counts in tally.items():
        summary += f"\n  {kind:10} {counts['caught']} caught, {counts['SURVIVED']} survived, {counts['invalid']} did not compile"
    for folder, counts in sorted(by_dir.items()):
        summary += f"\n  {folder + '/':12} {counts['caught']} of {counts['caught'] + counts['SURVIVED']} caught"
    print(summary)
    log.write(summary + "\n")
    for description in survived:
        print("  survivor: " + description)
    return 0


if __name__ == "__main__":
    sys.exit(main())

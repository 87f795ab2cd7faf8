#!/usr/bin/env python3
"""The review's figures of the game layer, measured the same way each time.

    scripts/review-figures.py            all three figures
    scripts/review-figures.py --long N   also lists the builder functions longer than N lines

1. Public mutable fields of src/game's classes (scripts/count-public-fields.py).
2. The longest scene builder: the longest function in src/content (the scene builders, their steps and the
   templates), not counting the level file's readers (LevelLayout.cpp, LevelJson.cpp); lines from the first
   line of its signature to its closing brace, for every function defined at namespace scope (lambdas inside
   count with their function). The longest function of src/content, readers included, is given too.
3. Pairs of feature folders of src/game that include each other both ways (springs/ includes row/ and
   row/ includes springs/), with the files that do it.
"""

import collections
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def strip(text):
    """Comments and strings blanked, line breaks kept, so that line numbers hold."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    text = re.sub(r"/\*.*?\*/", blank, text, flags=re.S)
    text = re.sub(r"//[^\n]*", blank, text)
    text = re.sub(r'"(\\.|[^"\\\n])*"', blank, text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", blank, text)
    return text


def functions(path):
    """(name, first line, line count) of each function defined at namespace scope."""
    text = strip(path.read_text())
    out = []
    i, depth_ns, stmt_start = 0, 0, 0
    while i < len(text):
        ch = text[i]
        if ch == "{":
            head = text[stmt_start:i]
            if re.search(r"\bnamespace\b[\w\s:]*$", head) or re.search(r'extern\s*"?"?\s*$', head):
                depth_ns += 1
                i += 1
                stmt_start = i
                continue
            # Skip the balanced body.
            depth, j = 0, i
            while j < len(text):
                if text[j] == "{":
                    depth += 1
                elif text[j] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            flat = re.sub(r"<[^<>]*>", "", re.sub(r"<[^<>]*>", "", " ".join(head.split())))
            m = re.search(r"([~\w:]+)\s*\([^;]*\)[^;()]*$", flat)
            if m and not re.match(r"^(struct|class|enum|union)\b", flat.strip()):
                lead = len(head) - len(head.lstrip())
                first = text.count("\n", 0, stmt_start + lead) + 1
                last = text.count("\n", 0, j) + 1
                out.append((m.group(1), first, last - first + 1))
            i = j + 1
            stmt_start = i
            continue
        if ch == "}":
            depth_ns -= 1
            i += 1
            stmt_start = i
            continue
        if ch == ";":
            stmt_start = i + 1
        i += 1
    return out


def include_cycles():
    game = ROOT / "src" / "game"
    edges = collections.defaultdict(list)
    for path in game.rglob("*"):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(game).parts[0]
        for line in path.read_text().splitlines():
            m = re.match(r'\s*#\s*include\s+"game/(\w+)/', line)
            if m and m.group(1) != folder:
                edges[(folder, m.group(1))].append(str(path.relative_to(ROOT)))
    pairs = sorted({tuple(sorted(k)) for k in edges if (k[1], k[0]) in edges})
    return pairs, edges


def main(argv):
    long_limit = None
    if "--long" in argv:
        long_limit = int(argv[argv.index("--long") + 1])

    counted = subprocess.run([sys.executable, str(ROOT / "scripts" / "count-public-fields.py"), str(ROOT / "src" / "game")],
                             capture_output=True, text=True, check=True).stdout.strip()
    print("public mutable fields in src/game:", counted.replace("\n", "; "))

    rows = []
    for path in sorted((ROOT / "src" / "content").glob("*.cpp")):
        for name, first, count in functions(path):
            rows.append((count, name, f"{path.relative_to(ROOT)}:{first}"))
    rows.sort(reverse=True)
    readers = ("LevelLayout.cpp", "LevelJson.cpp")
    builders = [r for r in rows if not r[2].split(":")[0].endswith(readers)]
    if builders:
        count, name, where = builders[0]
        print(f"longest scene builder function: {name}, {count} lines ({where})")
    if rows:
        count, name, where = rows[0]
        print(f"longest function in src/content, readers included: {name}, {count} lines ({where})")
    if long_limit is not None:
        for count, name, where in rows:
            if count > long_limit:
                print(f"  {count:4d}  {name}  {where}")

    pairs, edges = include_cycles()
    print(f"feature folders of src/game that include each other both ways: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b}: {a}->{b} in {len(set(edges[(a, b)]))} files, {b}->{a} in {len(set(edges[(b, a)]))} files")


if __name__ == "__main__":
    main(sys.argv[1:])

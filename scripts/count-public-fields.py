#!/usr/bin/env python3
"""Counts the public mutable data members of the classes declared in C++ headers.

    scripts/count-public-fields.py [--per-class] [DIR ...]      (default: src/game)

A member counts when it is declared in a public section (a struct's members are public until a label says
otherwise), is not static, const or constexpr, and is not a function, a type or a using-declaration. The
links and settings a component declares (engine::Link, engine::LinkList, engine::Setting) do not count: they
are read-only to everyone but the scene's builder and the component itself (engine/Links.h). Each declarator
counts once (`int a { 0 }, b { 0 };` is two). Members of nested classes count under the nested
class. The parser reads the headers' own text (comments and strings removed), not a compiler's view, so a
macro that declares members is not seen; our headers use none.
"""

import pathlib
import re
import sys


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\])*'", "''", text)
    return "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("#"))


def skip_braces(text, i):
    """text[i] is '{'; returns the index after its matching '}'."""
    depth = 0
    while i < len(text):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def without_templates(decl):
    out, depth = [], 0
    for ch in decl:
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


TYPE_START = re.compile(r"^\s*(template\s*<.*>\s*)?(class|struct|union|enum)\b")
HEAD = re.compile(r"\b(class|struct)\s+(\w+)([^;{()]*)\{")


def count_declarators(decl):
    """The number of data members a declaration declares, or 0 when it declares none."""
    bare = without_templates(decl).strip()
    if not bare or re.match(r"^(using|typedef|friend|static_assert|template)\b", bare):
        return 0
    if re.search(r"\b(static|constexpr|consteval)\b", bare):
        return 0
    if re.match(r"^engine::(Link|LinkList|Setting)\b", decl.strip()):
        return 0
    head = re.split(r"[={]", bare, maxsplit=1)[0]
    if "(" in head or "operator" in head:
        return 0
    if re.match(r"^(const\b|.*\bconst\s+\w+\s*$)", head.strip()):
        return 0
    # Declarators: commas at brace/paren depth 0 of the part outside initialisers.
    depth, count = 0, 1
    for ch in bare:
        if ch in "({":
            depth += 1
        elif ch in ")}":
            depth -= 1
        elif ch == "," and depth == 0:
            count += 1
    return count


def parse_body(text, i, name, is_struct, out, component=False):
    """text[i] is just after the class's '{'. Fills out[name] and returns the index after the body."""
    public = is_struct
    total = 0
    decl_start = i
    while i < len(text):
        ch = text[i]
        if ch == "}":
            out.append((name, total, component))
            return i + 1
        if ch == ":" and text[i + 1 : i + 2] != ":" and text[i - 1 : i] != ":":
            label = text[decl_start:i].strip()
            if label in ("public", "private", "protected"):
                public = label == "public"
                i += 1
                decl_start = i
                continue
        if ch == "{":
            decl = text[decl_start:i]
            if TYPE_START.match(decl):
                m = re.search(r"\b(class|struct)\s+(\w+)[^;{()]*$", decl)
                if m and not re.match(r"^\s*enum", decl):
                    i = parse_body(text, i + 1, name + "::" + m.group(2), m.group(1) == "struct", out)
                else:
                    i = skip_braces(text, i)
                continue  # the declaration goes on to its ';'
            if "(" in without_templates(decl).split("=")[0]:
                i = skip_braces(text, i)  # a function body: the declaration ends here
                j = i
                while j < len(text) and text[j] in " \t\n":
                    j += 1
                if j < len(text) and text[j] == ";":
                    i = j + 1
                decl_start = i
                continue
            i = skip_braces(text, i)  # a brace initialiser
            continue
        if ch == ";":
            decl = text[decl_start:i]
            if public and not TYPE_START.match(decl):
                total += count_declarators(decl)
            i += 1
            decl_start = i
            continue
        i += 1
    out.append((name, total, component))
    return i


def count_file(path):
    text = strip(path.read_text())
    out = []
    i = 0
    while True:
        m = HEAD.search(text, i)
        if not m:
            break
        component = re.search(r":\s*public\s+[\w:]*(Component|PrefsSaver)\b", m.group(3)) is not None
        i = parse_body(text, m.end(), m.group(2), m.group(1) == "struct", out, component)
    return out


def main(argv):
    per_class = "--per-class" in argv
    dirs = [a for a in argv if not a.startswith("--")] or ["src/game"]
    rows = []
    for d in dirs:
        for path in sorted(pathlib.Path(d).rglob("*.h")):
            for name, total, component in count_file(path):
                rows.append((str(path), name, total, component))
    with_fields = [r for r in rows if r[2]]
    if per_class:
        for path, name, total, _ in sorted(with_fields, key=lambda r: -r[2]):
            print(f"{total:4d}  {name}  ({path})")
    print(f"{sum(r[2] for r in rows)} public mutable fields in {len(with_fields)} of {len(rows)} classes")
    components = [r for r in rows if r[3]]
    print(f"{sum(r[2] for r in components)} of them in {len([r for r in components if r[2]])} of {len(components)} components")


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Layering check of the main program, run by CI before the tests.

Fails (exit status 1, one "file:line: reason" per finding) when
  - a file under main/ outside main/db runs SQL itself: execDML, execQuery, execScalar,
    compileStatement or getTable; pages call the services of bll/ instead;
  - a file under main/ includes a private helper of the business logic, that is any header
    found in bll/internal/ (listed when the check runs, so new helpers are covered);
  - a file of the page library, the toolkit or the services without widgets (main/pageapi,
    main/controls, main/utilui, main/db, main/util, main/onlinecore) includes a header of a
    page folder, that is of any other folder under main/ (listed when the check runs, so
    new page folders are covered);
  - a file under main/ or platform/ includes a header of the programs' folders upgrade/ or
    update/ (found there only, or named by its path); the hand-over they share lies in
    platform/handoff;
  - two folders (main/<folder>, platform/<folder>) include each other's headers: each
    include of such a pair is a finding, so the cycle shows from both sides.

Usage: check_layering.py [source-root]   (default: the repository holding this script)
"""

import pathlib
import re
import sys

SQL_CALLS = re.compile(r"\b(execDML|execQuery|execScalar|compileStatement|getTable)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
STRING = re.compile(r'"(?:\\.|[^"\\])*"')
SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".h", ".hpp"}
# The folders under main/ below the pages: they never reach up into a page folder.
BELOW_PAGES = {"pageapi", "controls", "utilui", "db", "util", "onlinecore"}
# The folders of the programs beside the main program; main/ and platform/ lie below them.
PROGRAMS = ("upgrade", "update")
# Folders whose headers count, by the top folder of the source root.
HEADER_ROOTS = ("main", "platform", "bll", "upgrade", "update")


def code_lines(text):
    """Yields (line number, code) with comments and string literals blanked out, so that a
    comment or a message naming a call is not taken for the call."""
    in_block = False
    for number, line in enumerate(text.splitlines(), start=1):
        line = STRING.sub('""', line)
        code = ""
        rest = line
        while rest:
            if in_block:
                end = rest.find("*/")
                if end < 0:
                    rest = ""
                else:
                    in_block = False
                    rest = rest[end + 2:]
                continue
            line_comment = rest.find("//")
            block = rest.find("/*")
            if line_comment >= 0 and (block < 0 or line_comment < block):
                code += rest[:line_comment]
                rest = ""
            elif block >= 0:
                code += rest[:block] + " "
                in_block = True
                rest = rest[block + 2:]
            else:
                code += rest
                rest = ""
        yield number, code


def page_folder_headers(main):
    """The headers of the page folders (every folder under main/ but those below the pages),
    by file name, each with its folder; a name that a lower folder holds too is left out,
    since an include of it finds the lower one."""
    lower = set()
    pages = {}
    for header in main.rglob("*"):
        if not header.is_file() or header.suffix not in {".h", ".hpp"}:
            continue
        folder = header.relative_to(main).parts[0]
        if folder in BELOW_PAGES:
            lower.add(header.name)
        else:
            pages.setdefault(header.name, folder)
    return {name: folder for name, folder in pages.items() if name not in lower}


def folder_of(relative):
    """The folder a file belongs to for the include rules: main/<folder> or
    platform/<folder>, the top folder otherwise."""
    parts = relative.parts
    if parts[0] in ("main", "platform") and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def header_folders(root):
    """Every header name of the source folders, each with the folders that hold it."""
    owners = {}
    for top in HEADER_ROOTS:
        base = root / top
        if not base.is_dir():
            continue
        for header in base.rglob("*"):
            if header.is_file() and header.suffix in {".h", ".hpp"}:
                owners.setdefault(header.name, set()).add(folder_of(header.relative_to(root)))
    return owners


def included_folders(root, path, folder, include, owners):
    """The folders an include may reach: the one its path names when the file is there,
    else those holding the name; the file's own folder when it holds the name."""
    target = (path.parent / include).resolve()
    if target.is_file():
        try:
            return {folder_of(target.relative_to(root))}
        except ValueError:
            return set()
    name = pathlib.PurePosixPath(include).name
    found = owners.get(name, set())
    if folder in found:
        return {folder}
    return set(found)


def include_findings(root):
    """Includes of the programs' folders from main/ and platform/, and includes between two
    folders that include each other."""
    owners = header_folders(root)
    edges = {}
    findings = []
    for top in ("main", "platform"):
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
                continue
            relative = path.relative_to(root)
            folder = folder_of(relative)
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), start=1):
                include = INCLUDE.match(line)
                if not include:
                    continue
                reached = included_folders(root, path, folder, include.group(1), owners)
                lower = {f for f in reached if f.split("/")[0] not in PROGRAMS}
                if reached and not lower:
                    program = sorted(reached)[0]
                    findings.append(f"{relative}:{number}: includes {include.group(1)} of "
                                    f"{program}/; {top}/ lies below the programs")
                for target in lower:
                    if target != folder and "/" in target:
                        edges.setdefault((folder, target), []).append(
                            (str(relative), number, include.group(1)))
    for (folder, target), places in sorted(edges.items()):
        if (target, folder) not in edges:
            continue
        for relative, number, include in places:
            findings.append(f"{relative}:{number}: includes {include} of {target}, which "
                            f"includes {folder} back")
    return findings


def check(root):
    root = pathlib.Path(root).resolve()
    main = root / "main"
    internal = root / "bll" / "internal"
    if not main.is_dir():
        return [f"{main}: no such folder"]
    private_headers = set()
    if internal.is_dir():
        private_headers = {header.name for header in internal.iterdir() if header.is_file()}
    page_headers = page_folder_headers(main)
    findings = []
    for path in sorted(main.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
            continue
        relative = path.relative_to(root)
        in_db = relative.parts[1] == "db"
        below_pages = len(relative.parts) > 2 and relative.parts[1] in BELOW_PAGES
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            include = INCLUDE.match(line)
            if not include:
                continue
            name = pathlib.PurePosixPath(include.group(1)).name
            if name in private_headers:
                findings.append(f"{relative}:{number}: includes {include.group(1)}, a private "
                                "helper of bll/internal")
            if below_pages and name in page_headers:
                findings.append(f"{relative}:{number}: includes {include.group(1)} of "
                                f"main/{page_headers[name]}; main/{relative.parts[1]} lies "
                                "below the pages")
        if in_db:
            continue
        for number, code in code_lines(text):
            call = SQL_CALLS.search(code)
            if call:
                findings.append(f"{relative}:{number}: runs SQL itself ({call.group(1)}); "
                                "SQL belongs in bll/ or main/db")
    findings.extend(include_findings(root))
    return findings


def main(argv):
    root = argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    findings = check(root)
    for finding in findings:
        print(finding)
    if findings:
        print(f"layering check: {len(findings)} finding(s)", file=sys.stderr)
        return 1
    print("layering check: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

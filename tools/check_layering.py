#!/usr/bin/env python3
"""Layering check of the main program, run by CI before the tests.

Fails (exit status 1, one "file:line: reason" per finding) when
  - a file under main/ outside main/db runs SQL itself: execDML, execQuery, execScalar,
    compileStatement or getTable; pages call the services of bll/ instead;
  - a file under main/ includes a private helper of the business logic, that is any header
    found in bll/internal/ (listed when the check runs, so new helpers are covered).

Usage: check_layering.py [source-root]   (default: the repository holding this script)
"""

import pathlib
import re
import sys

SQL_CALLS = re.compile(r"\b(execDML|execQuery|execScalar|compileStatement|getTable)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
STRING = re.compile(r'"(?:\\.|[^"\\])*"')
SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".h", ".hpp"}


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


def check(root):
    root = pathlib.Path(root).resolve()
    main = root / "main"
    internal = root / "bll" / "internal"
    if not main.is_dir():
        return [f"{main}: no such folder"]
    private_headers = set()
    if internal.is_dir():
        private_headers = {header.name for header in internal.iterdir() if header.is_file()}
    findings = []
    for path in sorted(main.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
            continue
        relative = path.relative_to(root)
        in_db = relative.parts[1] == "db"
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            include = INCLUDE.match(line)
            if include and pathlib.PurePosixPath(include.group(1)).name in private_headers:
                findings.append(f"{relative}:{number}: includes {include.group(1)}, a private "
                                "helper of bll/internal")
        if in_db:
            continue
        for number, code in code_lines(text):
            call = SQL_CALLS.search(code)
            if call:
                findings.append(f"{relative}:{number}: runs SQL itself ({call.group(1)}); "
                                "SQL belongs in bll/ or main/db")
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

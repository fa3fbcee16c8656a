#!/usr/bin/env python3
"""Writes the manual page of one of the programs from its own --help text.

    manpage.py PROGRAM CHANGELOG OUTPUT.1.gz
    manpage.py --gzip INPUT OUTPUT.gz       (the changelog, compressed the same way)

The help is the one source: the page cannot say anything the program does not
say itself. Its first line is the synopsis ("Kullanım: NAME ARGS"), its second
the one-line summary; a line ending in ":" starts a section of its own, an
indented line "  TERM  TEXT" (two spaces or more between) is a term with its
text, any other line is running text. The version and the date come from the
first entry of the package's changelog, so that the page is the same in every
build.
"""
import email.utils
import gzip
import os
import re
import subprocess
import sys


def changelog_entry(path):
    version = date = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^\S+ \(([^)]+)\)", line)
            if m and version is None:
                version = m.group(1)
            m = re.match(r"^ -- .*>  (.+)$", line)
            if m:
                date = email.utils.parsedate_to_datetime(m.group(1)).strftime("%Y-%m-%d")
                break
    if not version or not date:
        sys.exit(f"{path}: the first entry has no version or date")
    return version, date


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # A line may not start with a control character of troff.
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def lower_first(text):
    # "Bir klasörden ..." reads "bir klasörden ..." after the name; a name
    # written in capitals ("ORVAK ...") stays as it is.
    if len(text) > 1 and text[1].islower():
        return text[0].lower() + text[1:]
    return text


def page(name, help_text, version, date):
    lines = [l.rstrip() for l in help_text.splitlines()]
    while lines and not lines[-1]:
        lines.pop()
    if len(lines) < 2 or not lines[0].startswith("Kullanım: "):
        sys.exit(f"{name}: --help does not start with 'Kullanım: ' and a summary line")
    synopsis = lines[0][len("Kullanım: "):]
    summary = lines[1].rstrip(".")
    out = [
        f'.TH {name.upper()} 1 "{date}" "ORVAK {version}" "ORVAK"',
        ".SH AD",
        f"{escape(name)} \\- {escape(lower_first(summary))}",
        ".SH KULLANIM",
    ]
    for alternative in synopsis.split(" | "):
        words = alternative.split(" ", 1)
        out.append(f".B {escape(words[0])}")
        if len(words) > 1:
            out.append(escape(words[1]))
        out.append(".br")
    out.pop()
    out.append(".SH AÇIKLAMA")
    in_terms = False
    for line in lines[1:]:
        term = re.match(r"^\s+(\S.*?)\s{2,}(\S.*)$", line)
        if not line:
            out.append(".PP")
            in_terms = False
        elif term:
            out.extend([".TP", f".B {escape(term.group(1))}", escape(term.group(2))])
            in_terms = True
        elif line.endswith(":") and not line.startswith(" "):
            out.append(f".SS {escape(line[:-1])}")
            in_terms = False
        else:
            if in_terms and line.startswith(" "):
                out.append(escape(line.strip()))
                continue
            if in_terms:
                out.append(".PP")
                in_terms = False
            out.append(escape(line.strip()))
    others = [p for p in ("orvak", "orvak-cli", "orvak-datagen", "orvak-pack") if p != name]
    out.extend([".SH BAKINIZ", ", ".join(f"\\fB{p}\\fR(1)" for p in others)])
    return "\n".join(out) + "\n"


def write_gzip(output, data):
    # Like gzip -9n: no name and no time in the header, the same bytes each build.
    tmp = output + ".tmp"
    with open(tmp, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(data)
    os.replace(tmp, output)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--gzip":
        with open(sys.argv[2], "rb") as f:
            write_gzip(sys.argv[3], f.read())
        return
    if len(sys.argv) != 4:
        sys.exit("usage: manpage.py PROGRAM CHANGELOG OUTPUT.1.gz | --gzip INPUT OUTPUT.gz")
    program, changelog, output = sys.argv[1:]
    name = os.path.basename(program)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    run = subprocess.run([program, "--help"], capture_output=True, env=env, timeout=60)
    if run.returncode != 0:
        sys.exit(f"{program} --help: exit code {run.returncode}")
    help_text = (run.stdout + run.stderr).decode("utf-8")
    version, date = changelog_entry(changelog)
    write_gzip(output, page(name, help_text, version, date).encode("utf-8"))


if __name__ == "__main__":
    main()

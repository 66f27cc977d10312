#!/usr/bin/env python3
"""Lists the texts the README quotes ("..." and `...`) that appear nowhere in the checkout's
sources, data, scripts and build files, so that a renamed message, option or file name shows
before the README goes stale. A text made of parts (a placeholder such as <id>, a command
line) is looked for part by part. What it prints still wants a reader: a few texts are
descriptions, not literals."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
readme = (pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "README.md").read_text()
searched = ["src", "data", "tools", "tests", "bench", "cmake", "CMakeLists.txt", ".ci"]
corpus = []
for name in searched:
    path = root / name
    files = [path] if path.is_file() else (p for p in path.rglob("*") if p.is_file())
    for file in files:
        if file.name == "readme-texts.py":
            continue
        try:
            corpus.append(file.read_text(errors="ignore"))
        except OSError:
            pass
corpus = "\n".join(corpus)

# Wrapped lines of a paragraph are one text; indented blocks are commands, not quotes.
prose = re.sub(r"\n\s*", " ", "\n".join(l for l in readme.splitlines() if not l.startswith("    ")))
quoted = re.findall(r'"([^"]+)"', prose) + re.findall(r"`([^`]+)`", prose)


def pieces(text):
    # Placeholders, wildcards and the prose around them are not in the program's text, and a
    # command line is checked word by word.
    for part in re.split(r"\s+|<[^>]*>|\.\.\.|\||[=:]|\([^)]*\)|^~/\.local/share/|^\$XDG_DATA_HOME/", text):
        part = part.strip(" .,/").removeprefix("-D")
        if len(part) > 1:
            yield part


def known(part):
    if part in corpus:
        return True
    # A file or folder of the checkout, possibly a pattern.
    return any(root.glob(part)) if not part.startswith("/") else False


missing = []
for text in dict.fromkeys(quoted):
    parts = list(pieces(text))
    if text in corpus or (parts and all(known(part) for part in parts)):
        continue
    missing.append(text)
for text in missing:
    print(text)
sys.exit(1 if missing else 0)

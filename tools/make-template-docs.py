#!/usr/bin/env python3
"""Writes docs/templates.md and its thumbnails from the report templates.

The table is read from templates/zuksrc*.dll; the thumbnails are the engine's own PDFs of the
engine tests (ZUK_KEEP_PDF), turned into PNG with pdftoppm. Run from anywhere after a build:

    tools/make-template-docs.py [BUILD_DIR]      (default: build)
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "templates"))
import importlib.util  # noqa: E402

spec = importlib.util.spec_from_file_location(
    "make_templates", os.path.join(ROOT, "templates", "make-templates.py"))
make_templates = importlib.util.module_from_spec(spec)
spec.loader.exec_module(make_templates)

KINDS = {"addresses": "Addresses", "birthdays": "Birthdays", "planner": "Planner page",
         "lined": "Lined page", "notes": "Misc information", "labels": "Labels"}
# One picture per kind (and both halves of the Large spread).
THUMBNAILS = [(7, "addresses", "Classic person addresses, right side"),
              (44, "addresses-mini", "Mini person addresses, right side, trim lines"),
              (10, "birthdays", "Classic birthdays"),
              (14, "planner", "Classic planner page"),
              (30, "planner-large-left", "Large planner spread, left half"),
              (31, "planner-large-right", "Large planner spread, right half"),
              (11, "lined", "Classic lined page"),
              (13, "notes", "Classic miscellaneous information"),
              (34, "labels", "Person labels, 30 to the sheet")]


def records_per_page(t):
    header = t.get("pageHeader", {}).get("height", 0)
    room = t["content"]["height"] - header - t.get("pageFooter", {}).get("height", 0)
    if t["kind"] == "addresses":
        return str(room // t["detail"]["height"])
    if t["kind"] == "birthdays":
        return str((room - t["groupHeader"]["height"]) // t["detail"]["height"])
    if t["kind"] == "labels":
        g = t["grid"]
        return str(g["columns"] * g["rows"])
    if t["kind"] == "notes":
        return "flows"
    return ""


def inches(twips):
    return "%.2f" % (twips / 1440)


def table():
    rows = ["| File | Report | Size | Kind | Record | Side | Both lines | Content box (in) "
            "| Records per page |", "|---|---|---|---|---|---|---|---|---|"]
    for number, name, size, kind, record, side, both in make_templates.CATALOGUE:
        with open(os.path.join(ROOT, "templates", "zuksrc%02d.dll" % number)) as f:
            t = json.load(f)
        side_text = {"l": "left", "r": "right", "left": "left half", "right": "right half"}.get(
            side, "both" if kind in ("addresses", "birthdays", "notes") else "")
        if size == "cl" and kind in ("addresses", "birthdays", "notes") and side == "":
            side_text = "right"
        if size == "mi" and side in ("l", "r"):
            side_text += ", trim lines"
        rows.append("| zuksrc%02d.dll | %s | %s | %s | %s | %s | %s | %s x %s | %s |" % (
            number, name or "(run after zuksrc30)", make_templates.NAMES.get(size, "any"),
            KINDS[kind], {"p": "person", "b": "business"}.get(record, ""), side_text,
            ("yes" if both else "no") if kind in ("addresses", "labels") else "",
            inches(t["content"]["width"]), inches(t["content"]["height"]), records_per_page(t)))
    return "\n".join(rows)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    out = os.path.join(ROOT, "docs", "templates")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as keep:
        env = dict(os.environ, ZUK_KEEP_PDF=keep, QT_QPA_PLATFORM="offscreen",
                   ZUK_TEMPLATE_DIR=os.path.join(ROOT, "templates"))
        subprocess.run([os.path.join(build, "tests", "engine", "tst_engine"),
                        "everyCatalogueFileFitsItsPage"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        for number, slug, _ in THUMBNAILS:
            subprocess.run(["pdftoppm", "-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile",
                            os.path.join(keep, "zuksrc%02d.pdf" % number),
                            os.path.join(out, slug)], check=True)
    pictures = "\n".join("| ![%s](templates/%s.png) | %s (zuksrc%02d.dll) |" % (c, s, c, n)
                         for n, s, c in THUMBNAILS)
    with open(os.path.join(ROOT, "docs", "templates.md"), "w") as f:
        f.write("""# Report templates

Written by `tools/make-template-docs.py` from the template files in `templates/` (which
`templates/make-templates.py` writes); do not edit by hand.

Each planner page is printed on a Letter sheet (or A4, by the setting "Paper"): a left-side
page lies against the sheet's left edge with its binder holes on its left edge, a right-side
page against the sheet's right edge with its holes on its right edge; the factory margins
place the content box the same distance from the holes on either side. The letter tab stands
on the outer edge. Records per page are those a page holds when every field is filled.

%s

## What each kind looks like

Rendered by the engine from the rows of the engine tests, every field at its entry limit,
onto a Letter sheet at the left side's factory margins.

| Page | Template |
|---|---|
%s
""" % (table(), pictures))


if __name__ == "__main__":
    main()

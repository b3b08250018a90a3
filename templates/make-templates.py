#!/usr/bin/env python3
"""Writes the 55 report templates (zuksrc01.dll .. zuksrc55.dll) of this folder.

The files are committed; run this after changing a layout here, then check the pages with
the engine tests. Lengths are twips (1440 to the inch).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Content box of each planner size and its type sizes. Each box fits the page of its size
# and, placed at the factory margins on a Letter sheet, lies on the sheet for both sides.
SIZES = {
    "la": {"w": 10800, "h": 14400, "font": 9, "small": 8, "hole": 540},
    "cl": {"w": 7200, "h": 11520, "font": 8, "small": 7, "hole": 540},
    "cm": {"w": 5580, "h": 9360, "font": 7, "small": 6, "hole": 430},
    "mi": {"w": 4680, "h": 8208, "font": 7, "small": 6, "hole": 400},
}

# (file number, report name, size, kind, record kind, side letter, both lines)
CATALOGUE = [
    (1, "cladrbl.rpt", "cl", "addresses", "b", "l", False),
    (2, "cladrbl2.rpt", "cl", "addresses", "b", "l", True),
    (3, "cladrb.rpt", "cl", "addresses", "b", "", False),
    (4, "cladrb2.rpt", "cl", "addresses", "b", "", True),
    (5, "cladrpl.rpt", "cl", "addresses", "p", "l", False),
    (6, "cladrpl2.rpt", "cl", "addresses", "p", "l", True),
    (7, "cladrp.rpt", "cl", "addresses", "p", "", False),
    (8, "cladrp2.rpt", "cl", "addresses", "p", "", True),
    (9, "clbdayl.rpt", "cl", "birthdays", "", "l", False),
    (10, "clbday.rpt", "cl", "birthdays", "", "", False),
    (11, "cllined.rpt", "cl", "lined", "", "", False),
    (12, "clnotel.rpt", "cl", "notes", "", "l", False),
    (13, "clnote.rpt", "cl", "notes", "", "", False),
    (14, "clplnnr.rpt", "cl", "planner", "", "", False),
    (15, "cmadrb.rpt", "cm", "addresses", "b", "", False),
    (16, "cmadrb2.rpt", "cm", "addresses", "b", "", True),
    (17, "cmadrp.rpt", "cm", "addresses", "p", "", False),
    (18, "cmadrp2.rpt", "cm", "addresses", "p", "", True),
    (19, "cmbday.rpt", "cm", "birthdays", "", "", False),
    (20, "cmlined.rpt", "cm", "lined", "", "", False),
    (21, "cmnote.rpt", "cm", "notes", "", "", False),
    (22, "cmplnnr.rpt", "cm", "planner", "", "", False),
    (23, "laadrb.rpt", "la", "addresses", "b", "", False),
    (24, "laadrb2.rpt", "la", "addresses", "b", "", True),
    (25, "laadrp.rpt", "la", "addresses", "p", "", False),
    (26, "laadrp2.rpt", "la", "addresses", "p", "", True),
    (27, "labday.rpt", "la", "birthdays", "", "", False),
    (28, "lalined.rpt", "la", "lined", "", "", False),
    (29, "lanote.rpt", "la", "notes", "", "", False),
    (30, "laplnnr.rpt", "la", "planner", "", "left", False),
    (31, "", "la", "planner", "", "right", False),
    (32, "labelsb.rpt", "", "labels", "b", "", False),
    (33, "labelsb2.rpt", "", "labels", "b", "", True),
    (34, "labelsp.rpt", "", "labels", "p", "", False),
    (35, "labelsp2.rpt", "", "labels", "p", "", True),
    (36, "miadrbl.rpt", "mi", "addresses", "b", "l", False),
    (37, "miadrbl2.rpt", "mi", "addresses", "b", "l", True),
    (38, "miadrbr.rpt", "mi", "addresses", "b", "r", False),
    (39, "miadrbr2.rpt", "mi", "addresses", "b", "r", True),
    (40, "miadrb.rpt", "mi", "addresses", "b", "", False),
    (41, "miadrb2.rpt", "mi", "addresses", "b", "", True),
    (42, "miadrpl.rpt", "mi", "addresses", "p", "l", False),
    (43, "miadrpl2.rpt", "mi", "addresses", "p", "l", True),
    (44, "miadrpr.rpt", "mi", "addresses", "p", "r", False),
    (45, "miadrpr2.rpt", "mi", "addresses", "p", "r", True),
    (46, "miadrp.rpt", "mi", "addresses", "p", "", False),
    (47, "miadrp2.rpt", "mi", "addresses", "p", "", True),
    (48, "mibdayl.rpt", "mi", "birthdays", "", "l", False),
    (49, "mibdayr.rpt", "mi", "birthdays", "", "r", False),
    (50, "mibday.rpt", "mi", "birthdays", "", "", False),
    (51, "milined.rpt", "mi", "lined", "", "", False),
    (52, "minotel.rpt", "mi", "notes", "", "l", False),
    (53, "minoter.rpt", "mi", "notes", "", "r", False),
    (54, "minote.rpt", "mi", "notes", "", "", False),
    (55, "miplnnr.rpt", "mi", "planner", "", "", False),
]


def font(size, extra):
    spec = {"size": size}
    for style in ("bold", "italic"):
        if extra.pop(style, False):
            spec[style] = True
    return spec


def text(x, y, w, h, value, size, **extra):
    item = {"type": "text", "x": x, "y": y, "w": w, "h": h, "text": value,
            "font": font(size, extra)}
    item.update(extra)
    return item


def field(x, y, w, h, fields, size, **extra):
    item = {"type": "field", "x": x, "y": y, "w": w, "h": h, "fields": fields,
            "font": font(size, extra)}
    item.update(extra)
    return item


def line(x1, y1, x2, y2, pen=10):
    return {"type": "line", "x": x1, "y": y1, "w": x2 - x1, "h": y2 - y1, "pen": pen}


def trim_marks(w, h):
    """Short corner marks that show where to cut the page from the sheet."""
    m = 180
    marks = []
    for (x, y, dx, dy) in ((0, 0, 1, 1), (w, 0, -1, 1), (0, h, 1, -1), (w, h, -1, -1)):
        marks.append(line(min(x, x + dx * m), y, max(x, x + dx * m), y, 5))
        marks.append(line(x, min(y, y + dy * m), x, max(y, y + dy * m), 5))
    return marks


def area(size, side):
    """The printable column of a page: clear of the binder holes on the inner edge."""
    s = SIZES[size]
    hole, pad = s["hole"], 180
    if side in ("l", "left"):
        return pad, s["w"] - hole - pad   # holes on the right edge
    if side in ("r", "right"):
        return hole + pad, s["w"] - pad   # holes on the left edge
    return hole + pad, s["w"] - hole - pad  # one layout for both: clear of both edges


def line_height(size):
    return int(SIZES[size]["font"] * 20 * 1.35)


def address_template(size, record, side, both, trims):
    s = SIZES[size]
    left, right = area(size, side)
    width = right - left
    lh = line_height(size)
    f, small = s["font"], s["small"]
    table = "TempDayPlannerPerson" if record == "p" else "TempDayPlannerBusiness"
    # Letter tab on the outer edge, showing the letter group of the page.
    tab_w = 1000
    header = [
        field(left, 0, tab_w, 2 * lh, ["LLetters"], f + 2, bold=True, align="left"),
        field(right - tab_w, 0, tab_w, 2 * lh, ["RLetters"], f + 2, bold=True, align="right"),
        text(left + tab_w, 0, width - 2 * tab_w, 2 * lh, "Addresses", f + 1, bold=True,
             align="center"),
        line(left, 2 * lh + 40, right, 2 * lh + 40, 15),
    ]
    items = []
    y = 40
    if record == "p":
        items.append(field(left, y, width * 2 // 3, lh, ["FirstName", "SpouseName", "LastName"],
                           f, bold=True))
        items.append(field(left + width * 2 // 3, y, width // 3, lh, ["Company"], small,
                           align="right"))
    else:
        items.append(field(left, y, width * 2 // 3, lh, ["BusinessName"], f, bold=True))
        items.append(field(left + width * 2 // 3, y, width // 3, lh, ["AccountNumber"], small,
                           align="right", text="Acct ", hideEmpty=True))
        y += lh
        items.append(field(left, y, width, lh, ["ContactPerson"], small, text="Contact: ",
                           hideEmpty=True))
    y += lh
    items.append(field(left, y, width, lh, ["AddressOne"], f))
    y += lh
    if both:
        items.append(field(left, y, width, lh, ["AddressTwo"], f))
        y += lh
    items.append(field(left, y, width, lh, ["CityStateZipCountry"], f))
    y += lh
    col = width // 2
    for n in range(3):
        for c in range(2):
            k = n * 2 + c + 1
            items.append(field(left + c * col, y, col - 60, lh,
                               ["PhoneType%d" % k, "PhoneNumber%d" % k], small))
        y += lh
    items.append(field(left, y, width, lh, ["Email"], small))
    y += lh
    items.append(field(left, y, width, lh, ["PlannerNotes"], small, italic=True))
    y += lh + 60
    items.append(line(left, y, right, y, 5))
    return {
        "kind": "addresses", "table": table, "content": {"width": s["w"], "height": s["h"]},
        "font": {"size": f},
        "pageHeader": {"height": 2 * lh + 120, "items": header + (trims and trim_marks(s["w"], s["h"]) or [])},
        "detail": {"height": y + 40, "items": items},
    }


def birthday_template(size, side, trims):
    s = SIZES[size]
    left, right = area(size, side)
    width = right - left
    lh = line_height(size)
    f = s["font"]
    header = [text(left, 0, width, 2 * lh, "Birthdays", f + 1, bold=True, align="center"),
              line(left, 2 * lh + 40, right, 2 * lh + 40, 15)]
    group = [field(left, 60, width, lh + 40, ["BirthMonth"], f + 1, bold=True, upper=True)]
    day_w = 500
    detail = [
        field(left, 0, day_w, lh, ["BirthDate"], f, align="right"),
        field(left + day_w + 120, 0, width - day_w - 1000, lh, ["ConcatenatedName"], f),
        field(right - 700, 0, 700, lh, ["BirthYear"], s["small"], align="right"),
    ]
    return {
        "kind": "birthdays", "table": "TempDayPlannerPerson",
        "content": {"width": s["w"], "height": s["h"]}, "font": {"size": f},
        "pageHeader": {"height": 2 * lh + 120, "items": header + (trims and trim_marks(s["w"], s["h"]) or [])},
        "groupField": "BirthMonth",
        "groupHeader": {"height": lh + 140, "items": group},
        "detail": {"height": lh + 30, "items": detail},
    }


def notes_template(size, side, trims):
    s = SIZES[size]
    left, right = area(size, side)
    width = right - left
    lh = line_height(size)
    f = s["font"]
    header = [text(left, 0, width, 2 * lh, "Miscellaneous Information", f + 1, bold=True,
                   align="center"),
              line(left, 2 * lh + 40, right, 2 * lh + 40, 15)]
    detail = [field(left, 60, width, lh, ["Name"], f, bold=True),
              field(left + 180, 60 + lh, width - 180, lh, ["Memo"], f, grow=True, valign="top"),
              ]
    return {
        "kind": "notes", "table": "TempDayPlannerNotes",
        "content": {"width": s["w"], "height": s["h"]}, "font": {"size": f},
        "pageHeader": {"height": 2 * lh + 120, "items": header + (trims and trim_marks(s["w"], s["h"]) or [])},
        "detail": {"height": 2 * lh + 160, "items": detail},
    }


def lined_template(size):
    s = SIZES[size]
    left, right = area(size, "")
    step = int(s["font"] * 20 * 2.6)
    return {
        "kind": "lined", "table": "", "content": {"width": s["w"], "height": s["h"]},
        "pageHeader": {"height": s["h"] - 360, "items": [
            {"type": "lines", "x": left, "y": step, "w": right - left,
             "h": s["h"] - 360 - step, "step": step, "pen": 5}]},
    }


def planner_template(size, side):
    s = SIZES[size]
    left, right = area(size, side if side else "")
    width = right - left
    f = s["font"]
    lh = line_height(size)
    items = [text(left, 0, width // 2, 2 * lh, "Date:", f, bold=True),
             line(left + 700, 2 * lh - 40, left + width // 2, 2 * lh - 40, 5),
             line(left, 2 * lh + 60, right, 2 * lh + 60, 15)]
    top = 2 * lh + 200
    hours = ["7", "8", "9", "10", "11", "12", "1", "2", "3", "4", "5", "6", "7", "8", "9"]
    room = s["h"] - top - 600
    step = room // len(hours)
    for i, hour in enumerate(hours):
        y = top + i * step
        items.append(text(left, y, 400, lh, hour, s["small"], align="right", valign="top"))
        items.append(line(left + 480, y, right, y, 5))
        items.append(line(left + 480, y + step // 2, right, y + step // 2, 2))
    y = top + len(hours) * step
    items.append(line(left + 480, y, right, y, 5))
    return {
        "kind": "planner", "table": "", "content": {"width": s["w"], "height": s["h"]},
        "pageHeader": {"height": s["h"] - 360, "items": items},
    }


def labels_template(record, both):
    # Thirty labels of 2 5/8 by 1 inch on a Letter sheet, three across and ten down.
    cell_w, cell_h, gap = 3780, 1440, 180
    f = 10
    lh = int(f * 20 * 1.3)
    table = "TempDayPlannerPerson" if record == "p" else "TempDayPlannerBusiness"
    name = ["ConcatenatedName"] if record == "p" else ["BusinessName"]
    pad = 180
    lines_ = [name, ["AddressOne"]] + ([["AddressTwo"]] if both else []) + [["CityStateZipCountry"]]
    top = (cell_h - lh * len(lines_)) // 2
    items = [field(pad, top + i * lh, cell_w - 2 * pad, lh, flds, f, bold=(i == 0))
             for i, flds in enumerate(lines_)]
    return {
        "kind": "labels", "table": table,
        # Blank-cell rows (person ID 0, business AccountNumber 0) fill the first cells; the
        # records follow in the order they were written.
        "order": ["ID"] if record == "p" else ["AccountNumber DESC"],
        "content": {"width": 3 * cell_w + 2 * gap, "height": 10 * cell_h},
        "font": {"size": f},
        "grid": {"columns": 3, "rows": 10, "cellWidth": cell_w, "cellHeight": cell_h,
                 "columnGap": gap, "rowGap": 0},
        "detail": {"height": cell_h, "items": items},
    }


def build(entry):
    number, name, size, kind, record, side, both = entry
    # Mini's side letters are the layouts with trim lines.
    trims = size == "mi" and side in ("l", "r")
    if kind == "addresses":
        t = address_template(size, record, side, both, trims)
    elif kind == "birthdays":
        t = birthday_template(size, side, trims)
    elif kind == "notes":
        t = notes_template(size, side, trims)
    elif kind == "lined":
        t = lined_template(size)
    elif kind == "planner":
        t = planner_template(size, side)
    else:
        t = labels_template(record, both)
    ordered = {"format": "quorvane-report-template", "version": 1, "name": name or
               "laplnnr.rpt (right-hand half)"}
    ordered.update(t)
    return ordered


def main():
    for entry in CATALOGUE:
        path = os.path.join(HERE, "zuksrc%02d.dll" % entry[0])
        with open(path, "w", encoding="utf-8") as out:
            json.dump(build(entry), out, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()

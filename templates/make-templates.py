#!/usr/bin/env python3
"""Writes the 55 report templates (zuksrc01.dll .. zuksrc55.dll) of this folder.

The files are committed; run this after changing a layout here, then check the pages with
the engine tests. Lengths are twips (1440 to the inch).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The planner pages on a Letter sheet. A left-side page lies against the sheet's left edge and
# has its binder holes on its left edge; a right-side page lies against the sheet's right edge
# (Mini: at the right margin, cut out along its trim lines) with its holes on its right edge.
# The factory left margins then leave the same room on the hole edge of either side, so one
# content box serves both sides. Each box ends above its page's bottom edge and lies on Letter
# and A4 sheets at the factory margins. "text" is the column that carries text: Mini's box
# reaches its trim lines, and its text keeps clear of them.
SIZES = {
    "la": {"page": (12240, 15840), "w": 10500, "h": 14800, "font": 8, "small": 7},
    "cl": {"page": (7920, 12240), "w": 6590, "h": 11490, "font": 7, "small": 7},
    "cm": {"page": (6120, 9720), "w": 5215, "h": 9150, "font": 6, "small": 6},
    "mi": {"page": (5040, 8640), "w": 4390, "h": 8140, "font": 6, "small": 6},
}
NAMES = {"la": "Large", "cl": "Classic", "cm": "Compact", "mi": "Mini"}
# Where the content box lies on its planner page (a left-side page; a right-side page is its
# mirror image): as far from the binder edge and the top as the factory margins of the left side
# place it on a sheet whose left and top edges are the page's.
CONTENT_ON_PAGE = {"la": (1200, 500), "cl": (1050, 500), "cm": (725, 500), "mi": (650, 500)}


# The binder holes of each planner page, as on a left-side page (a right-side page has them on its
# right edge): the holes' diameter, the distance of their centres from the binder edge, and the
# distance of each centre from the page's top. Large takes the three-ring letter punch (4.25
# inches between holes, centred on the page); Classic seven rings in groups of two, three and
# two, Compact and Mini six rings in pairs, the holes of a group 3/4 inch apart.
HOLES = {
    "la": {"diameter": 360, "edge": 540, "tops": (1800, 7920, 14040)},
    "cl": {"diameter": 288, "edge": 288, "tops": (1080, 2160, 5040, 6120, 7200, 10080, 11160)},
    "cm": {"diameter": 288, "edge": 288, "tops": (1080, 2160, 4320, 5400, 7560, 8640)},
    "mi": {"diameter": 288, "edge": 288, "tops": (1080, 2160, 3780, 4860, 6480, 7560)},
}


def planner_page(size):
    width, height = SIZES[size]["page"]
    left, top = CONTENT_ON_PAGE[size]
    holes = HOLES[size]
    return {"width": width, "height": height, "left": left, "top": top,
            "holes": {"diameter": holes["diameter"],
                      "centres": [[holes["edge"], y] for y in holes["tops"]]}}


# Mini's trim edges in its content box: the page's right edge (left side) or left edge (right
# side), and its bottom edge.
MINI_PAGE_BOTTOM = 8140
MINI_TRIM_X = {"l": 4390, "r": 0}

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


def line(x1, y1, x2, y2, pen=10, **extra):
    item = {"type": "line", "x": x1, "y": y1, "w": x2 - x1, "h": y2 - y1, "pen": pen}
    item.update(extra)
    return item


def box(x, y, w, h, pen=10, **extra):
    item = {"type": "box", "x": x, "y": y, "w": w, "h": h, "pen": pen}
    item.update(extra)
    return item


def line_height(pt):
    """The font's own line spacing in twips (DejaVu Sans: 1.164 em), so no text is clipped."""
    return int(round(pt * 20 * 1.17))


def text_column(size, side):
    """The text column of a page: Mini keeps 200 twips clear of its trim edges."""
    s = SIZES[size]
    if size != "mi":
        return 0, s["w"]
    if side == "l":
        return 0, s["w"] - 200
    if side == "r":
        return 200, s["w"]
    return 200, s["w"] - 200


def trim_lines(size, side):
    if size != "mi" or side not in ("l", "r"):
        return []
    x = MINI_TRIM_X[side]
    return [line(x, 0, x, MINI_PAGE_BOTTOM, 5), line(0, MINI_PAGE_BOTTOM, SIZES[size]["w"],
                                                      MINI_PAGE_BOTTOM, 5)]


def outer_edges(size, side):
    """Where the letter tab goes: the page's outer edge, away from the binder holes."""
    if size == "cl":
        return ["right"] if side == "l" else ["left"]
    if size == "mi" and side in ("l", "r"):
        return ["right"] if side == "l" else ["left"]
    return ["left", "right"]  # one layout for both sides: the filled letters field decides


def page_header(size, side, title):
    """The title on the inner side, the letter tab on the outer edge and a rule below."""
    s = SIZES[size]
    left, right = text_column(size, side)
    f = s["font"] + 1
    lh = line_height(f)
    tab_w, tab_h = 1000, lh + 80
    items = []
    edges = outer_edges(size, side) if title == "Addresses" else []
    for edge in edges:
        # The letters of the left edge come in LLetters, of the right edge in RLetters;
        # a page made for one side only shows whichever is filled.
        fields = {"left": ["LLetters"], "right": ["RLetters"]}[edge]
        if len(edges) == 1:
            fields = ["RLetters", "LLetters"] if edge == "right" else ["LLetters", "RLetters"]
        x = left if edge == "left" else right - tab_w
        items.append(box(x, 0, tab_w, tab_h, 10, fill="#d9d9d9", when=fields))
        items.append(field(x, 0, tab_w, tab_h, fields, f, bold=True, align="center",
                           separator=" "))
    title_x = left + tab_w + 120 if "left" in edges else left
    title_r = right - tab_w - 120 if "right" in edges else right
    align = "right" if edges == ["left"] else "left"
    items.append(text(title_x, 0, title_r - title_x, tab_h, title, f, bold=True, align=align))
    items.append(line(left, tab_h + 40, right, tab_h + 40, 15))
    return {"height": tab_h + 120, "items": items + trim_lines(size, side)}


# Address blocks: each row is a list of (share of the text column, fields, options).
def address_rows(size, record, both):
    acct = {"text": "Acct ", "hideEmpty": True}
    contact = {"text": "Contact: ", "hideEmpty": True}
    name = (["FirstName", "SpouseName", "LastName"], {"bold": True}) if record == "p" else \
        (["BusinessName"], {"bold": True})
    other = (["Company"], {}) if record == "p" else (["AccountNumber"], acct)
    web = (["Internet"], {}) if record == "p" else (["ContactPerson"], contact)
    notes = (["PlannerNotes"], {"italic": True})
    phones = [(["PhoneType%d" % k, "PhoneNumber%d" % k], {"small": True}) for k in range(1, 7)]
    if size == "mi":
        # Narrow: the long lines take the whole column, the rest go two or three a row.
        rows = [[(1, *name)], [(1, ["AddressOne"], {})]]
        if both:
            rows.append([(1, ["AddressTwo"], {})])
        rows += [[(1, ["CityStateZipCountry"], {})],
                 [(0.5, *other), (0.5, ["Email"], {})],
                 [(0.5, *web), (0.5, *notes)],
                 [(1 / 3, *p) for p in phones[:3]], [(1 / 3, *p) for p in phones[3:]]]
        return rows
    # Shares of the column for the name, address and city rows: the name and the address
    # lines get room for their whole entry limit.
    ns, ads = {"la": (0.5, 0.5), "cl": (0.69, 0.63), "cm": (0.75, 0.68)}[size]
    cs = ads  # the right-hand column lines up below the name line
    per_row = {"la": 6, "cl": 4, "cm": 4}[size]
    rows = [[(ns, *name), (1 - ns, other[0], dict(other[1], align="right"))],
            [(ads, ["AddressOne"], {}), (1 - ads, ["Email"], {})]]
    if both:
        rows.append([(ads, ["AddressTwo"], {}), (1 - ads, *web)])
        if size == "cm":  # too narrow for the note beside the city: it goes with the phones
            rows.append([(cs, ["CityStateZipCountry"], {})])
            tail = [notes]
        else:
            rows.append([(cs, ["CityStateZipCountry"], {}), (1 - cs, *notes)])
            tail = []
    else:
        rows.append([(cs, ["CityStateZipCountry"], {}), (1 - cs, *web)])
        tail = [notes]
    slots = [(1 / per_row, *p) for p in phones]
    while slots:
        rows.append(slots[:per_row])
        slots = slots[per_row:]
    if tail:
        free = per_row - len(rows[-1])
        if free >= 2:
            rows[-1].append((free / per_row, *tail[0]))
        else:
            rows.append([(cs, *tail[0])])
    return rows


def address_template(size, record, side, both):
    s = SIZES[size]
    left, right = text_column(size, side)
    width = right - left
    f, small = s["font"], s["small"]
    lh = line_height(f)
    gap = 60
    items = []
    y = 30
    for row in address_rows(size, record, both):
        x = left
        for share, fields, opts in row:
            opts = dict(opts)
            pt = small if opts.pop("small", False) else f
            w = int(round(share * width))
            w = min(w, right - x)
            # Phone slots are narrow: a smaller gap leaves room for the longest number.
            g = 15 if fields[0].startswith("PhoneType") else gap
            items.append(field(x, y, w - g if x + w < right else w, lh, fields, pt,
                               separator=" ", **opts))
            x += w
        y += lh
    y += 30
    # A hairline under a block with a name, so a letters-only row leaves its page empty.
    when = ["FirstName", "SpouseName", "LastName"] if record == "p" else ["BusinessName"]
    items.append(line(left, y, right, y, 5, when=when))
    table = "TempDayPlannerPerson" if record == "p" else "TempDayPlannerBusiness"
    return {
        "kind": "addresses", "table": table, "content": {"width": s["w"], "height": s["h"]},
        "font": {"size": f},
        "pageHeader": page_header(size, side, "Addresses"),
        "detail": {"height": y + 30, "items": items},
    }


def birthday_template(size, side):
    s = SIZES[size]
    left, right = text_column(size, side)
    width = right - left
    f = s["font"]
    lh = line_height(f)
    group = [field(left, 40, width, line_height(f + 1), ["BirthMonth"], f + 1, bold=True,
                   upper=True),
             line(left, 40 + line_height(f + 1) + 20, right, 40 + line_height(f + 1) + 20, 5)]
    day_w, year_w = 500, 700
    detail = [
        field(left, 0, day_w, lh, ["BirthDate"], f, align="right"),
        field(left + day_w + 120, 0, width - day_w - 120 - year_w - 60, lh,
              ["ConcatenatedName"], f),
        field(right - year_w, 0, year_w, lh, ["BirthYear"], f, align="right"),
    ]
    return {
        "kind": "birthdays", "table": "TempDayPlannerPerson",
        "order": ["BirthDate", "ConcatenatedName"],
        "content": {"width": s["w"], "height": s["h"]}, "font": {"size": f},
        "pageHeader": page_header(size, side, "Birthdays"),
        "groupField": "BirthMonth",
        "groupHeader": {"height": line_height(f + 1) + 140, "items": group},
        "detail": {"height": lh + 10, "items": detail},
    }


def notes_template(size, side):
    s = SIZES[size]
    left, right = text_column(size, side)
    width = right - left
    f = s["font"]
    lh = line_height(f)
    detail = [field(left, 60, width, lh, ["Name"], f, bold=True),
              field(left + 180, 60 + lh + 20, width - 180, lh, ["Memo"], f, grow=True,
                    valign="top")]
    return {
        "kind": "notes", "table": "TempDayPlannerNotes",
        "content": {"width": s["w"], "height": s["h"]}, "font": {"size": f},
        "pageHeader": page_header(size, side, "Miscellaneous Information"),
        "detail": {"height": 2 * lh + 180, "items": detail},
    }


LINE_STEP = {"la": 400, "cl": 360, "cm": 320, "mi": 300}


def lined_template(size):
    s = SIZES[size]
    left, right = text_column(size, "")
    step = LINE_STEP[size]
    count = (s["h"] - step) // step
    return {
        "kind": "lined", "table": "", "content": {"width": s["w"], "height": s["h"]},
        "pageHeader": {"height": s["h"], "items": [
            {"type": "lines", "x": left, "y": step, "w": right - left,
             "h": (count - 1) * step, "step": step, "pen": 5}]},
    }


HOURS = ["7", "8", "9", "10", "11", "12", "1", "2", "3", "4", "5", "6", "7", "8", "9"]


def schedule(x0, x1, top, bottom, pt):
    """An hourly schedule from 7 in the morning to 9 at night, half hours dotted."""
    items = [text(x0, top, x1 - x0, line_height(pt + 1), "Schedule", pt + 1, bold=True)]
    top += line_height(pt + 1) + 60
    step = (bottom - top) // len(HOURS)
    label = 420
    for i, hour in enumerate(HOURS):
        y = top + i * step
        items.append(line(x0, y, x1, y, 8))
        items.append(text(x0, y + 20, label - 60, line_height(pt), hour, pt, align="right",
                          valign="top", bold=True))
        items.append(line(x0 + label, y + step // 2, x1, y + step // 2, 3))
    items.append(line(x0, top + len(HOURS) * step, x1, top + len(HOURS) * step, 8))
    items.append(line(x0 + label - 20, top, x0 + label - 20, top + len(HOURS) * step, 3))
    return items


def tasks(x0, x1, top, bottom, pt):
    """A prioritised task list: priority, a check box and the task."""
    items = [text(x0, top, x1 - x0, line_height(pt + 1), "Prioritized Tasks", pt + 1,
                  bold=True)]
    top += line_height(pt + 1) + 40
    lh = line_height(pt)
    items.append(text(x0, top, 610, lh, "Priority", pt, italic=True))
    items.append(text(x0 + 620, top, x1 - x0 - 620, lh, "Task", pt, italic=True))
    top += lh + 20
    step = 300 if pt <= 7 else 340
    n = (bottom - top) // step
    for i in range(n):
        y = top + (i + 1) * step
        items.append(line(x0, y, x0 + 420, y, 5))
        items.append(box(x0 + 470, y - 150, 120, 120, 8))
        items.append(line(x0 + 640, y, x1, y, 5))
    return items


def date_line(x0, x1, pt):
    lh = line_height(pt + 1)
    return [text(x0, 0, 700, lh, "Date:", pt + 1, bold=True),
            line(x0 + 700, lh - 20, x0 + (x1 - x0) * 2 // 3, lh - 20, 8),
            line(x0, lh + 80, x1, lh + 80, 15)], lh + 200


def planner_template(size, side):
    s = SIZES[size]
    left, right = text_column(size, "")
    f = s["small"]
    items, top = date_line(left, right, f)
    bottom = s["h"] - 200
    if size == "la" and side == "left":
        # Left half of the spread: the day's schedule.
        items += schedule(left, right, top, bottom, f)
    elif size == "la":
        # Right half: tasks above, ruled notes below.
        mid = top + (bottom - top) * 3 // 5
        items += tasks(left, right, top, mid, f)
        items.append(text(left, mid + 120, right - left, line_height(f + 1), "Notes", f + 1,
                          bold=True))
        items.append({"type": "lines", "x": left, "y": mid + 120 + line_height(f + 1) + 300,
                      "w": right - left, "h": bottom - mid - 420 - line_height(f + 1),
                      "step": 340, "pen": 5})
    elif size == "mi":
        mid = top + (bottom - top) * 2 // 5
        items += tasks(left, right, top, mid, f)
        items += schedule(left, right, mid + 120, bottom, f)
    else:
        split = left + (right - left) * 11 // 20
        items += schedule(left, split - 120, top, bottom, f)
        items += tasks(split + 120, right, top, bottom, f)
    return {
        "kind": "planner", "table": "", "content": {"width": s["w"], "height": s["h"]},
        "pageHeader": {"height": s["h"], "items": items},
    }


# The common 30-up address label sheet: cells of 2 5/8 by 1 inch, three across at a pitch of
# 2 3/4 inches, ten down, the first cell at the label margins. The content box ends at the
# last column's text edge: the cell's blank right padding beyond it is left out, so the box
# lies on an A4 sheet as well as on Letter at the label margins.
LABEL_CELL = (3780, 1440)
LABEL_GAP = 180
LABEL_PAD = 180


def labels_template(record, both):
    cell_w, cell_h = LABEL_CELL
    f = 9
    lh = line_height(f)
    table = "TempDayPlannerPerson" if record == "p" else "TempDayPlannerBusiness"
    name = ["ConcatenatedName"] if record == "p" else ["BusinessName"]
    lines_ = [name, ["AddressOne"]] + ([["AddressTwo"]] if both else []) + \
        [["CityStateZipCountry"]]
    top = (cell_h - lh * len(lines_)) // 2
    items = [field(LABEL_PAD, top + i * lh, cell_w - 2 * LABEL_PAD, lh, flds, f, bold=(i == 0))
             for i, flds in enumerate(lines_)]
    # Blank-cell rows come first, then the rows in the order the selection wrote them.
    order = [{"column": "ID"}] if record == "p" else [{"column": "AccountNumber", "first": "0"}]
    return {
        "kind": "labels", "table": table, "order": order,
        "content": {"width": 3 * cell_w + 2 * LABEL_GAP - LABEL_PAD, "height": 10 * cell_h},
        "font": {"size": f},
        "grid": {"columns": 3, "rows": 10, "cellWidth": cell_w, "cellHeight": cell_h,
                 "columnGap": LABEL_GAP, "rowGap": 0},
        "detail": {"height": cell_h, "items": items},
    }


def build(entry):
    number, name, size, kind, record, side, both = entry
    if kind == "addresses":
        t = address_template(size, record, side, both)
    elif kind == "birthdays":
        t = birthday_template(size, side)
    elif kind == "notes":
        t = notes_template(size, side)
    elif kind == "lined":
        t = lined_template(size)
    elif kind == "planner":
        t = planner_template(size, side)
    else:
        t = labels_template(record, both)
    ordered = {"format": "quorvane-report-template", "version": 1, "name": name or
               "laplnnr.rpt (right-hand half)"}
    ordered.update(t)
    if kind != "labels":
        ordered["page"] = planner_page(size)
    return ordered


def main():
    for entry in CATALOGUE:
        path = os.path.join(HERE, "zuksrc%02d.dll" % entry[0])
        with open(path, "w", encoding="utf-8") as out:
            json.dump(build(entry), out, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()

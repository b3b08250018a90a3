#!/usr/bin/env python3
"""Prints the benchmark table from bench/run's results file and the parts' JSON."""
import json
import sys

results = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 2:
        try:
            results[parts[0]] = float(parts[1])
        except ValueError:
            results[parts[0]] = None
parts = {}
try:
    for b in json.load(open(sys.argv[2]))["benchmarks"]:
        parts[b["name"].split("/")[0]] = b
except (OSError, ValueError, KeyError):
    pass
cores = sys.argv[3]


def r(key):
    return results.get(key)


def part(name, counter):
    b = parts.get(name)
    return None if b is None or b.get("error_occurred") else b.get(counter)


rows = []  # what, figure text, target text, ratio text, met


def row(what, figure, unit, limit, ref=None, ref_label="", fmt="{:.1f}"):
    if figure is None:
        rows.append((what, "failed", "", "", "no"))
        return
    text = fmt.format(figure) + " " + unit
    met = figure < limit[0] if limit else None
    ratio = ""
    if ref:
        ratio = "{:.2f} x {}".format(figure / ref, ref_label)
    rows.append((what, text, limit[1] if limit else "", ratio,
                 "" if met is None else ("yes" if met else "NO")))


su, bare = r("startup_s"), r("bare_s")
if su and bare:
    ratio = su / bare
    rows.append(("start-up to first record (median)", "{:.0f} ms".format(su * 1000),
                 "<= 1.3 x bare Qt window", "{:.2f} x bare Qt ({:.0f} ms)".format(ratio, bare * 1000),
                 "yes" if ratio <= 1.3 else "NO"))
row("Next/Previous, 2,000 steps: median", part("BM_NextPrevious", "median_ms"), "ms", (1, "< 1 ms"),
    fmt="{:.2f}")
row("Next/Previous, 2,000 steps: slowest", part("BM_NextPrevious", "max_ms"), "ms", (5, "< 5 ms"),
    fmt="{:.2f}")
row("Add a person (median of 50)", part("BM_Add", "median_ms"), "ms", (20, "< 20 ms"))
row("Delete a person (median of 50)", part("BM_Delete", "median_ms"), "ms", (20, "< 20 ms"))
hits = part("BM_PersonSearch", "hits")
row("person search, {} hits, to filled grid".format(int(hits) if hits else "?"),
    part("BM_PersonSearch", "median_ms"), "ms", (50, "< 50 ms"))
hits = part("BM_PersonSearchAccented", "hits")
row("person search, every first name accented, {} hits".format(int(hits) if hits else "?"),
    part("BM_PersonSearchAccented", "median_ms"), "ms", (50, "< 50 ms"))
fa = part("BM_FillAddressData", "rows")
row("FillAddressData R/S ({} persons)".format(int(fa) if fa else "?"),
    part("BM_FillAddressData", "median_ms"), "ms", (100, "< 100 ms"))
fm = part("BM_FillMemoData", "rows")
row("FillMemoData, whole book ({} rows)".format(int(fm) if fm else "?"),
    part("BM_FillMemoData", "median_ms"), "ms", (300, "< 300 ms"))
rep = r("report_ms")
row("address report R/S to PDF ({} pages)".format(int(r("report_pages") or 0)),
    rep / 1000 if rep else None, "s", (1, "< 1 s"), fmt="{:.2f}")
b = r("batch_ms")
row("batch preview, all address pages ({} jobs)".format(int(r("batch_jobs") or 0)),
    b / 1000 if b else None, "s", (30, "< 30 s"), fmt="{:.1f}")
row("  memory at end, every preview open", r("batch_rss_mib"), "MB", (500, "< 500 MB"), fmt="{:.0f}")
row("all address pages to a PDF folder ({} PDFs, {} pages), whole process".format(
    int(r("batchpdf_files") or 0), int(r("batchpdf_pages") or 0)),
    r("batchpdf_s"), "s", (10, "< 10 s"), fmt="{:.1f}")
w, refeed = r("wholepdf_s"), r("batchpdf_s")
row("  the same as whole sheets ({} PDF, {} sheet sides), whole process".format(
    int(r("wholepdf_files") or 0), int(r("wholepdf_pages") or 0)),
    w, "s", (10, "< 10 s"), ref=refeed, ref_label="the refeed batch", fmt="{:.1f}")
for n in (1000, 4000):
    ours, theirs = r("labels%d_s" % n), r("glabels%d_s" % n)
    count = int(r("labels%d_count" % n) or 0)
    pages = "{}/{}".format(int(r("labels%d_cmdpages" % n) or 0), int(r("glabels%d_pages" % n) or 0))
    what = "labels, {}, whole processes (pages ours/glabels {})".format(count, pages)
    if ours is None:
        rows.append((what, "failed", "", "", "no"))
    elif theirs:
        ratio = ours / theirs
        rows.append((what, "{:.2f} s".format(ours), "<= 0.1 x glabels-3-batch",
                     "{:.3f} x glabels ({:.1f} s)".format(ratio, theirs),
                     "yes" if ratio <= 0.1 and pages.split("/")[0] == pages.split("/")[1] else "NO"))
    else:
        rows.append((what, "{:.2f} s".format(ours), "<= 0.1 x glabels-3-batch",
                     "glabels-3-batch not installed", ""))
lab = r("labels_ms")
row("all person labels to PDF ({} labels, {} sheets)".format(int(r("labels_count") or 0),
                                                           int(r("labels_pages") or 0)),
    lab / 1000 if lab else None, "s", (10, "< 10 s"), fmt="{:.2f}")
row("  peak memory", r("labels_peak_mib"), "MB", (300, "< 300 MB"), fmt="{:.0f}")
steps = ("load", "clear", "type_empty", "paste", "type_end", "type_start", "scroll_end", "save")
for shape, what in (("line", "one line"), ("lines", "short lines"), ("words", "words, no breaks")):
    times = [r("memo_{}_{}_{}_ms".format(shape, screen, step))
             for screen in ("person", "business", "dependent") for step in steps]
    slowest = None if None in times or not times else max(times)
    row("1 MB memo, {}: slowest step of 3 screens".format(what), slowest, "ms", (1000, "< 1 s"),
        fmt="{:.0f}")
abook_ran = any(key.startswith("abook_") for key in results)
for fmt, name in (("vcf", "vCard"), ("csv", "CSV")):
    for kind in ("import", "export"):
        if kind == "import":
            what = "{} import, {} persons into a new book".format(
                name, int(r("import_%s_persons" % fmt) or 0))
            limit = (1, "< 1 s")  # without abook beside it
        else:
            count = r("export_vcf_cards") if fmt == "vcf" else r("export_csv_rows")
            what = "{} export, whole book ({} {})".format(
                name, int(count or 0), "cards" if fmt == "vcf" else "rows")
            limit = (0.5, "< 0.5 s")
        ours, theirs = r("%s_%s_s" % (kind, fmt)), r("abook_%s_%s_s" % (kind, fmt))
        if ours is None:
            rows.append((what, "failed", limit[1], "", "no"))
            continue
        if theirs:
            ratio = "{:.2f} x abook ({:.2f} s)".format(ours / theirs, theirs)
        else:
            ratio = "abook: failed" if abook_ran else "abook: not run"
        if kind == "import" and theirs:
            met = ours <= 2 * theirs  # whole processes, the same run
            rows.append((what, "{:.2f} s".format(ours), "<= 2 x abook", ratio,
                         "yes" if met else "NO"))
        else:
            rows.append((what, "{:.2f} s".format(ours), limit[1], ratio,
                         "yes" if ours < limit[0] else "NO"))
        if kind == "import":
            row("  peak memory", r("import_%s_peak_mib" % fmt), "MB", (60, "< 60 MB"),
                fmt="{:.0f}")
rows_s, abook_s = r("import_rows_s"), r("abook_import_vcf_s")
if rows_s is not None:
    rows.append(("  the same rows by the sqlite3 shell, from another book",
                 "{:.2f} s".format(rows_s), "",
                 "{:.2f} x abook ({:.2f} s)".format(rows_s / abook_s, abook_s) if abook_s else "",
                 ""))
row("peak memory, full book open", r("open_peak_mib"), "MB", (150, "< 150 MB"), fmt="{:.0f}")
if r("sync_cards") is not None:
    cards = int(r("sync_cards") or 0)
    for key, what in (("up", "sync up, whole book ({} cards) to a local Radicale".format(cards)),
                      ("down", "sync down, the same cards into a new book")):
        ours, theirs = r("sync_%s_s" % key), r("vdirsyncer_%s_s" % key)
        if ours is None:
            rows.append((what, "failed", "<= vdirsyncer", "", "no"))
            continue
        ratio = "{:.2f} x vdirsyncer ({:.1f} s)".format(ours / theirs, theirs) if theirs else \
            "vdirsyncer: failed"
        rows.append((what, "{:.1f} s".format(ours), "<= vdirsyncer", ratio,
                     "yes" if theirs and ours <= theirs else "NO"))
    again, vagain = r("sync_again_s"), r("vdirsyncer_again_s")
    if again is None:
        rows.append(("sync again, nothing changed", "failed", "< 1 s", "", "no"))
    else:
        rows.append(("sync again, nothing changed ({} sent)".format(int(r("sync_again_uploaded") or 0)),
                     "{:.2f} s".format(again), "< 1 s",
                     "{:.2f} x vdirsyncer ({:.2f} s)".format(again / vagain, vagain) if vagain else "",
                     "yes" if again < 1 else "NO"))
    nxt = r("sync_up_next_s")
    if nxt is not None:
        rows.append(("  the first sync after the sync up (every card's ETag read once)",
                     "{:.1f} s".format(nxt), "", "", ""))
    for key, what in (("radicale_token_s", "  the token alone, one PROPFIND (curl), Radicale"),
                      ("xandikos_token_s", "  the same, Xandikos, the same cards")):
        if r(key) is not None:
            rows.append((what, "{:.2f} s".format(r(key)), "", "", ""))
    for key in sorted(results):
        if key.startswith("xandikos_sync_again_") and key.endswith("_s"):
            n = key[len("xandikos_sync_again_"):-2]
            xa, xt = r(key), r("xandikos_token_%s_s" % n)
            if xa is None:
                rows.append(("sync again, nothing changed, Xandikos", "failed", "< 1 s", "", "no"))
                continue
            rows.append(("sync again, nothing changed, Xandikos ({} cards)".format(n),
                         "{:.2f} s".format(xa), "< 1 s",
                         "{:.2f} x its token PROPFIND ({:.2f} s)".format(xa / xt, xt) if xt else "",
                         "yes" if xa < 1 else "NO"))

head = ("what", "figure", "target", "ratio to reference", "met")
widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(5)]
print("Full book: 32,767 persons, 32,767 businesses, 50,000 dependents; {} cores".format(cores))
print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for x in rows:
    print("| " + " | ".join(str(v).ljust(w) for v, w in zip(x, widths)) + " |")

"""Prints the benchmark results (Google Benchmark JSON) as one table per size: action, ours,
raw, ratio, goals and whether ours meets them, then what both sides do in each row. With
--growth and several sizes, the first screens side by side instead. Medians where the run
repeated.

    benchtable.py SIZE=RESULT.json
    benchtable.py --growth SIZE=RESULT.json SIZE=RESULT.json ..."""
import json
import re
import statistics
import sys

# Every action with a raw twin: at most this multiple of the twin's time.
RATIO_GOAL = 1.5
# Lists: the first screen in the order the tab opens it, at every size.
FIRST_SCREEN_MS = 150
FIRST_SCREENS = [
    "EnterTab/sales-line-query", "EnterTab/purchase-line-query", "EnterTab/summary",
    "EnterStockTab", "EnterTab/finance", "EnterMasterDataTab", "EnterTab/catalogues",
    "LineQuery/period:0", "LineQuery/period:1", "LineQuery/period:2", "LineQuery/period:3",
    "Summary30Days", "Summary/period:1", "Summary/period:2", "Summary/period:3",
    "BatchStatements/period:1", "BatchStatements/period:2", "BatchStatements/period:3",
    "StockReport",
]
# Absolute goals: (unit, limit, at the standard size only). Keys are benchmark names without
# the side; " peak", " free" and " per row" for the memory and freeing rows.
GOALS = {
    "Startup": [("ms", 300, False)],
    "LogIn": [("ms", 1000, True)],
    "FirstGoodsPick": [("ms", 100, True)],
    "ExitWithBackup": [("ms", 3000, True)],
    "GoodsPick/search:0": [("ms", 20, False)],
    "GoodsPick/search:1": [("ms", 20, False)],
    "GoodsKeystroke/search:0": [("ms", 20, False)],
    "GoodsKeystroke/search:1": [("ms", 20, False)],
    "PurchaseGoodsPick/search:0": [("ms", 20, False)],
    "PurchaseGoodsPick/search:1": [("ms", 20, False)],
    "NewDocument": [("ms", 10, False)],
    "SaveButton/side:0": [("ms", 25, False)],
    "SaveButton/side:1": [("ms", 25, False)],
    "LineQuery/period:3 peak": [("MB", 400, False)],
    "LineQueryAllRows/period:3 peak": [("MB", 400, False)],
    "LineQueryAllRows/period:3 per row": [("B/row", 250, False)],
    "LineQueryTotals/period:3": [("ms", 1500, False)],
    "LineQueryAllRows/period:3 free": [("ms", 50, False)],
}
for a in FIRST_SCREENS:
    GOALS.setdefault(a, []).append(("ms", FIRST_SCREEN_MS, False))

# Each row: what the operator waits for, and in one line what both sides do (ours, then the raw
# twin: the least plain SQLite, and plain Qt where a window or a page is the result, needs for
# the same visible result). Keys without an argument cover every variant; the table keeps this
# order.
PERIODS = {"period:0": "30 days", "period:1": "a month", "period:2": "a year",
           "period:3": "ten years"}
LABELS = [
    ("Startup", "exec to the painted login dialog",
     "the program run as a process to its painted login dialog | a Qt process: the font, the "
     "folder checked and the one-copy lock taken, the file opened with the start-up checks, the "
     "operators in a painted dialog"),
    ("LogIn", "\"确定\" to the usable main window (3 s password)",
     "the press after 3 s of typing, to the painted main window | the file's quick_check started "
     "at the painted dialog and waited for, the password verified, the units and staff read, a "
     "painted tab window"),
    ("ExitWithBackup", "exit with the day's first automatic copy",
     "the main window closed to the checked copy | the file copied, flushed, quick_check of the "
     "copy, renamed"),
    ("FirstGoodsPick", "first goods pick after login, typical name (2 s after the main window)",
     "a freshly started program's pick, its list painted | the search in SQL, its rows in a "
     "painted list window"),
    ("EnterTab/sales-entry", "enter tab: sales entry (new document)",
     "the tab's start action | the kept units, the staff, the next number, the working table "
     "emptied and listed"),
    ("EnterTab/sales-line-query", "enter tab: sales line query (30 days)",
     "the tab's start action, first screen, the page painted | a screen of the lines (the totals "
     "follow), in a plain-Qt copy of the page made current and painted"),
    ("EnterTab/purchase-entry", "enter tab: purchase entry (new document)",
     "the tab's start action | the kept units, the staff, the next number, the working table "
     "emptied and listed"),
    ("EnterTab/purchase-line-query", "enter tab: purchase line query (30 days)",
     "the tab's start action, first screen, the page painted | a screen of the lines (the totals "
     "follow), in a plain-Qt copy of the page made current and painted"),
    ("EnterTab/summary", "enter tab: document summary (30 days)",
     "the tab's start action, first screen, the page painted | a screen of the headers and the "
     "first header's lines (the totals follow a turn later on both sides), in a plain-Qt copy of "
     "the page made current and painted"),
    ("EnterStockTab", "enter tab: stock report",
     "the tab's start action, first screen, the page painted | a screen of stock rows from the "
     "covering index (the totals follow a turn later on both sides), in a plain-Qt copy of the "
     "page made current and painted"),
    ("EnterTab/sales-analysis", "enter tab: sales analysis",
     "the tab's start action, the page painted, its list empty as at "
     "start-up | a plain-Qt copy of the page (which reads nothing) made current and painted"),
    ("EnterTab/profit", "enter tab: profit",
     "the tab's start action, the period preset, the page painted, its list empty as at start-up "
     "| a plain-Qt copy of the page (which reads nothing) made current and painted"),
    ("EnterTab/batch-statements", "enter tab: batch statements",
     "the tab's start action, the page painted, its list empty as at "
     "start-up | a plain-Qt copy of the page (which reads nothing) made current and painted"),
    ("EnterTab/finance", "enter tab: income and expense (this month)",
     "the tab's start action, the page painted | a screen of the records and the two totals, in a "
     "plain-Qt copy of the page made current and painted"),
    ("EnterMasterDataTab", "enter tab: master data",
     "the tab's start action, the page painted | the marks reset, a screen each of licences, "
     "customers, goods and staff, in a plain-Qt copy of the page made current and painted"),
    ("EnterTab/catalogues", "enter tab: catalogues and settings",
     "the tab's start action, the page painted | a screen each of conditions, makers and "
     "licences, in a plain-Qt copy of the page made current and painted"),
    ("GoodsPick", "sales goods pick, {search}",
     "the pick dialog on the loaded batch index, painted | the search of an index built untimed "
     "the same way (no widths kept), a new painted list window of the dialog's size and columns, "
     "its number columns measured for the rows found"),
    ("GoodsKeystroke", "keystroke in the pick list, {search}",
     "the open dialog searches again and repaints | the index searched, batch numbers "
     "included, the open list window of the dialog's size and columns refilled, its number "
     "columns measured for the rows found, and painted"),
    ("NewDocument", "new sales document button",
     "the button | the kept units, the staff, the next number, the working table emptied and "
     "listed"),
    ("SaveDocument20Lines", "sales save of 20 lines, without the new document",
     "the save call | stock moved per line, lines copied, header written, one transaction"),
    ("SaveButton/side:0", "sales save button, 20 lines (+ new document)",
     "the button | the save as above, then the new document"),
    ("DeleteButton/side:0", "sales delete button, 20 lines",
     "the button, answered yes | stock moved back, lines and header deleted, next number"),
    ("Print200Lines/to:0", "print preview of 200 lines, every page drawn",
     "the button: header stamped, page ids and print buffers written in one transaction, the "
     "report laid out, the preview dialog recording every page and painting the pages in view | "
     "the lines read with the document's totals, the company's texts from the settings, Qt's "
     "print preview dialog (the same toolbar, zoom, navigation, print and export button) shown, "
     "every page "
     "(title, header, lines, totals in figures and capitals, footer) drawn with QPainter on the "
     "printer it hands over and the pages in view painted"),
    ("Print200Lines/to:1", "print of 200 lines to a PDF file",
     "the preview and its PDF export | the same, every page drawn with QPainter into a "
     "300-dpi QPdfWriter too"),
    ("PurchaseGoodsPick", "purchase goods pick, {search}",
     "the pick dialog on the loaded batch index, painted | the search of an index built untimed "
     "the same way (no widths kept), a new painted list window of the dialog's size and columns, "
     "its number columns measured for the rows found"),
    ("SaveButton/side:1", "purchase save button, 20 lines (+ new document)",
     "the button | the save, then the new document"),
    ("DeleteButton/side:1", "purchase delete button, 20 lines",
     "the button, answered yes | stock moved back, lines and header deleted, next number"),
    ("LineQuery", "line query, {period}",
     "\"查询\" to the first screen | a screen of the lines (the totals follow)"),
    ("LineQueryTotals", "line query totals on screen, {period}",
     "\"查询\" until the totals panel paints the sum | a screen of the lines and the totals"),
    ("LineQueryAllRows", "line query read to the end, {period}",
     "\"查询\" and every row read and kept in the list, the first screen painted (the totals follow "
     "a turn later on both sides) | every line read and kept in blocks of its cells' bytes, the "
     "first screen shown from them in a painted list window"),
    ("Summary30Days", "document summary, 30 days",
     "\"查询\" to the first screen | a screen of headers and the first header's lines (the totals "
     "follow a turn later on both sides)"),
    ("Summary", "document summary, {period}",
     "\"查询\" to the first screen | a screen of headers and the first header's lines (the totals "
     "follow a turn later on both sides)"),
    ("BatchStatements", "batch statements query, {period}",
     "\"查询\" to the first screen | a screen of the lines (the totals follow)"),
    ("StockReport", "stock report, every batch",
     "\"查询\" to the first screen | a screen of stock rows from the covering index (the totals "
     "follow a turn later on both sides)"),
    ("SummaryTotals", "document summary totals on screen, {period}",
     "\"查询\" until the totals panel paints them | a screen of headers, the totals, the first "
     "header's lines"),
    ("StockReportTotals", "stock report totals on screen",
     "\"查询\" until the totals panel paints them | a screen of stock rows from the covering index "
     "and the totals"),
    ("Export100kRows", "stock report listed and exported",
     "\"查询\" and the export | every stock row from the covering index, the totals, 65535 "
     "written as BIFF2"),
    ("SalesAnalysisMonth", "sales analysis, a month, {grouping}",
     "\"查询\" to the first screen painted | the grouped sums in pinyin order, a screen of them in "
     "a painted list window, and the totals"),
    ("ProfitMonth", "profit, a month",
     "\"查询\" to the first screen painted | the grouped sums in pinyin order, a screen of them in "
     "a painted list window, and the totals"),
    ("Reconciliation1Year", "reconciliation of one customer, a year",
     "the statement built | the same rows computed and written, one transaction, listed"),
    ("Backup", "manual backup of the whole file",
     "the dialog's backup | the file copied, flushed, integrity_check, renamed"),
    ("Restore", "restore of the whole file from a copy",
     "the dialog's restore: the copy made by the kernel under the source's read lock, flushed, "
     "integrity_check and the structure compared, swapped in, the file opened | the copy made by "
     "the kernel beside the live file, flushed, integrity_check, swapped in by renames"),
]
VARIANTS = {"search:0": "typical name", "search:1": "busiest name",
            "grouping:0": "per customer", "grouping:1": "per goods", "grouping:2": "per salesman",
            **PERIODS}
SIDES = ("ours", "raw", "raw_program_collation")


def load(path):
    with open(path) as f:
        data = json.load(f)
    # action -> side or counter -> the values of its runs: the median of the repetitions (the
    # pairs run theirs in turns, one entry each) or the library's median.
    values = {}
    failed = []
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(real|manual)_time(_median)?$", "", b["name"])
        name = re.sub(r"_median$", "", name)
        parts = [p for p in name.split("/")
                 if not p.startswith(("min_warmup_time:", "iterations:", "repeats:"))]
        side = next((p for p in parts if p in SIDES), "ours")
        action = "/".join(p for p in parts if p not in SIDES)
        r = values.setdefault(action, {})
        if b.get("error_occurred"):
            failed.append(f"{name}: {b.get('error_message', 'failed')}")
            r[side + " failed"] = True
            continue
        ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        r.setdefault(side, []).append(ms)
        if side == "ours":
            for key, counter in (("peak", "peak_MB"), ("free", "free_ms"), ("rows", "rows")):
                if counter in b:
                    r.setdefault(key, []).append(b[counter])
    results = {a: {k: v if isinstance(v, bool) else statistics.median(v) for k, v in r.items()}
               for a, r in values.items()}
    return results, failed


def describe(action):
    """The label, the sides' line and the key of the sides' line of an action."""
    for key, label, sides in LABELS:
        if action == key or action.startswith(key + "/"):
            variant = action[len(key) + 1:]
            text = VARIANTS.get(variant, variant)
            return (label.format(search=text, period=text, grouping=text), sides, key)
    return action, "", action


def order_of(results):
    keys = [k for k, _, _ in LABELS]

    def rank(action):
        for i, k in enumerate(keys):
            if action == k or action.startswith(k + "/"):
                return (i, action)
        return (len(keys), action)
    return sorted(results, key=rank)


def table(size, path):
    results, failed = load(path)
    standard = abs(size - 1.0) < 1e-9
    rows, legend, described = [], [], set()
    for action in order_of(results):
        r = results[action]
        label, sides, key = describe(action)
        x = row(label, r.get("ours"), r.get("raw"), GOALS.get(action, []), "ms", standard)
        if "ours failed" in r or "raw failed" in r:
            x = (x[0], "failed" if "ours failed" in r else x[1],
                 "failed" if "raw failed" in r else x[2], "—", x[4], "—")
        rows.append(x)
        if sides and key not in described:
            described.add(key)
            general = next(x[1] for x in LABELS if x[0] == key)
            legend.append(f"  {general.format(search='…', period='…', grouping='…')}: {sides}")
        # Memory and freeing only where they matter: the year and the ten years.
        if "peak" in r and ("period:2" in action or "period:3" in action):
            rows.append(row(label + ": peak memory", r["peak"], None,
                            GOALS.get(action + " peak", []), "MB", standard))
            if r.get("rows") and action.startswith("LineQueryAllRows"):
                rows.append(row(label + ": memory per row", r["peak"] * 2**20 / r["rows"], None,
                                GOALS.get(action + " per row", []), "B/row", standard))
        if "free" in r and "period:3" in action:
            rows.append(row(label + ": freeing at the next query", r["free"], None,
                            GOALS.get(action + " free", []), "ms", standard))
    print_rows(("action", "ours", "raw", "ratio", "goal", "meets"), rows)
    print()
    print("Medians of the repetitions, wall-clock time; a pair takes its repetitions in turns, ours")
    print("then the twin's. Every row with a raw twin has the goal")
    print(f"≤ {RATIO_GOAL}× raw; goals marked 1× are judged at the standard size only, and only")
    print("reported at the others. peak memory: the highest resident size during the action less the")
    print("resident size before it (freed memory handed back to the system first).")
    print()
    print("What both sides do (ours | raw):")
    for line in legend:
        print(line)
    for f in failed:
        print(f"FAILED {f}", file=sys.stderr)


def print_rows(head, rows):
    widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(len(head))]
    for x in [head] + rows:
        print("  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w)
                        for i, (c, w) in enumerate(zip(x, widths))))


def row(label, ours, raw, goals, unit, standard):
    fmt = (lambda v: f"{v:.1f} {unit}") if unit == "ms" else (lambda v: f"{v:.0f} {unit}")
    ours_text = fmt(ours) if ours is not None else "—"
    raw_text = fmt(raw) if raw else "—"
    ratio = f"{ours / raw:.2f}" if ours is not None and raw else "—"
    texts, verdicts, reported = [], [], False
    if raw:
        texts.append(f"≤ {RATIO_GOAL}× raw")
        verdicts.append(ours is not None and ours <= RATIO_GOAL * raw)
    for goal_unit, limit, standard_only in goals:
        texts.append(f"{'≤' if goal_unit == 'B/row' else '<'} {limit} {goal_unit}"
                     + (" at 1×" if standard_only else ""))
        if standard_only and not standard:
            reported = True
            continue
        verdicts.append(ours is not None and
                        (ours <= limit if goal_unit == "B/row" else ours < limit))
    if not texts:
        meets = "—"
    elif not verdicts:
        meets = "report"
    else:
        meets = ("yes" if all(verdicts) else "no") + (" (report)" if reported else "")
    return (label, ours_text, raw_text, ratio, ", ".join(texts) or "—", meets)


def growth(pairs):
    """The first screens at each size: within 1.5× of each other, and each under its limit."""
    runs = [(size, load(path)[0]) for size, path in pairs]
    head = ("first screen",) + tuple(f"{s:g}×" for s, _ in runs) + ("max/min", "goal", "meets")
    rows = []
    for action in FIRST_SCREENS:
        times = [r.get(action, {}).get("ours") for _, r in runs]
        if any(t is None for t in times):
            continue
        spread = max(times) / min(times)
        meets = spread <= 1.5 and max(times) < FIRST_SCREEN_MS
        rows.append((describe(action)[0],) + tuple(f"{t:.1f} ms" for t in times) +
                    (f"{spread:.2f}", f"≤ 1.5×, < {FIRST_SCREEN_MS} ms", "yes" if meets else "no"))
    if not rows:
        return
    print("First screens across the sizes (ours):")
    print_rows(head, rows)


def parse(args):
    pairs = []
    for a in args:
        size, _, path = a.partition("=")
        pairs.append((float(size), path))
    return pairs


if __name__ == "__main__":
    if sys.argv[1:2] == ["--growth"]:
        growth(parse(sys.argv[2:]))
    else:
        for size, path in parse(sys.argv[1:]):
            table(size, path)

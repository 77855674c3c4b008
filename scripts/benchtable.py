"""Prints the benchmark results (Google Benchmark JSON) as one table: action, ours, raw, ratio,
goal and whether ours meets it. Medians where the run repeated."""
import json
import re
import sys

# Goals in milliseconds ("ms"), as a multiple of the raw twin ("x") or in MB of peak memory.
# Keys are benchmark names without the side; " peak" and " free" for the memory and freeing rows.
GOALS = {
    "Startup": ("ms", 300),
    "GoodsPick/search:0": ("ms", 20),
    "GoodsPick/search:1": ("ms", 20),
    "GoodsKeystroke/search:0": ("ms", 20),
    "GoodsKeystroke/search:1": ("ms", 20),
    "PurchaseGoodsPick/search:0": ("ms", 20),
    "PurchaseGoodsPick/search:1": ("ms", 20),
    "NewDocument": ("ms", 10),
    "SaveButton/side:0": ("ms", 25),
    "SaveButton/side:1": ("ms", 25),
    "LineQuery/period:2": ("ms", 300),
    "LineQuery/period:3": ("ms", 500),
    "LineQuery/period:3 peak": ("MB", 400),
    "LineQueryAllRows/period:3 peak": ("MB", 400),
    "LineQueryTotals/period:3": ("ms", 1500),
    "LineQueryAllRows/period:3 free": ("ms", 50),
    "StockReport": ("ms", 300),
    "EnterStockTab": ("ms", 300),
    "EnterMasterDataTab": ("ms", 50),
    "Reconciliation1Year": ("x", 1.5),
    "ProcessToLoginWindow": ("ms", 300),
    "LoginToMainWindow": ("ms", 1000),
    "ExitWithBackup": ("ms", 3000),
}

# What the operator does, by benchmark name (without the side); the table keeps this order.
LABELS = [
    ("Startup", "start-up to the login dialog"),
    ("ProcessToLoginWindow", "program started as a process to its painted login window"),
    ("LoginToMainWindow", "\"确定\" 3 s after the login window, to the usable main window"),
    ("ExitWithBackup", "exit with the day's first automatic copy"),
    ("EnterTab/sales-entry", "enter tab: sales entry (new document)"),
    ("EnterTab/sales-line-query", "enter tab: sales line query (30 days)"),
    ("EnterTab/purchase-entry", "enter tab: purchase entry (new document)"),
    ("EnterTab/purchase-line-query", "enter tab: purchase line query (30 days)"),
    ("EnterTab/summary", "enter tab: document summary (30 days)"),
    ("EnterStockTab", "enter tab: stock report"),
    ("EnterTab/sales-analysis", "enter tab: sales analysis"),
    ("EnterTab/profit", "enter tab: profit"),
    ("EnterTab/batch-statements", "enter tab: batch statements"),
    ("EnterTab/finance", "enter tab: income and expense (this month)"),
    ("EnterMasterDataTab", "enter tab: master data"),
    ("EnterTab/catalogues", "enter tab: catalogues and settings"),
    ("GoodsPick/search:0", "sales goods pick, typical name"),
    ("GoodsPick/search:1", "sales goods pick, busiest name"),
    ("GoodsKeystroke/search:0", "keystroke in the pick list, typical name"),
    ("GoodsKeystroke/search:1", "keystroke in the pick list, busiest name"),
    ("NewDocument", "new sales document button"),
    ("SaveDocument20Lines", "sales save of 20 lines, without the new document"),
    ("SaveButton/side:0", "sales save button, 20 lines (+ new document)"),
    ("DeleteButton/side:0", "sales delete button, 20 lines"),
    ("Print200Lines/to:0", "print preview of 200 lines, every page drawn"),
    ("Print200Lines/to:1", "print of 200 lines to a PDF file"),
    ("PurchaseGoodsPick/search:0", "purchase goods pick, typical name"),
    ("PurchaseGoodsPick/search:1", "purchase goods pick, busiest name"),
    ("SaveButton/side:1", "purchase save button, 20 lines (+ new document)"),
    ("DeleteButton/side:1", "purchase delete button, 20 lines"),
    ("LineQuery/period:0", "line query, 30 days"),
    ("LineQuery/period:1", "line query, a month"),
    ("LineQuery/period:2", "line query, a year"),
    ("LineQuery/period:3", "line query, ten years"),
    ("LineQueryTotals/period:2", "line query totals on screen, a year"),
    ("LineQueryTotals/period:3", "line query totals on screen, ten years"),
    ("LineQueryAllRows/period:0", "line query read to the end, 30 days"),
    ("LineQueryAllRows/period:1", "line query read to the end, a month"),
    ("LineQueryAllRows/period:2", "line query read to the end, a year"),
    ("LineQueryAllRows/period:3", "line query read to the end, ten years"),
    ("Summary30Days", "document summary, 30 days"),
    ("Summary/period:1", "document summary, a month"),
    ("Summary/period:2", "document summary, a year"),
    ("Summary/period:3", "document summary, ten years"),
    ("BatchStatements/period:1", "batch statements query, a month"),
    ("BatchStatements/period:2", "batch statements query, a year"),
    ("BatchStatements/period:3", "batch statements query, ten years"),
    ("StockReport", "stock report, 100 000 batches"),
    ("Export100kRows", "stock report listed and exported"),
    ("SalesAnalysisMonth/grouping:0", "sales analysis, a month, per customer"),
    ("SalesAnalysisMonth/grouping:1", "sales analysis, a month, per goods"),
    ("SalesAnalysisMonth/grouping:2", "sales analysis, a month, per salesman"),
    ("ProfitMonth", "profit, a month"),
    ("Reconciliation1Year", "reconciliation of one customer, a year"),
    ("Backup", "manual backup of the whole file"),
    ("Restore", "restore of the whole file from a copy"),
]
SIDES = ("ours", "raw", "raw_program_collation")


def main(path):
    with open(path) as f:
        data = json.load(f)
    results = {}  # action -> {"ours": ms, "raw": ms, "peak": MB, "free": ms}
    failed = []
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(real|manual)_time(_median)?$", "", b["name"])
        name = re.sub(r"_median$", "", name)
        parts = [p for p in name.split("/")
                 if not p.startswith(("min_warmup_time:", "iterations:"))]
        side = next((p for p in parts if p in SIDES), "ours")
        action = "/".join(p for p in parts if p not in SIDES)
        r = results.setdefault(action, {})
        if b.get("error_occurred"):
            failed.append(f"{name}: {b.get('error_message', 'failed')}")
            r[side + " failed"] = True
            continue
        r[side] = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        if side == "ours" and "peak_MB" in b:
            r["peak"] = b["peak_MB"]
        if side == "ours" and "free_ms" in b:
            r["free"] = b["free_ms"]

    known = [a for a, _ in LABELS]
    order = [a for a in known if a in results] + sorted(a for a in results if a not in known)
    labels = dict(LABELS)
    rows = []
    for action in order:
        r = results[action]
        label = labels.get(action, action)
        x = row(label, r.get("ours"), r.get("raw"), GOALS.get(action), "ms")
        if "ours failed" in r or "raw failed" in r:
            x = (x[0], "failed" if "ours failed" in r else x[1],
                 "failed" if "raw failed" in r else x[2], "—", x[4], "—")
        rows.append(x)
        # Memory and freeing only where they matter: the year and the ten years.
        if "peak" in r and ("period:2" in action or "period:3" in action):
            rows.append(row(label + ": peak memory", r["peak"], None,
                            GOALS.get(action + " peak"), "MB"))
        if "free" in r and "period:3" in action:
            rows.append(row(label + ": freeing at the next query", r["free"], None,
                            GOALS.get(action + " free"), "ms"))

    head = ("action", "ours", "raw", "ratio", "goal", "meets")
    widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(len(head))]
    for x in [head] + rows:
        print("  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w)
                        for i, (c, w) in enumerate(zip(x, widths))))
    print()
    print("Medians of the repetitions, wall-clock time. raw: the least work plain SQLite needs for")
    print("the same result. peak memory: the highest resident size during the action less the")
    print("resident size before it (freed memory handed back to the system first).")
    for f in failed:
        print(f"FAILED {f}", file=sys.stderr)


def row(label, ours, raw, goal, unit):
    fmt = (lambda v: f"{v:.1f} {unit}") if unit == "ms" else (lambda v: f"{v:.0f} {unit}")
    ours_text = fmt(ours) if ours is not None else "—"
    raw_text = fmt(raw) if raw else "—"
    ratio = f"{ours / raw:.2f}" if ours is not None and raw else "—"
    if goal is None:
        return (label, ours_text, raw_text, ratio, "—", "—")
    kind, value = goal
    if kind == "x":
        meets = ours is not None and raw and ours <= value * raw
        goal_text = f"≤ {value}× raw"
    else:
        meets = ours is not None and ours < value
        goal_text = f"< {value} {kind}"
    return (label, ours_text, raw_text, ratio, goal_text, "yes" if meets else "no")


if __name__ == "__main__":
    main(sys.argv[1])

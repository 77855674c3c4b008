"""Prints the benchmark results (Google Benchmark JSON) as one table: action, ours, raw, ratio,
goal and whether ours meets it. Medians where the run repeated."""
import json
import re
import sys

# Goals in milliseconds ("ms"), as a multiple of the raw twin ("x") or in MB of peak memory.
GOALS = {
    "Startup": ("ms", 300),
    "GoodsPick/search:0": ("ms", 20),
    "GoodsPick/search:1": ("ms", 20),
    "GoodsKeystroke/search:0": ("ms", 20),
    "GoodsKeystroke/search:1": ("ms", 20),
    "NewDocument": ("ms", 10),
    "LineQuery/period:2": ("ms", 300),
    "LineQuery/period:3": ("ms", 500),
    "LineQueryAllRows/period:3 peak": ("MB", 400),
    "LineQueryAllRows/period:3 free": ("ms", 50),
    "StockReport": ("ms", 300),
    "EnterStockTab": ("ms", 300),
    "EnterMasterDataTab": ("ms", 50),
    "Reconciliation1Year": ("x", 1.5),
    "SaveDocument20Lines": ("ms", 25),
}

NAMES = {
    "period:0": "30 days", "period:1": "a month", "period:2": "a year", "period:3": "ten years",
    "search:0": "typical name", "search:1": "busiest name",
}


def main(path):
    with open(path) as f:
        data = json.load(f)
    results = {}  # action -> {"ours": ms, "raw": ms, "peak": MB}
    order = []
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            print(f"{b['name']}: {b.get('error_message', 'failed')}", file=sys.stderr)
            continue
        name = re.sub(r"/real_time(_median)?$", "", b["name"])
        name = re.sub(r"_median$", "", name)
        parts = name.split("/")
        side = parts[1]
        action = "/".join([parts[0]] + parts[2:])
        if action not in results:
            results[action] = {}
            order.append(action)
        ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        results[action][side] = ms
        if side == "ours" and "peak_MB" in b:
            results[action]["peak"] = b["peak_MB"]
        if side == "ours" and "free_ms" in b:
            results[action]["free"] = b["free_ms"]

    rows = []
    for action in order:
        r = results[action]
        ours, raw = r.get("ours"), r.get("raw")
        label = action
        for k, v in NAMES.items():
            label = label.replace(k, v)
        goal = GOALS.get(action)
        rows.append(row(label, ours, raw, goal, "ms"))
        if "peak" in r:
            rows.append(row(label + " peak memory", r["peak"], None, GOALS.get(action + " peak"), "MB"))
        if "free" in r:
            rows.append(row(label + " freeing at the next query", r["free"], None,
                            GOALS.get(action + " free"), "ms"))

    head = ("action", "ours", "raw", "ratio", "goal", "meets")
    widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(len(head))]
    for x in [head] + rows:
        print("  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w)
                        for i, (c, w) in enumerate(zip(x, widths))))


def row(label, ours, raw, goal, unit):
    fmt = (lambda v: f"{v:.1f} {unit}") if unit == "ms" else (lambda v: f"{v:.0f} {unit}")
    ratio = f"{ours / raw:.2f}" if ours is not None and raw else "—"
    if goal is None:
        return (label, fmt(ours) if ours is not None else "—", fmt(raw) if raw else "—", ratio,
                "—", "—")
    kind, value = goal
    if kind == "x":
        meets = ours is not None and raw and ours <= value * raw
        goal_text = f"≤ {value}× raw"
    else:
        meets = ours is not None and ours < value
        goal_text = f"< {value} {kind}"
    return (label, fmt(ours) if ours is not None else "—", fmt(raw) if raw else "—", ratio,
            goal_text, "yes" if meets else "no")


if __name__ == "__main__":
    main(sys.argv[1])

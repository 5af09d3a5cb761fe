#!/usr/bin/python3
"""Fits the locator model of leafcite's --locators on the index bench and
reports its quality, every figure from models fitted without the book.

usage: fit_locators.py --bench DIR --evidence TOOL [--pdfs DIR] [--work DIR]
                       [--leafcite LEAFCITE] [--write-model FILE]
                       [--count N] [--ablations] [--trade-off] [--one-pass]
                       [--earliest WHICH]

--bench DIR       the index bench (books/NAME/body.txt.gz, gold.tsv,
                  locators.tsv, locators.py)
--evidence TOOL   bench/locator_evidence, built from this checkout
--work DIR        where the bodies, keyword lists and evidence go (default:
                  a temporary folder, removed at the end)
--leafcite BIN    a leafcite built with the model written before: its
                  `--index` output is scored as well, and compared with what
                  this script predicts for the model fitted on all books
--write-model F   writes the model fitted on all seven books to F
                  (leafcite/index/locator_model.cc)
--count N         the locators per entry, as --index gives (default 5)
--pdfs DIR        the books' PDFs (DIR/NAME.pdf, the bench's get_pdfs.sh):
                  the model for PDF input is fitted and scored on them
--ablations       each group of features left out in turn, refitted
--trade-off       fixed rules scored as well: the first page against precision
--one-pass        page text weighed by one pass, as PDF input is
--earliest WHICH  the inputs whose rules may add the earliest likely page:
                  text (the default), both or none

For each book the keyword list is the distinct level-1 normalised headings
of gold.tsv (as locator_baselines.py writes it), and the evidence is
`TOOL --index body.txt keywords.txt`: one row per (entry, page) with the
features of leafcite/index/locator_features.h. A row is positive when its
entry's heading (normalised as locators.py does) cites the page in the
book's index; only entries that are headings with gold pages are fitted.

The model: a logistic regression (sklearn, L2, C = 1) on the standardised
features of the usable (not contents-like) pages, folded back to weights
on the raw features. For page text a second pass (locator_model.h): a
logistic regression, fitted the same way on the same rows, on the features
and two numbers from the first pass, the page's log-odds less the entry's
largest and 1 / its place by them (leave one book out it lifts page-text
F1 from 0.707 to 0.715 and the first page from 0.766 to 0.782; on the PDFs
it gives 0.726 and 0.803 against 0.732 and 0.808, so PDF input keeps one
pass; --one-pass fits page text with one as well). The choice of pages follows locator_choice.h: every
page whose probability reaches the threshold, at least the likeliest, at
most N locators (a run of three or more consecutive pages, written as a
range, counts as one), the likeliest kept; for page text also the
earliest page whose probability reaches a share of the likeliest's, when
the likeliest's is below a bound (where an index often cites a term first,
unless the likeliest page is sure). The threshold (the share of the
likeliest page's probability a page must reach, that of the earliest
page, and the likeliest page's probability below which the earliest is
added) is chosen from a grid in an inner leave-one-book-out over the
training books: the best F1 (per
heading, averaged over the books) among the rules that meet the quality
targets there (first page cited for 0.80 of the headings, pooled precision
0.60, at most 2 pages a heading), or the best F1 when none does.

Reported for each book, with the model and threshold fitted on the six
other books: P, R, F1 (per heading), pooled P, first page cited, pages
cited per heading; beside them the unselected --index output (every page
of every entry) and the top-3 baseline of locator_baselines.py.  The
ablations leave out one group of features at a time (refitted, leave one
book out) to show what each gave.
"""
import argparse
import gzip
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from sklearn.linear_model import LogisticRegression

THRESHOLDS = [round(0.05 * i, 2) for i in range(2, 13)]
RELATIVE = [0.0, 0.3, 0.4, 0.5, 0.6, 0.7]
# The share of the likeliest page's probability that the earliest page
# added must reach (0: none added), and the probability of the likeliest
# page below which it is added.
EARLIEST = [0.0, 0.2, 0.3]
UNSURE = [0.6, 0.7, 0.8, 1.0]
# The quality targets a rule should meet on the training books.
FIRST_PAGE = 0.80
POOLED_PRECISION = 0.60
PAGES_CITED = 2.0
RANGE_LENGTH = 3

GROUPS = {
    "counts": ["share", "log_count", "of_most", "count_rank", "share_pages", "log_total",
               "share_first"],
    "density": ["density", "density_rank"],
    "runs and neighbours": ["run", "run_start", "gap_before", "gap_after", "neighbours"],
    "headings": ["heading", "heading_only", "any_heading", "heading_pages"],
    "top lines": ["top_line", "top_lines", "next_top"],
    "first page": ["first", "first_text", "position", "first_pages", "share_first"],
    "loose match": ["loose_share", "loose_log", "loose_most"],
    "entry size": ["log_pages", "words"],
    "typography": ["outline", "styled", "larger"],
}


def prepare(bench, name, work, tool, locators):
    d = os.path.join(work, name)
    os.makedirs(d, exist_ok=True)
    book = os.path.join(bench, "books", name)
    body = os.path.join(d, "body.txt")
    with open(body, "wb") as f:
        f.write(gzip.decompress(open(os.path.join(book, "body.txt.gz"), "rb").read()))
    seen, kws = set(), []
    for line in open(os.path.join(book, "gold.tsv"), encoding="utf-8", errors="surrogateescape"):
        p = line.rstrip("\n").split("\t")
        if line.startswith("#") or len(p) < 3 or p[0] != "1" or not p[2] or p[2] in seen:
            continue
        seen.add(p[2])
        kws.append(p[2])
    kw = os.path.join(d, "keywords.txt")
    with open(kw, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("".join(k + "\n" for k in kws))
    evidence = os.path.join(d, "evidence.tsv")
    with open(evidence, "wb") as f:
        subprocess.run([tool, "--index", body, kw], stdout=f, check=True)
    gold = locators.read_gold(os.path.join(book, "locators.tsv"))
    return {"name": name, "dir": d, "body": body, "keywords": kw, "gold": gold,
            "entries": read_evidence(evidence, gold, locators)}


def read_evidence(path, gold, locators):
    """The entries of one book: heading, its normalised form, pages, counts,
    usable flags, feature matrix and labels (None off the gold headings)."""
    entries = []
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        header = f.readline().rstrip("\n").split("\t")
        names = header[4:]
        current = None
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if current is None or parts[0] != current["heading"]:
                current = {"heading": parts[0], "norm": locators.normalise(parts[0]),
                           "pages": [], "counts": [], "usable": [], "x": []}
                entries.append(current)
            current["pages"].append(int(parts[1]))
            current["counts"].append(int(parts[2]))
            current["usable"].append(parts[3] == "1")
            current["x"].append([float(v) for v in parts[4:]])
    for e in entries:
        e["x"] = np.array(e["x"])
        e["usable"] = np.array(e["usable"])
        g = gold.get(e["norm"])
        e["y"] = None if g is None else np.array([p in g for p in e["pages"]])
    return entries, names


def training_rows(books, columns):
    xs, ys = [], []
    for b in books:
        for e in b["entries"]:
            if e["y"] is None:
                continue
            u = e["usable"]
            xs.append(e["x"][u][:, columns])
            ys.append(e["y"][u])
    return np.vstack(xs), np.concatenate(ys)


def standardised_fit(x, y):
    """A logistic regression on the standardised columns of x, folded back
    to weights on the raw columns: (weights, bias)."""
    mean = x.mean(axis=0)
    scale = x.std(axis=0)
    scale[scale == 0] = 1
    model = LogisticRegression(C=1.0, max_iter=2000)
    model.fit((x - mean) / scale, y)
    w = model.coef_[0] / scale
    b = model.intercept_[0] - float(np.dot(model.coef_[0], mean / scale))
    return w, b


def first_pass_context(entry, z):
    """Of each page, its first-pass log-odds less the entry's largest (of
    its usable pages), and 1 / its place when the usable pages are ordered
    by them (ties: the earlier page first; an unusable page comes last)."""
    u = entry["usable"]
    zz = np.where(u, z, -np.inf)
    order = np.argsort(-zz, kind="stable")
    place = np.empty(len(z))
    place[order] = np.arange(1, len(z) + 1)
    top = zz.max() if u.any() else 0.0
    return np.column_stack([np.where(u, z - top, 0.0), 1 / place])


def fit(books, columns, second_pass=False):
    """The model: (weights, bias, second), `second` None for one pass, else
    the weights of the second pass on the features and on the two of
    first_pass_context, and its bias."""
    x, y = training_rows(books, columns)
    w, b = standardised_fit(x, y)
    if not second_pass:
        return w, b, None
    xs, ys = [], []
    for book in books:
        for e in book["entries"]:
            if e["y"] is None:
                continue
            u = e["usable"]
            x1 = e["x"][:, columns]
            xs.append(np.column_stack([x1, first_pass_context(e, x1 @ w + b)])[u])
            ys.append(e["y"][u])
    w2, b2 = standardised_fit(np.vstack(xs), np.concatenate(ys))
    return w, b, (w2, b2)


def probabilities(entry, model, columns):
    w, b, second = model
    x = entry["x"][:, columns]
    z = x @ w + b
    if second is not None:
        w2, b2 = second
        z = np.column_stack([x, first_pass_context(entry, z)]) @ w2 + b2
    p = 1 / (1 + np.exp(-z))
    return np.where(entry["usable"], p, 0.0)


def choose(entry, p, rule, count):
    """The pages kept, as locator_choice.cc keeps them (page text, no labels)."""
    threshold, relative, earliest, unsure = rule
    pages = entry["pages"]
    n = len(pages)
    best = int(np.argmax(p))  # the first of the largest
    floor = max(threshold, relative * p[best])
    keep = [bool(p[i] > 0 and p[i] >= floor) for i in range(n)]
    keep[best] = True
    if earliest > 0 and p[best] < unsure:
        early = [i for i in range(n) if p[i] > 0 and p[i] >= earliest * p[best]]
        if early:
            keep[early[0]] = True
    kept = [i for i in range(n) if keep[i]]
    locs = []  # (first, end) in kept, weight
    k = 0
    while k < len(kept):
        end = k + 1
        while end < len(kept) and pages[kept[end]] == pages[kept[end - 1]] + 1:
            end += 1
        if end - k >= RANGE_LENGTH:
            locs.append((k, end, max(p[kept[j]] for j in range(k, end))))
        else:
            locs.extend((j, j + 1, p[kept[j]]) for j in range(k, end))
        k = end
    if len(locs) > count:
        order = sorted(range(len(locs)), key=lambda i: -locs[i][2])  # stable: earlier first
        locs = [locs[i] for i in sorted(order[:count])]
    return [pages[kept[j]] for (a, e, _) in locs for j in range(a, e)]


def references(book, model, columns, threshold, count):
    refs = {}
    for e in book["entries"]:
        if e["norm"] not in book["gold"]:
            continue
        if model is None:
            cited = e["pages"]
        else:
            cited = choose(e, probabilities(e, model, columns), threshold, count)
        refs.setdefault(e["norm"], set()).update(cited)
    return refs


def book_score(book, refs, locators):
    return locators.score(book["gold"], refs)[0]


def grid(with_earliest):
    """The rules (threshold, relative, earliest, unsure) the inner
    leave-one-book-out chooses from."""
    return [(t, r, e, u) for t in THRESHOLDS for r in RELATIVE
            for e in (EARLIEST if with_earliest else [0.0])
            for u in (UNSURE if e > 0 else [1.0])]


def best_threshold(books, columns, count, locators, second_pass, with_earliest):
    """The rule (threshold, relative, earliest, unsure) of the grid chosen in an inner
    leave-one-book-out: of the rules whose means over the inner books meet
    the quality targets (first page cited for 0.80 of the headings, pooled
    precision 0.60, at most 2 pages a heading), the one of the best mean
    F1; when none meets them, the one of the best mean F1. On a tie the
    higher threshold, shares and bound."""
    rules = grid(with_earliest)
    scores = {rule: [] for rule in rules}
    for inner in books:
        rest = [b for b in books if b is not inner]
        model = fit(rest, columns, second_pass)
        for rule in rules:
            scores[rule].append(book_score(inner, references(inner, model, columns, rule, count),
                                           locators))

    def means(rule):
        return {k: round(mean(scores[rule], k), 9) for k in
                ("f1", "first_page_cited", "micro_precision", "cited_per_heading")}

    def meets(rule):
        m = means(rule)
        return (m["first_page_cited"] >= FIRST_PAGE and m["micro_precision"] >= POOLED_PRECISION
                and m["cited_per_heading"] <= PAGES_CITED)

    fitting = [rule for rule in rules if meets(rule)] or rules
    return max(fitting, key=lambda rule: (means(rule)["f1"], rule))


def leave_one_out(books, columns, count, locators, second_pass, with_earliest, rule=None):
    """Each book scored with the model fitted on the others, and the rule
    chosen on them (or `rule`, fixed)."""
    scores = {}
    for held in books:
        train = [b for b in books if b is not held]
        t = rule or best_threshold(train, columns, count, locators, second_pass, with_earliest)
        model = fit(train, columns, second_pass)
        s = book_score(held, references(held, model, columns, t, count), locators)
        s["threshold"] = "%.2f / %.1f / %.1f / %.1f" % t
        scores[held["name"]] = s
    return scores


def row(name, s, extra="", digits=2):
    f = "%%.%df" % digits
    return ("| %s | " + " | ".join([f] * 5) + " | %.2f |%s") % (
        name, s["precision"], s["recall"], s["f1"], s["micro_precision"],
        s["first_page_cited"], s["cited_per_heading"], extra)


def mean(scores, key):
    return sum(s[key] for s in scores) / len(scores)


def table(title, scores, with_threshold=False):
    head = "| book | P | R | F1 | pooled P | first page | pages cited |"
    rule = "|---|---|---|---|---|---|---|"
    if with_threshold:
        head += " threshold / share / earliest / unsure |"
        rule += "---|"
    lines = [title, "", head, rule]
    for name, s in scores.items():
        lines.append(row(name, s, " %s |" % s["threshold"] if with_threshold else ""))
    avg = {k: mean(list(scores.values()), k) for k in
           ("precision", "recall", "f1", "micro_precision", "first_page_cited",
            "cited_per_heading")}
    lines.append(row("mean", avg, " |" if with_threshold else "", 3))
    return "\n".join(lines) + "\n"


def write_model(path, names, models, command):
    """models: (C++ name, comment, weights, bias, second pass or None,
    rule) for each model."""
    lines = [
        "// Generated by bench/fit_locators.py: do not edit. Regenerate with",
        "//",
        "//   " + command[0],
        "//     " + command[1],
        "//",
        "// (PDFS: the books' PDFs with their outline, bench/outlined_pdfs.sh.)",
        "// Logistic regressions fitted on every book of the index bench, the",
        "// threshold and share chosen by leave one book out.",
        '#include "locator_model.h"',
        "",
        "namespace leafcite {",
    ]
    for cname, comment, w, b, second, rule in models:
        lines += ["", "// " + comment, "const locator_model %s = {" % cname, "    {{"]
        for name, v in zip(names, w):
            lines += ["        // " + name, "        %.17g," % v]
        lines += ["    }},", "    // bias", "    %.17g," % b, "    // threshold",
                  "    %.17g," % rule[0], "    // relative", "    %.17g," % rule[1],
                  "    // earliest", "    %.17g," % rule[2], "    // unsure",
                  "    %.17g," % rule[3]]
        if second is not None:
            w2, b2 = second
            lines += ["    // second pass", "    true,", "    {{"]
            for name, v in zip(names, w2):
                lines += ["        // " + name, "        %.17g," % v]
            lines += ["    }},", "    // below_best", "    %.17g," % w2[len(names)],
                      "    // first_place", "    %.17g," % w2[len(names) + 1],
                      "    // second_bias", "    %.17g," % b2]
        lines += ["};"]
    lines += ["", "}  // namespace leafcite", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def physical_data(path, pages):
    """A document data file whose labels are the physical page numbers, so
    that leafcite writes those for a PDF with labels of its own."""
    with open(path, "w") as f:
        f.write("NumberOfPages: %d\nPageLabelBegin\nPageLabelNewIndex: 1\nPageLabelStart: 1\n"
                "PageLabelPrefix: \nPageLabelNumStyle: DecimalArabicNumerals\n" % pages)


def evaluate(title, books, names, args, locators, top3, second_pass, with_earliest):
    """The leave-one-book-out table of one kind of input, and the model and
    rule fitted on all its books."""
    everything = list(range(len(names)))
    loo = leave_one_out(books, everything, args.count, locators, second_pass, with_earliest)
    print(table("%s: --index (--locators=%d), leave one book out" % (title, args.count), loo,
                True))
    print("F1 above the top-3 baseline on every book: %s\n" % all(
        loo[n]["f1"] > top3[n]["f1"] for n in loo))
    if args.ablations:
        print("%s: each group of features left out, leave one book out\n" % title)
        print("| left out | F1 | pooled P | first page | pages cited |")
        print("|---|---|---|---|---|")
        for group, members in GROUPS.items():
            cols = [i for i in everything if names[i] not in members]
            s = list(leave_one_out(books, cols, args.count, locators, second_pass,
                                   with_earliest).values())
            print("| %s | %.3f | %.3f | %.3f | %.2f |" % (
                group, mean(s, "f1"), mean(s, "micro_precision"),
                mean(s, "first_page_cited"), mean(s, "cited_per_heading")))
        s = list(loo.values())
        print("| (nothing) | %.3f | %.3f | %.3f | %.2f |\n" % (
            mean(s, "f1"), mean(s, "micro_precision"), mean(s, "first_page_cited"),
            mean(s, "cited_per_heading")))
    if args.trade_off:
        print("%s: fixed rules (threshold, share, earliest, unsure), leave one book out\n" %
              title)
        print("| threshold | share | earliest | unsure | F1 | pooled P | first page | pages cited |")
        print("|---|---|---|---|---|---|---|---|")
        for fixed in [(0.1, 0.0, 0.0, 1.0), (0.1, 0.3, 0.0, 1.0), (0.1, 0.4, 0.0, 1.0),
                      (0.1, 0.5, 0.0, 1.0), (0.15, 0.6, 0.0, 1.0), (0.2, 0.6, 0.0, 1.0),
                      (0.3, 0.5, 0.0, 1.0), (0.1, 0.5, 0.3, 1.0), (0.15, 0.5, 0.3, 1.0),
                      (0.15, 0.4, 0.3, 1.0), (0.1, 0.5, 0.3, 0.7), (0.15, 0.5, 0.3, 0.7),
                      (0.15, 0.5, 0.3, 0.6), (0.15, 0.4, 0.3, 0.6)]:
            s = list(leave_one_out(books, everything, args.count, locators, second_pass,
                                   with_earliest, fixed).values())
            print("| %.2f | %.1f | %.1f | %.1f | %.3f | %.3f | %.3f | %.2f |" % (
                fixed + (mean(s, "f1"), mean(s, "micro_precision"),
                         mean(s, "first_page_cited"), mean(s, "cited_per_heading"))))
        print()
    rule = best_threshold(books, everything, args.count, locators, second_pass, with_earliest)
    return fit(books, everything, second_pass) + (rule,)


def check_leafcite(title, books, model, args, locators):
    """What leafcite itself writes with the model in force, against what
    this script predicts for the model fitted on all books."""
    w, b, second, rule = model
    everything = list(range(len(w)))
    same = differ = 0
    fitted = {}
    for book in books:
        out = os.path.join(book["dir"], "index-%s.txt" % title)
        with open(out, "wb") as f:
            subprocess.run([args.leafcite, "--index", book["input"], book["keywords"]] +
                           book["data"], stdout=f, stderr=subprocess.DEVNULL, check=True)
        got = locators.read_references(out, book["gold"])
        want = references(book, (w, b, second), everything, rule, args.count)
        same += sum(1 for h in want if got.get(h) == want[h])
        differ += sum(1 for h in want if got.get(h) != want[h])
        fitted[book["name"]] = book_score(book, got, locators)
    print(table("%s: leafcite --index with the model of all books (in-sample)" % title, fitted))
    print("headings where leafcite and this script agree: %d of %d\n" % (same, same + differ))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", required=True)
    ap.add_argument("--evidence", required=True)
    ap.add_argument("--pdfs")
    ap.add_argument("--work")
    ap.add_argument("--leafcite")
    ap.add_argument("--write-model")
    ap.add_argument("--count", type=int, default=5)
    ap.add_argument("--ablations", action="store_true")
    ap.add_argument("--one-pass", action="store_true",
                    help="page text weighed by the first pass alone, as PDF input is")
    ap.add_argument("--earliest", choices=["text", "both", "none"], default="text",
                    help="the inputs whose rules may add the earliest likely page")
    ap.add_argument("--trade-off", action="store_true",
                    help="also score fixed rules, the first page against precision")
    args = ap.parse_args()
    if args.write_model and not args.pdfs:
        sys.exit("fit_locators.py: --write-model needs --pdfs, for the model of PDF input")
    sys.path.insert(0, args.bench)
    import locators

    work = args.work or tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    try:
        names_of_books = sorted(os.listdir(os.path.join(args.bench, "books")))
        books, pdf_books, names = [], [], None
        for name in names_of_books:
            book = prepare(args.bench, name, work, args.evidence, locators)
            book["entries"], names = book["entries"]
            book["input"], book["data"] = book["body"], []
            books.append(book)
            if args.pdfs:
                pdf = dict(book)
                pdf["input"] = os.path.join(args.pdfs, name + ".pdf")
                evidence = os.path.join(book["dir"], "evidence-pdf.tsv")
                with open(evidence, "wb") as f:
                    subprocess.run([args.evidence, "--index", pdf["input"], book["keywords"]],
                                   stdout=f, check=True)
                pdf["entries"], _ = read_evidence(evidence, book["gold"], locators)
                data = os.path.join(book["dir"], "physical.data")
                physical_data(data, len(locators.read_pages(book["body"])))
                pdf["data"] = [data]
                pdf_books.append(pdf)
        everything = list(range(len(names)))

        unselected = {b["name"]: book_score(b, references(b, None, everything, 0, 0), locators)
                      for b in books}
        top3 = {}
        for b in books:
            # As locator_baselines.py makes it: of leafcite --each-keyword's
            # pages, when a leafcite is given, else of the unselected ones.
            refs = references(b, None, everything, 0, 0)
            if args.leafcite:
                out = os.path.join(b["dir"], "each-keyword.txt")
                with open(out, "wb") as f:
                    subprocess.run([args.leafcite, "--each-keyword", b["body"], b["keywords"]],
                                   stdout=f, stderr=subprocess.DEVNULL, check=True)
                refs = locators.read_references(out, b["gold"])
            top3[b["name"]] = locators.score(b["gold"], locators.keep_top(
                refs, locators.read_pages(b["body"]), 3))[0]
        print(table("page text: --index, every page (unselected)", unselected))
        print(table("page text: top 3 baseline", top3))

        text_model = evaluate("page text", books, names, args, locators, top3,
                              not args.one_pass, args.earliest != "none")
        pdf_model = evaluate("PDF", pdf_books, names, args, locators, top3,
                             False, args.earliest == "both") if args.pdfs else None
        if args.write_model:
            command = ("bench/fit_locators.py --bench ../shared/index-bench --pdfs PDFS",
                       "--evidence BUILD/bench/locator_evidence "
                       "--write-model leafcite/index/locator_model.cc")
            write_model(args.write_model, names, [
                ("kLocatorModel", "Fitted on the books' page text.") + text_model,
                ("kLocatorPdfModel", "Fitted on the books' PDFs, their typography read.") +
                pdf_model], command)
            print("wrote %s (page text: threshold %.2f, share %.1f, earliest %.1f, unsure %.1f; "
                  "PDF: %.2f, %.1f, %.1f, %.1f)\n" % (
                (args.write_model,) + text_model[3] + pdf_model[3]))
        if args.leafcite:
            check_leafcite("page text", books, text_model, args, locators)
            if args.pdfs:
                check_leafcite("PDF", pdf_books, pdf_model, args, locators)
    finally:
        if not args.work:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()

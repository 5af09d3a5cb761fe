#!/usr/bin/python3
"""Fits the model of termsift's candidates report on the index bench.

usage: fit_ranking.py BENCH FEATURES [--write MODEL.cc] [--lists DIR]
                      [--drop NAME,...] [--param NAME=VALUE] [--quick]

BENCH     the index bench (books/NAME/gold.tsv, score.py, peers/)
FEATURES  a folder of NAME.tsv, the output of bench/term_features on each
          book's page text, and NAME.pdf.tsv on its PDF where there is one
          (bench/fit_ranking.sh makes them); each is a list of terms of its
          own, since an outline title makes a run of one occurrence a
          candidate of the PDF that its text lacks

A term is labelled positive when score.py --fold counts it as precise: a
word of any heading of the book's index, or a term of several words that is
a heading. The model is gradient-boosted trees (sklearn's
HistGradientBoostingClassifier), every book weighing the same, and a
log-odds offset for runs of several words, chosen so that the words and the
runs of one list recall the most headings (see --help of the report's man
page for the words).

Every figure printed for a book comes from a model fitted without that book
(leave one book out); the run offset of that model is chosen on the other
books alone, from models fitted without each of them in turn. --lists DIR
writes those held-out lists (NAME.txt, best first). --write fits on every
book and writes the model's table, as C++, to MODEL.cc. --drop leaves
features out (by name, or a family: see FAMILIES). --logistic fits a
logistic regression instead, for comparison (it cannot be written). --param sets a
parameter of the trees (see PARAMS) for a trial. --quick skips the inner
choice of the offset and uses the outer one. --no-figures only writes the
model (with --write).
"""
import gzip
import math
import os
import sys

# The fitting's threads: many on a loaded machine make it far slower.
os.environ.setdefault("OMP_NUM_THREADS", "4")

import numpy as np  # noqa: E402
from sklearn.ensemble import HistGradientBoostingClassifier  # noqa: E402

BOOKS = ["R-admin", "R-data", "R-exts", "R-lang", "asymptote", "genealogytree", "learning"]
PEERS = ["retext-kw", "retext-kp", "rakejs", "noderake", "kwx", "kwx-chain"]
KS = [100, 500, 1000, "index", 2000]
# No early stopping: on these books it never stopped before max_iter, and
# all it did was hold out a tenth of the training terms, drawn by the seed,
# so that the figures hung on the draw.
PARAMS = dict(max_iter=150, learning_rate=0.08, max_leaf_nodes=15, max_depth=6, min_samples_leaf=80,
              l2_regularization=1.0, early_stopping=False, random_state=0)
LOGISTIC = False  # --logistic: a logistic regression in place of the trees, for comparison
OFFSETS = [x / 4 for x in range(-4, 17)]
FAMILIES = {
    "counts": ["occurrences", "pages", "page_share", "idf", "tfidf", "density", "spread",
               "document_pages"],
    "clustering": ["clustering"],
    "headings": ["heading", "heading_share", "contents_share"],
    "capitals": ["capital_mid", "capital_start"],
    "prose": ["prose_share", "digit_cut"],
    "word_classes": ["function_word", "number_word", "two_letters", "ends_ly", "ends_ed", "code",
                     "bytes", "plural_share"],
    "runs": ["inside_longer", "in_runs", "cohesion_rare", "cohesion_freq", "rarer_end",
             "stop_inside", "association", "repeated"],
    "typography": ["typography", "bold_share", "italic_share", "larger_share", "outline",
                   "listing_share", "inline_share", "block_share"],
    "code_lines": ["listing_share", "inline_share", "block_share"],
}


def load_score(bench):
    sys.path.insert(0, bench)
    import score
    score.FOLD = True
    return score


def read_features(path):
    with open(path, "rb") as f:
        header = f.readline().rstrip(b"\n").split(b"\t")
        names = [h.decode() for h in header[2:]]
        terms, rows = [], []
        for line in f:
            parts = line.rstrip(b"\n").split(b"\t")
            terms.append(parts[0])
            rows.append([float(x) for x in parts[2:]])
    return names, terms, np.array(rows, dtype=np.float64)


class Version:
    """One reading of a book (its page text, or its PDF): its candidate
    terms, their features, labels and run flags. A PDF can admit terms its
    text does not (a run met once that an outline title takes in), so each
    reading keeps its own list."""

    def __init__(self, book, path, score):
        self.book = book
        self.names, self.terms, self.x = read_features(path)
        self.keys = [tuple(score.words_of(t)) for t in self.terms]
        self.y = np.array([1 if book.positive(k) else 0 for k in self.keys])
        self.run = self.x[:, self.names.index("size")] > 1

    def ranked(self, sums):
        # Best first; equal sums in byte order of the term, as the program does.
        order = sorted(range(len(self.terms)), key=lambda i: (-sums[i], self.terms[i]))
        return order

    def figures(self, sums, k_max=2000):
        order = self.ranked(sums)
        cands, seen = [], set()
        for i in order:
            key = self.keys[i]
            if key and key not in seen:
                seen.add(key)
                cands.append(key)
            if len(cands) >= max(k_max, self.book.gold.index_size()):
                break
        return figures_of(self.book.gold, cands)


class Book:
    def __init__(self, name, bench, features, score):
        body = os.path.join(bench, "books", name, "body.txt.gz")
        self.name = name
        self.gold = score.Gold(score.read_gold(os.path.join(bench, "books", name, "gold.tsv")),
                               score.body_counts(score.read_body(body)))
        self.text = Version(self, os.path.join(features, name + ".tsv"), score)
        self.names = self.text.names
        # The same book read from its PDF, when there is one: the same page
        # text, with its typography and outline.
        self.versions = [self.text]
        pdf = os.path.join(features, name + ".pdf.tsv")
        if os.path.exists(pdf):
            self.versions.append(Version(self, pdf, score))
            assert self.versions[1].names == self.names, "%s: the PDF's features differ" % name

    def positive(self, key):
        if not key:
            return False
        if len(key) == 1:
            return key[0] in self.gold.all_words
        return key in self.gold.all_headings


def figures_of(gold, cands):
    """{K: (recall_head, precision, recall_multi)} for the list `cands`."""
    out = {}
    for k in KS:
        kk = gold.index_size() if k == "index" else k
        _, _, rh, prec, rm = gold.score(cands, kk)
        out[k] = (rh, prec, rm)
    return out


def fit(books, columns):
    """Trees fitted on `books`, each weighing the same; a book with a PDF
    weighs half from its text and half from its PDF."""
    xs, ys, ws = [], [], []
    for b in books:
        for v in b.versions:
            xs.append(v.x[:, columns])
            ys.append(v.y)
            ws.append(np.full(len(v.y), 1.0 / len(v.y) / len(b.versions)))
    x = np.vstack(xs)
    y = np.concatenate(ys)
    w = np.concatenate(ws)
    w *= len(y) / w.sum()
    if LOGISTIC:
        from sklearn.linear_model import LogisticRegression
        from sklearn.pipeline import make_pipeline
        from sklearn.preprocessing import StandardScaler
        model = make_pipeline(StandardScaler(), LogisticRegression(C=1.0, max_iter=3000))
        model.fit(x, y, logisticregression__sample_weight=w)
        return model
    model = HistGradientBoostingClassifier(**PARAMS)
    model.fit(x, y, sample_weight=w)
    return model


def raw_sums(model, book, columns):
    """The model's sums for each version of `book` (text, then PDF)."""
    return [model.decision_function(v.x[:, columns]) for v in book.versions]


MULTI_FLOOR = 0.22  # recall_multi at 1000 to keep: the target of 0.20 and a margin


def best_offset(sums_by_book, books):
    # `sums_by_book`: for each book, the sums of each of its versions; the
    # figures are averaged over all versions of all books.
    """The run offset that recalls the most headings at the three list
    lengths (1000, the index's size, 2000), among those that keep
    recall_multi at 1000 at MULTI_FLOOR or more on `books`; when none does,
    the one with the highest recall_multi."""
    best, best_key = 0.0, None
    for off in OFFSETS:
        figs = [v.figures(s + off * v.run) for b, sums in zip(books, sums_by_book)
                for v, s in zip(b.versions, sums)]
        multi = np.mean([f[1000][2] for f in figs])
        heads = np.mean([f[1000][0] + f["index"][0] + f[2000][0] for f in figs])
        key = (1, heads) if multi >= MULTI_FLOOR else (0, multi)
        if best_key is None or key > best_key:
            best, best_key = off, key
    return best


BASELINES = {}


def baseline_figures(bench, book, score, kind):
    if (book.name, kind) not in BASELINES:
        BASELINES[book.name, kind] = compute_baseline(bench, book, score, kind)
    return BASELINES[book.name, kind]


def compute_baseline(bench, book, score, kind):
    if kind == "tfidf":
        import subprocess
        body = os.path.join(bench, "books", book.name, "body.txt.gz")
        out = subprocess.run([sys.executable, os.path.join(bench, "rank.py"), "tfidf", body],
                             capture_output=True, check=True).stdout
        lines = out.split(b"\n")
    elif kind == "freq":
        import subprocess
        body = os.path.join(bench, "books", book.name, "body.txt.gz")
        out = subprocess.run([sys.executable, os.path.join(bench, "rank.py"), "freq", body],
                             capture_output=True, check=True).stdout
        lines = out.split(b"\n")
    else:
        with gzip.open(os.path.join(bench, "peers", "%s.%s.txt.gz" % (book.name, kind))) as f:
            lines = f.read().split(b"\n")
    cands, seen = [], set()
    for line in lines:
        line = line.rstrip(b"\r")
        if not line.strip() or line.startswith(b"#"):
            continue
        t = tuple(score.words_of(line.split(b"\t")[0]))
        if t and t not in seen:
            seen.add(t)
            cands.append(t)
    return figures_of(book.gold, cands)


def write_model(path, model, columns, names, offset, command):
    nodes, trees = [], []
    for stage in model._predictors:
        tree = stage[0].nodes
        start = len(nodes)
        depth = 0
        for k, n in enumerate(tree):
            if n["is_leaf"]:
                # A leaf sends every vector to itself (term_model.h).
                nodes.append((0, k, k, float(n["value"])))
                depth = max(depth, int(n["depth"]))
            else:
                nodes.append((columns[int(n["feature_idx"])], int(n["left"]), int(n["right"]),
                              float(n["num_threshold"])))
        trees.append((start, depth))
    baseline = float(np.ravel(model._baseline_prediction)[0])
    with open(path, "w") as f:
        f.write("// Generated by bench/fit_ranking.py; do not edit. Regenerate with\n")
        f.write("//   %s\n" % command)
        f.write("// (DIR: the books' PDFs, from the index bench's get_pdfs.sh)\n")
        f.write("// Gradient-boosted trees fitted on the index bench's seven books: %d trees,\n"
                % len(trees))
        f.write("// %d nodes; features by name:\n" % len(nodes))
        line = "//  "
        for c in sorted(set(columns)):
            item = " %d %s" % (c, names[c])
            if len(line) + len(item) > 98:
                f.write(line + "\n")
                line = "//  "
            line += item
        f.write(line + "\n")
        f.write('#include "term_model.h"\n\nnamespace termsift {\n\nnamespace {\n\n')
        f.write("// clang-format off\n")
        f.write("const model_node kNodes[] = {\n")
        for feat, left, right, value in nodes:
            f.write("    {%d, %d, %d, %r},\n" % (feat, left, right, value))
        f.write("};\n\nconst model_tree kTrees[] = {\n")
        for i in range(0, len(trees), 8):
            f.write("    " + ", ".join("{%d, %d}" % t for t in trees[i:i + 8]) + ",\n")
        f.write("};\n// clang-format on\n\n}  // namespace\n\n")
        f.write("const model_table kTermModel = {kNodes, kTrees, %d, %r, %r};\n\n"
                % (len(trees), baseline, offset))
        f.write("}  // namespace termsift\n")


def main(argv):
    args, write, lists, drop, quick, figures_too = [], None, None, [], False, True
    i = 0
    while i < len(argv):
        a = argv[i]
        if a == "--write":
            i += 1; write = argv[i]
        elif a == "--lists":
            i += 1; lists = argv[i]
        elif a == "--drop":
            i += 1; drop = [d for d in argv[i].split(",") if d]
        elif a == "--param":
            i += 1
            key, value = argv[i].split("=")
            PARAMS[key] = float(value) if "." in value else int(value)
        elif a == "--quick":
            quick = True
        elif a == "--logistic":
            global LOGISTIC
            LOGISTIC = True
        elif a == "--no-figures":
            figures_too = False
        elif a in ("-h", "--help"):
            print(__doc__); return 0
        else:
            args.append(a)
        i += 1
    if len(args) != 2:
        sys.stderr.write(__doc__); return 1
    bench, features = args
    score = load_score(bench)
    books = [Book(n, bench, features, score) for n in BOOKS]
    names = books[0].names
    dropped = set()
    for d in drop:
        dropped.update(FAMILIES.get(d, [d]))
    columns = [c for c, n in enumerate(names) if n not in dropped]

    # Leave one book out.
    held = {}
    for b in books:
        train = [o for o in books if o is not b]
        model = fit(train, columns)
        held[b.name] = raw_sums(model, b, columns)
    offsets = {}
    for b in books:
        train = [o for o in books if o is not b]
        if quick or not figures_too:
            offsets[b.name] = None
            continue
        # The offset for book b, from held-out sums of its training books
        # under models fitted without b and without each of them.
        inner = []
        for c in train:
            model = fit([o for o in train if o is not c], columns)
            inner.append(raw_sums(model, c, columns))
        offsets[b.name] = best_offset(inner, train)
    if quick:
        off = best_offset([held[b.name] for b in books], books)
        offsets = {b.name: off for b in books}
    rows, pdf_rows = {}, {}
    for b in books if figures_too else []:
        for v, (version, sums) in enumerate(zip(b.versions, held[b.name])):
            sums = sums + offsets[b.name] * version.run
            (pdf_rows if v == 1 else rows)[b.name] = version.figures(sums)
            if lists:
                os.makedirs(lists, exist_ok=True)
                suffix = ".pdf.txt" if v == 1 else ".txt"
                with open(os.path.join(lists, b.name + suffix), "wb") as f:
                    for i in version.ranked(sums)[:3000]:
                        f.write(version.terms[i] + b"\n")
    if figures_too:
        print("== from the page text")
        report(books, rows, offsets, bench, score)
    if figures_too and len(pdf_rows) == len(books):
        print("\n== from the PDFs")
        report(books, pdf_rows, offsets, bench, score)

    if write:
        final_offset = best_offset([held[b.name] for b in books], books)
        model = fit(books, columns)
        command = "BENCH_PDFS=DIR bench/fit_ranking.sh" + (
            (" --drop " + ",".join(drop)) if drop else "")
        write_model(write, model, columns, names, final_offset, command)
        print("wrote %s: offset for runs %.2f" % (write, final_offset))
    return 0


def report(books, rows, offsets, bench, score):
    base = {}
    for kind in ["tfidf", "freq"] + PEERS:
        base[kind] = {b.name: baseline_figures(bench, b, score, kind) for b in books}
    print("offsets for runs (held-out):", {k: v for k, v in offsets.items()})
    print("| book | rh@1000 | tfidf | rh@index | tfidf | rh@2000 | tfidf | rm@1000 | p@100 | tfidf |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for b in books:
        r, t = rows[b.name], base["tfidf"][b.name]
        print("| %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |" % (
            b.name, r[1000][0], t[1000][0], r["index"][0], t["index"][0], r[2000][0],
            t[2000][0], r[1000][2], r[100][1], t[100][1]))

    def avg(tab, k, m):
        return sum(tab[b.name][k][m] for b in books) / len(books)

    print("| list | rh@100 | rh@500 | rh@1000 | rh@index | rh@2000 | rm@1000 | p@100 |")
    print("|---|---|---|---|---|---|---|---|")
    for label, tab in [("model", rows)] + list(base.items()):
        print("| %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |" % (
            label, avg(tab, 100, 0), avg(tab, 500, 0), avg(tab, 1000, 0), avg(tab, "index", 0),
            avg(tab, 2000, 0), avg(tab, 1000, 2), avg(tab, 100, 1)))
    # Per K: each book's recall_head for the model, the baselines and the
    # two best peers, the model's and tf-idf's precision, the model's
    # recall_multi.
    for k in KS:
        print("\nK = %s\n" % k)
        print("| book | rh model | rh tfidf | rh freq | rh retext-kw | rh kwx "
              "| p model | p tfidf | p retext-kw | rm model |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        for b in books + [None]:
            def val(tab, m):
                if b is None:
                    return avg(tab, k, m)
                return tab[b.name][k][m]
            print("| %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |" % (
                "**average**" if b is None else b.name, val(rows, 0), val(base["tfidf"], 0),
                val(base["freq"], 0), val(base["retext-kw"], 0), val(base["kwx"], 0),
                val(rows, 1), val(base["tfidf"], 1), val(base["retext-kw"], 1), val(rows, 2)))
    worst = min(rows[b.name][k][0] - base["tfidf"][b.name][k][0]
                for b in books for k in (1000, "index", 2000))
    print("worst book against tf-idf (rh at 1000, index, 2000): %+.3f" % worst)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

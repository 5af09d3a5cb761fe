// make_test_pdf: writes a small PDF with page labels, and the document data
// file that describes it, for the end-to-end tests of the whole pipeline.
//
//   make_test_pdf [--pages=N] [--no-text] [--cropped] [--damaged-page]
//                 <pdf file> <data file>
//
// The document is a 13-page handbook: an unnumbered cover, front matter
// numbered i to iii, a body numbered 1 to 6, and an appendix numbered A-1 to
// A-3. Each page prints its label at its foot. The PDF (version 1.4, text in
// the standard Type 1 font Helvetica, so no font is embedded) carries the
// labels in the /PageLabels number tree of its catalog; the data file gives
// the same ranges in the layout of docwright's dump_data output. Both are
// written from the tables below, so they cannot disagree.
//
// The options make the variants that the tests need:
//   --pages=N       only the first N pages (1 to 13), labels and bookmarks
//                   cut to match
//   --no-text       every page a grey rectangle, without any text (a scan)
//   --cropped       every page has a CropBox that leaves out its foot (the
//                   note and the label) and the start of every line, and
//                   pages 2, 3 and 4 are turned by 90, 180 and 270 degrees
//   --damaged-page  the page tree names an object that does not exist in
//                   place of page 3
//
// Exit status 0 when both files were written, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// One page label range. `style` is the PDF's /S name, "D" for decimal or
// "r" for lower-case roman numerals, or empty for labels without a number
// part (the two styles that the handbook uses).
struct label_range {
  int first_page;  // physical page number, counted from 1
  std::string_view style;
  std::string_view prefix;
  bool has_prefix;  // a /P entry, possibly empty
  int start;
};

const label_range kRanges[] = {
    {1, "", "", true, 1},      // the cover: an empty label
    {2, "r", "", false, 1},    // i, ii, iii
    {5, "D", "", false, 1},    // 1 to 6
    {11, "D", "A-", true, 1},  // A-1, A-2, A-3
};

// The text of every page, line by line; an empty line leaves a gap. The
// words meant to be found as keywords occur three times or more within a
// few pages; every other word occurs at most twice in the document, is
// spread over all of it, or belongs to the note at the foot of every page.
const std::vector<std::vector<std::string_view>> kPages = {
    {"THE LAMP ROOM HANDBOOK", "", "A handbook of daily work at a coast light station.",
     "Issued to each keeper; this handbook stays at the station."},
    {"Printed for the Harbour Board of Kell Bay.", "", "Second printing. Read the preface first."},
    {"Preface", "", "A new keeper should learn the round of tasks by heart:",
     "trim wicks at dusk, wind clockwork, log passing ships."},
    {"Most of these notes were written down long ago at Kell Bay.", "",
     "So ends the preface; chapter one starts overleaf."},
    {"1. Lantern Care", "", "The lantern must be clean before dusk every evening.",
     "Polish brass fittings; wipe soot off each glass pane."},
    {"A cracked lantern pane lets wind put out the flame.", "",
     "Order spare glass from the depot at once."},
    {"Lantern oil is kept below, clear of any open flame.", "",
     "Carry no lit candle down those stairs."},
    {"2. Fog Signal", "", "Sound it every half minute while mist hides the shore.",
     "Stop only when the far buoy can be seen again."},
    {"Check the fog signal engine weekly; grease its bearings.", "",
     "A worn belt will slip just when it is needed most."},
    {"Log each hour that the fog signal runs in your book.", "",
     "Inspectors count those hours against coal used."},
    {"Appendix: Tides", "", "High water at this station comes late in spring.",
     "Mark tides daily on the chart by the door."},
    {"A falling barometer warns of storms before tides turn.", "",
     "Tap the barometer face each morning and read the barometer."},
    {"Spring tides come twice a month, at new and full moon.", "",
     "Neap tides bring small rises; note both in the tide table."},
};

// The running note at the foot of every page.
const std::string_view kFootNote[] = {
    "Keep this manual in the watch room and read it with care,",
    "for the safety of the station is in the hands of the keeper",
    "on duty.",
};

struct bookmark {
  std::string_view title;
  int page;
};

const bookmark kBookmarks[] = {
    {"Preface", 3}, {"1. Lantern Care", 5}, {"2. Fog Signal", 8}, {"Appendix: Tides", 11}};

constexpr std::string_view kTitle = "The Lamp Room Handbook";
constexpr std::string_view kFileId = "6c616d70726f6f6d68616e64626f6f6b";
constexpr int kWidth = 420;  // A5, in points
constexpr int kHeight = 595;

// The variant of the document to write.
struct variant {
  int pages = 13;
  bool no_text = false;
  bool cropped = false;
  bool damaged_page = false;
};

// Appends to `out` the pieces of some PDF or data file syntax: text as it
// stands, numbers in decimal.
void add_piece(std::string& out, std::string_view text) { out += text; }
void add_piece(std::string& out, int n) { out += std::to_string(n); }
void add_piece(std::string& out, std::size_t n) { out += std::to_string(n); }

template <typename... Pieces>
void append(std::string& out, const Pieces&... pieces) {
  (add_piece(out, pieces), ...);
}

template <typename... Pieces>
std::string cat(const Pieces&... pieces) {
  std::string out;
  append(out, pieces...);
  return out;
}

// The lower-case roman numeral of `n`, from 1 up.
std::string roman(int n) {
  static const struct {
    int value;
    const char* text;
  } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                 {5, "v"},    {4, "iv"},   {1, "i"}};
  std::string text;
  for (const auto& digit : kDigits) {
    for (; n >= digit.value; n -= digit.value) text += digit.text;
  }
  return text;
}

// The label of physical page `page`, as a PDF reader forms it from kRanges.
std::string page_label(int page) {
  const label_range* range = &kRanges[0];
  for (const label_range& r : kRanges) {
    if (r.first_page <= page) range = &r;
  }
  const int n = range->start + (page - range->first_page);
  std::string label(range->prefix);
  if (range->style == "D") label += std::to_string(n);
  if (range->style == "r") label += roman(n);
  return label;
}

// `text` as a PDF literal string, with its delimiters.
std::string pdf_string(std::string_view text) {
  std::string out = "(";
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::string content_stream(int page, const variant& v) {
  if (v.no_text) return "0.8 g\n50 50 320 495 re\nf\n";
  std::string s = "BT\n/F1 11 Tf\n15 TL\n50 540 Td\n";
  for (std::string_view line : kPages[static_cast<std::size_t>(page - 1)]) {
    if (!line.empty()) append(s, pdf_string(line), " Tj\n");
    s += "T*\n";
  }
  s += "ET\nBT\n/F1 9 Tf\n12 TL\n50 110 Td\n";
  for (std::string_view line : kFootNote) append(s, pdf_string(line), " Tj\nT*\n");
  s += "ET\n";
  const std::string label = page_label(page);
  if (!label.empty()) append(s, "BT\n/F1 10 Tf\n200 40 Td\n", pdf_string(label), " Tj\nET\n");
  return s;
}

std::string_view style_name(std::string_view pdf_style) {
  if (pdf_style == "D") return "DecimalArabicNumerals";
  if (pdf_style == "r") return "LowercaseRomanNumerals";
  return "NoNumber";
}

// The bookmarks that point into the first `pages` pages.
std::vector<bookmark> bookmarks_within(int pages) {
  std::vector<bookmark> kept;
  for (const bookmark& b : kBookmarks) {
    if (b.page <= pages) kept.push_back(b);
  }
  return kept;
}

// The PDF, with its cross-reference table of byte offsets.
std::string make_pdf(const variant& v) {
  const int pages = v.pages;
  const std::vector<bookmark> marks = bookmarks_within(pages);
  const int bookmarks = static_cast<int>(marks.size());
  // Objects: 1 catalog, 2 page tree, 3 font, 4 outline root, 5 document
  // information, then the bookmarks, then each page and its contents.
  const int first_bookmark = 6;
  const int first_page = first_bookmark + bookmarks;
  const auto page_object = [&](int page) { return first_page + 2 * (page - 1); };
  const auto ref = [](int object) { return cat(object, " 0 R"); };
  const int missing_object = first_page + 2 * pages + 100;

  std::vector<std::string> objects;
  std::string labels;
  for (const label_range& r : kRanges) {
    if (r.first_page > pages) continue;
    append(labels, " ", r.first_page - 1, " <<");
    if (!r.style.empty()) append(labels, " /S /", r.style);
    if (r.has_prefix) append(labels, " /P ", pdf_string(r.prefix));
    append(labels, " /St ", r.start, " >>");
  }
  objects.push_back(cat("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /PageLabels << /Nums [",
                        labels, " ] >> >>"));
  std::string kids;
  for (int page = 1; page <= pages; ++page) {
    const bool damaged = v.damaged_page && page == 3;
    append(kids, " ", ref(damaged ? missing_object : page_object(page)));
  }
  objects.push_back(cat("<< /Type /Pages /Kids [", kids, " ] /Count ", pages, " >>"));
  objects.push_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  if (bookmarks == 0) {
    objects.push_back("<< /Type /Outlines /Count 0 >>");
  } else {
    objects.push_back(cat("<< /Type /Outlines /First ", ref(first_bookmark), " /Last ",
                          ref(first_bookmark + bookmarks - 1), " /Count ", bookmarks, " >>"));
  }
  objects.push_back(cat("<< /Title ", pdf_string(kTitle), " /Producer (make_test_pdf) >>"));
  for (int i = 0; i < bookmarks; ++i) {
    const bookmark& b = marks[static_cast<std::size_t>(i)];
    std::string item = cat("<< /Title ", pdf_string(b.title), " /Parent 4 0 R");
    if (i > 0) append(item, " /Prev ", ref(first_bookmark + i - 1));
    if (i + 1 < bookmarks) append(item, " /Next ", ref(first_bookmark + i + 1));
    append(item, " /Dest [", ref(page_object(b.page)), " /Fit] >>");
    objects.push_back(item);
  }
  for (int page = 1; page <= pages; ++page) {
    std::string boxes = cat("/MediaBox [0 0 ", kWidth, " ", kHeight, "]");
    if (v.cropped) {
      append(boxes, " /CropBox [60 100 ", kWidth - 20, " ", kHeight - 35, "]");
      if (page >= 2 && page <= 4) append(boxes, " /Rotate ", 90 * (page - 1));
    }
    objects.push_back(cat("<< /Type /Page /Parent 2 0 R ", boxes,
                          " /Resources << /Font << /F1 3 0 R >> >> /Contents ",
                          ref(page_object(page) + 1), " >>"));
    const std::string stream = content_stream(page, v);
    objects.push_back(cat("<< /Length ", stream.size(), " >>\nstream\n", stream, "endstream"));
  }

  // A comment of bytes above 0x7F right after the header marks the file as
  // binary for programs that guess.
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    append(pdf, i + 1, " 0 obj\n", objects[i], "\nendobj\n");
  }
  const std::size_t xref = pdf.size();
  append(pdf, "xref\n0 ", objects.size() + 1, "\n0000000000 65535 f \n");
  for (std::size_t offset : offsets) {
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  append(pdf, "trailer\n<< /Size ", objects.size() + 1, " /Root 1 0 R /Info 5 0 R /ID [<", kFileId,
         "> <", kFileId, ">] >>\nstartxref\n", xref, "\n%%EOF\n");
  return pdf;
}

// The document data file, in the order in which docwright writes its
// blocks: document information, file identifiers, the page count,
// bookmarks, page media, label ranges.
std::string make_data(const variant& v) {
  std::string d;
  append(d, "InfoBegin\nInfoKey: Title\nInfoValue: ", kTitle, "\n");
  append(d, "InfoBegin\nInfoKey: Producer\nInfoValue: make_test_pdf\n");
  append(d, "PdfID0: ", kFileId, "\nPdfID1: ", kFileId, "\n");
  append(d, "NumberOfPages: ", v.pages, "\n");
  for (const bookmark& b : bookmarks_within(v.pages)) {
    append(d, "BookmarkBegin\nBookmarkTitle: ", b.title,
           "\nBookmarkLevel: 1\nBookmarkPageNumber: ", b.page, "\n");
  }
  for (int page = 1; page <= v.pages; ++page) {
    append(d, "PageMediaBegin\nPageMediaNumber: ", page,
           "\nPageMediaRotation: 0\nPageMediaRect: 0 0 ", kWidth, " ", kHeight,
           "\nPageMediaDimensions: ", kWidth, " ", kHeight, "\n");
  }
  for (const label_range& r : kRanges) {
    if (r.first_page > v.pages) continue;
    append(d, "PageLabelBegin\nPageLabelNewIndex: ", r.first_page, "\nPageLabelStart: ", r.start,
           "\n");
    // An empty prefix is written as the key and one blank.
    if (r.has_prefix) append(d, "PageLabelPrefix: ", r.prefix, "\n");
    append(d, "PageLabelNumStyle: ", style_name(r.style), "\n");
  }
  return d;
}

bool write_file(const char* name, const std::string& bytes) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  variant v;
  int arg = 1;
  for (; arg < argc && std::string_view(argv[arg]).starts_with("--"); ++arg) {
    const std::string_view option = argv[arg];
    if (option.starts_with("--pages=")) {
      v.pages = std::atoi(argv[arg] + 8);
    } else if (option == "--no-text") {
      v.no_text = true;
    } else if (option == "--cropped") {
      v.cropped = true;
    } else if (option == "--damaged-page") {
      v.damaged_page = true;
    } else {
      v.pages = 0;  // an unknown option: the usage below
      break;
    }
  }
  if (argc - arg != 2 || v.pages < 1 || v.pages > static_cast<int>(kPages.size())) {
    std::fputs(
        "usage: make_test_pdf [--pages=N] [--no-text] [--cropped] [--damaged-page] "
        "<pdf file> <data file>\n",
        stderr);
    return 1;
  }
  for (const auto& [name, bytes] :
       {std::pair{argv[arg], make_pdf(v)}, {argv[arg + 1], make_data(v)}}) {
    if (!write_file(name, bytes)) {
      std::fprintf(stderr, "make_test_pdf: unable to write %s\n", name);
      return 1;
    }
  }
  return 0;
}

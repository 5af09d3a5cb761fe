// make_test_pdf: writes a small PDF with page labels, and the document data
// file that describes it, for the end-to-end tests of the whole pipeline.
//
//   make_test_pdf [--pages=N] [--no-text] [--cropped] [--damaged-page]
//                 [--typography] <pdf file> <data file>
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
//   --typography    the same text in several fonts: the title in Helvetica
//                   at 20 points, the chapter headings in Helvetica-Bold at
//                   16, a run-in heading ("Lantern oil") in Helvetica-Bold,
//                   one word in Courier (named with a subset prefix), one in
//                   Helvetica-Bold and one in Helvetica-Oblique; and a
//                   bookmark below "1. Lantern Care" for the run-in heading;
//                   the note at the foot of every page in the body size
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
  int level = 1;  // 1 for a top-level bookmark, 2 for one below it
};

const bookmark kBookmarks[] = {
    {"Preface", 3}, {"1. Lantern Care", 5}, {"2. Fog Signal", 8}, {"Appendix: Tides", 11}};

// The bookmark that --typography adds, after "1. Lantern Care".
const bookmark kRunInBookmark = {"Lantern Oil", 7, 2};

// The fonts of the document: /F1 is the body font; the others serve
// --typography.
const std::string_view kFonts[] = {
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /KLMNOP+Courier /Encoding /WinAnsiEncoding >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Oblique /Encoding /WinAnsiEncoding >>",
};

// The words that --typography sets in another font than the body's: on
// page `page`, line `line` (counted from 0), the part `text` in font
// `font` (an index + 1 into kFonts) and `size` points.
struct font_span {
  int page;
  std::size_t line;
  std::string_view text;
  int font;
  int size;
};

const font_span kFontSpans[] = {
    {1, 0, "THE LAMP ROOM HANDBOOK", 1, 20},
    {3, 0, "Preface", 2, 16},
    {5, 0, "1. Lantern Care", 2, 16},
    {6, 2, "depot", 2, 11},
    {7, 0, "Lantern oil", 2, 11},
    {7, 2, "candle", 4, 11},
    {8, 0, "2. Fog Signal", 2, 16},
    {9, 0, "grease", 3, 11},
    {11, 0, "Appendix: Tides", 2, 16},
};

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
  bool typography = false;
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

// Appends to `s` the showing of line `line` of page `page`, in the body
// font, but for a part that --typography sets in another font.
void show_line(std::string& s, int page, std::size_t line, std::string_view text,
               const variant& v) {
  for (const font_span& span : kFontSpans) {
    if (!v.typography || span.page != page || span.line != line) continue;
    const std::size_t at = text.find(span.text);
    if (at == std::string_view::npos) continue;
    if (at > 0) append(s, pdf_string(text.substr(0, at)), " Tj\n");
    append(s, "/F", span.font, " ", span.size, " Tf\n", pdf_string(span.text), " Tj\n/F1 11 Tf\n");
    const std::string_view rest = text.substr(at + span.text.size());
    if (!rest.empty()) append(s, pdf_string(rest), " Tj\n");
    return;
  }
  append(s, pdf_string(text), " Tj\n");
}

std::string content_stream(int page, const variant& v) {
  if (v.no_text) return "0.8 g\n50 50 320 495 re\nf\n";
  std::string s = "BT\n/F1 11 Tf\n15 TL\n50 540 Td\n";
  const std::vector<std::string_view>& lines = kPages[static_cast<std::size_t>(page - 1)];
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (!lines[line].empty()) show_line(s, page, line, lines[line], v);
    s += "T*\n";
  }
  // The note is set in the body size when the body size must be the one
  // with the most characters.
  append(s, "ET\nBT\n/F1 ", v.typography ? 11 : 9, " Tf\n12 TL\n50 110 Td\n");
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

// The bookmarks that point into the first pages of the variant, in
// document order.
std::vector<bookmark> bookmarks_within(const variant& v) {
  std::vector<bookmark> kept;
  for (const bookmark& b : kBookmarks) {
    if (b.page <= v.pages) kept.push_back(b);
    if (v.typography && b.title == "1. Lantern Care" && kRunInBookmark.page <= v.pages) {
      kept.push_back(kRunInBookmark);
    }
  }
  return kept;
}

// The PDF, with its cross-reference table of byte offsets.
std::string make_pdf(const variant& v) {
  const int pages = v.pages;
  const std::vector<bookmark> marks = bookmarks_within(v);
  const int bookmarks = static_cast<int>(marks.size());
  // Objects: 1 catalog, 2 page tree, 3 font, 4 outline root, 5 document
  // information, then the bookmarks, then each page and its contents, then
  // the other fonts of --typography.
  const int first_bookmark = 6;
  const int first_page = first_bookmark + bookmarks;
  const auto page_object = [&](int page) { return first_page + 2 * (page - 1); };
  const auto ref = [](int object) { return cat(object, " 0 R"); };
  const int missing_object = first_page + 2 * pages + 100;
  const int fonts = v.typography ? static_cast<int>(std::size(kFonts)) : 1;
  const auto font_object = [&](int font) {
    return font == 1 ? 3 : first_page + 2 * pages + font - 2;
  };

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
  objects.emplace_back(kFonts[0]);
  // The outline: bookmarks of level 1 below the root (object 4), those of
  // level 2 below the bookmark of level 1 before them, all open.
  const auto level = [&](int i) { return marks[static_cast<std::size_t>(i)].level; };
  const auto parent_of = [&](int i) {
    if (level(i) == 1) return 4;
    int parent = i - 1;
    while (level(parent) != 1) --parent;
    return first_bookmark + parent;
  };
  // The first and last child of the item at `i` (-1 for the root) and how
  // many there are; the same sibling before and after `i`.
  const auto children = [&](int i, int& first, int& last) {
    const int child_level = i < 0 ? 1 : level(i) + 1;
    int count = 0;
    first = last = -1;
    for (int j = i + 1; j < bookmarks && (i < 0 || level(j) > level(i)); ++j) {
      if (level(j) != child_level) continue;
      if (first < 0) first = j;
      last = j;
      ++count;
    }
    return count;
  };
  const auto sibling = [&](int i, int step) {
    for (int j = i + step; j >= 0 && j < bookmarks; j += step) {
      if (level(j) < level(i)) return -1;
      if (level(j) == level(i)) return j;
    }
    return -1;
  };
  {
    int first = -1;
    int last = -1;
    children(-1, first, last);
    if (bookmarks == 0) {
      objects.push_back("<< /Type /Outlines /Count 0 >>");
    } else {
      objects.push_back(cat("<< /Type /Outlines /First ", ref(first_bookmark + first), " /Last ",
                            ref(first_bookmark + last), " /Count ", bookmarks, " >>"));
    }
  }
  objects.push_back(cat("<< /Title ", pdf_string(kTitle), " /Producer (make_test_pdf) >>"));
  for (int i = 0; i < bookmarks; ++i) {
    const bookmark& b = marks[static_cast<std::size_t>(i)];
    std::string item = cat("<< /Title ", pdf_string(b.title), " /Parent ", ref(parent_of(i)));
    if (const int before = sibling(i, -1); before >= 0) {
      append(item, " /Prev ", ref(first_bookmark + before));
    }
    if (const int after = sibling(i, 1); after >= 0) {
      append(item, " /Next ", ref(first_bookmark + after));
    }
    int first = -1;
    int last = -1;
    if (const int count = children(i, first, last); count > 0) {
      append(item, " /First ", ref(first_bookmark + first), " /Last ", ref(first_bookmark + last),
             " /Count ", count);
    }
    append(item, " /Dest [", ref(page_object(b.page)), " /Fit] >>");
    objects.push_back(item);
  }
  for (int page = 1; page <= pages; ++page) {
    std::string boxes = cat("/MediaBox [0 0 ", kWidth, " ", kHeight, "]");
    if (v.cropped) {
      append(boxes, " /CropBox [60 100 ", kWidth - 20, " ", kHeight - 35, "]");
      if (page >= 2 && page <= 4) append(boxes, " /Rotate ", 90 * (page - 1));
    }
    std::string font_names;
    for (int font = 1; font <= fonts; ++font) {
      append(font_names, font == 1 ? "" : " ", "/F", font, " ", ref(font_object(font)));
    }
    objects.push_back(cat("<< /Type /Page /Parent 2 0 R ", boxes, " /Resources << /Font << ",
                          font_names, " >> >> /Contents ", ref(page_object(page) + 1), " >>"));
    const std::string stream = content_stream(page, v);
    objects.push_back(cat("<< /Length ", stream.size(), " >>\nstream\n", stream, "endstream"));
  }

  for (int font = 2; font <= fonts; ++font) {
    objects.emplace_back(kFonts[static_cast<std::size_t>(font - 1)]);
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
  for (const bookmark& b : bookmarks_within(v)) {
    append(d, "BookmarkBegin\nBookmarkTitle: ", b.title, "\nBookmarkLevel: ", b.level,
           "\nBookmarkPageNumber: ", b.page, "\n");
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
    } else if (option == "--typography") {
      v.typography = true;
    } else {
      v.pages = 0;  // an unknown option: the usage below
      break;
    }
  }
  if (argc - arg != 2 || v.pages < 1 || v.pages > static_cast<int>(kPages.size())) {
    std::fputs(
        "usage: make_test_pdf [--pages=N] [--no-text] [--cropped] [--damaged-page] "
        "[--typography] <pdf file> <data file>\n",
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

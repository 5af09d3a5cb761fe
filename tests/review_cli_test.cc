// leafcite --format=html as its users see it: the data of the review page
// (the JSON that the page's script reads; the browser test in
// tests/browser/ checks the page itself), the messages and the exit status.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;

const std::string kLeafcite = LEAFCITE_BIN;

const std::string kText =
    "The Lamp is lit. The lamp room\nholds the LAMP oil.\fWick care: trim the wick.\f"
    "The lamp room again. Entries here.\fAn entry.\f";
const std::string kKeywords = "#title\nlamp\nWick\nlamp room\nLAMP\nentry\nnever\n";
const std::string kData =
    "NumberOfPages: 4\nPageLabelNewIndex: 1\nPageLabelStart: 1\n"
    "PageLabelNumStyle: LowercaseRomanNumerals\n";

// The JSON data of a page, from its element; with `key`, the state key is
// taken out of it into `key`.
std::string page_data(const std::string& page, std::string* key = nullptr) {
  const std::string open = "<script type=\"application/json\" id=\"data\">";
  const std::size_t start = page.find(open);
  if (start == std::string::npos) return "no data element";
  const std::size_t end = page.find("</script>", start);
  std::string data = page.substr(start + open.size(), end - start - open.size());
  const std::string key_field = "{\"key\":\"";
  if (key != nullptr && data.compare(0, key_field.size(), key_field) == 0) {
    *key = data.substr(key_field.size(), 16);
    data.erase(1, key_field.size() - 1 + 16 + 2);
  }
  return data;
}

const std::string kLampRows =
    "[[\"lamp\",\"lamp\",[0,2],[3,1],\"i, iii\",[[0,\"The \",\"Lamp\","
    "\" is lit. The lamp room holds the LAMP\xE2\x80\xA6\"],[2,\"The \",\"lamp\","
    "\" room again. Entries here.\"]]]\n";
const std::string kLampRoomRow =
    ",[\"lamp room\",\"lamp room\",[0,2],[1,1],\"i, iii\",[[0,\"The Lamp is lit. The \","
    "\"lamp room\",\" holds the LAMP oil.\"],[2,\"The \",\"lamp room\",\" again. Entries "
    "here.\"]]]\n";
const std::string kNeverRow = ",[\"never\",\"never\",[],[],\"\",[]]\n";

// Does the page hold one row per keyword line in the list's order, each
// with its heading as the text spells it, its pages, their counts, the
// locators and the contexts, under each option of the index path?
TEST(ReviewPage, RowsFollowTheListUnderTheIndexOptions) {
  const std::string head =
      "{\"book\":\"text.txt\",\"labels\":[\"i\",\"ii\",\"iii\",\"iv\"],"
      "\"sections\":[],\"rows\":";
  const struct {
    std::vector<std::string> options;
    std::string rows;
    std::string err;
  } cases[] = {
      {{},
       kLampRows +
           ",[\"Wick\",\"Wick\",[1],[2],\"ii\",[[1,\"\",\"Wick\",\" care: trim the wick.\"]]]\n" +
           kLampRoomRow + ",[\"entry\",\"entry\",[3],[1],\"iv\",[[3,\"An \",\"entry\",\".\"]]]\n" +
           kNeverRow,
       ""},
      {{"--skip-pages=2"},
       kLampRows + ",[\"Wick\",\"wick\",[],[],\"\",[]]\n" + kLampRoomRow +
           ",[\"entry\",\"entry\",[3],[1],\"iv\",[[3,\"An \",\"entry\",\".\"]]]\n" + kNeverRow,
       ""},
      {{"--fold-plurals", "--check-keywords"},
       kLampRows +
           ",[\"Wick\",\"Wick\",[1],[2],\"ii\",[[1,\"\",\"Wick\",\" care: trim the wick.\"]]]\n" +
           kLampRoomRow +
           ",[\"entry\",\"entry\",[2,3],[1,1],\"iii, iv\",[[2,\"The lamp room again. \","
           "\"Entries\",\" here.\"],[3,\"An \",\"entry\",\".\"]]]\n" +
           kNeverRow,
       "Warning: keyword not found: never\n"},
  };
  std::vector<std::string> keys;
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& o : c.options) what += o + " ";
    SCOPED_TRACE(what);
    const std::string dir = cli::scratch_dir();
    std::vector<std::string> args = {"--format=html"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(cli::write_file(dir, "text.txt", kText));
    args.push_back(cli::write_file(dir, "keywords.txt", kKeywords));
    args.push_back(cli::write_file(dir, "doc.data", kData));
    const run_result r = run(kLeafcite, args);
    EXPECT_EQ(r.out.substr(0, 16), "<!DOCTYPE html>\n");
    std::string key;
    EXPECT_EQ(page_data(r.out, &key), head + c.rows + "]}");
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    keys.push_back(key);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 0);
  }
  // Other data, another key for the state kept in the browser.
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_NE(keys[0], keys[2]);
}

// The options of --index but --locators, which chooses among the pages.
const std::vector<std::string> kIndexButLocators = {
    "--ranges",         "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
    "--check-keywords", "--fold-plurals",       "--display-case", "--terms-only",
    "--subentries"};

std::vector<std::string> with(std::vector<std::string> options,
                              std::initializer_list<std::string> more) {
  options.insert(options.end(), more);
  return options;
}

// Are a row's locators those that --index writes after the heading, all of
// a term's pages without --locators and the chosen ones with it, where a
// page has an empty label too (here the first, before the roman pages)?
TEST(ReviewPage, LocatorsAreThoseOfTheIndex) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "text.txt", kText);
  const std::string keywords = cli::write_file(dir, "keywords.txt", "lamp\nroom\nentry\n");
  const std::string data =
      cli::write_file(dir, "doc.data",
                      "NumberOfPages: 4\nPageLabelNewIndex: 1\nPageLabelStart: 1\n"
                      "PageLabelNumStyle: NoNumber\nPageLabelNewIndex: 2\nPageLabelStart: 1\n"
                      "PageLabelNumStyle: LowercaseRomanNumerals\n");
  EXPECT_EQ(run(kLeafcite, with(kIndexButLocators, {text, keywords, data})).out,
            "entry, ii, iii\nlamp, , ii\nroom, , ii\n\n");
  std::string rows = page_data(
      run(kLeafcite, with(kIndexButLocators, {"--format=html", text, keywords, data})).out);
  EXPECT_NE(rows.find("[\"lamp\",\"lamp\",[0,2],[3,1],\", ii\","), std::string::npos) << rows;
  EXPECT_NE(rows.find("[\"room\",\"room\",[0,2],[1,1],\", ii\","), std::string::npos) << rows;
  EXPECT_NE(rows.find("[\"entry\",\"entry\",[2,3],[1,1],\"ii, iii\","), std::string::npos) << rows;

  // --index chooses among the pages; the strip keeps them all.
  EXPECT_EQ(run(kLeafcite, {"--index", text, keywords, data}).out,
            "entry, ii, iii\nlamp, \nroom, , ii\n\n");
  rows = page_data(run(kLeafcite, {"--index", "--format=html", text, keywords, data}).out);
  EXPECT_NE(rows.find("[\"lamp\",\"lamp\",[0,2],[3,1],\"\","), std::string::npos) << rows;
  EXPECT_NE(rows.find("[\"room\",\"room\",[0,2],[1,1],\", ii\","), std::string::npos) << rows;
  EXPECT_NE(rows.find("[\"entry\",\"entry\",[2,3],[1,1],\"ii, iii\","), std::string::npos) << rows;
}

// Is a page beyond the labels ERROR on the page, and said so as the
// reference lines say it?
TEST(ReviewPage, PagesBeyondTheLabelsAreSaidSo) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "text.txt", "lamp oil\fthe lamp\fmore lamp\f");
  const std::string keywords = cli::write_file(dir, "keywords.txt", "lamp\noil\n");
  const std::string data = cli::write_file(dir, "doc.data",
                                           "NumberOfPages: 2\nPageLabelNewIndex: 1\n"
                                           "PageLabelStart: 1\nPageLabelNumStyle: "
                                           "DecimalArabicNumerals\n");
  const std::string err =
      "Warning: the page text has 3 pages, the page labels are for 2 pages\n"
      "Error: page_labels index out of range\n";
  EXPECT_EQ(run(kLeafcite, with(kIndexButLocators, {text, keywords, data})).err, err);
  const run_result page =
      run(kLeafcite, with(kIndexButLocators, {"--format=html", text, keywords, data}));
  EXPECT_EQ(page.err, err);
  EXPECT_EQ(page.status, 0);
  EXPECT_NE(page_data(page.out).find("[\"lamp\",\"lamp\",[0,1,2],[1,1,1],\"1, 2, ERROR\","),
            std::string::npos);
}

// Does a keyword list from standard input give the same page, and a page
// that cannot be written fail as the other formats do?
TEST(ReviewPage, StandardInputAndAFullDisk) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "text.txt", kText);
  const std::string keywords = cli::write_file(dir, "keywords.txt", kKeywords);
  const run_result from_file = run(kLeafcite, {"--format=html", text, keywords});
  const run_result from_pipe =
      run(kLeafcite, {"--format=html", text, "-"}, cli::stdin_source::pipe(kKeywords));
  EXPECT_EQ(from_pipe.out, from_file.out);
  EXPECT_EQ(from_pipe.status, 0);
  const run_result full = run(kLeafcite, {"--format=html", text, keywords}, {}, "/dev/full");
  EXPECT_EQ(full.err, "Error: unable to write output\n");
  EXPECT_EQ(full.status, 1);
}

}  // namespace

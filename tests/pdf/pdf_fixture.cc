/*
 * Makes the handbook variants by running external programs, and keeps their paths and run results
 * until the process ends. handbook() runs the generator, then the converter that pdftotext() looks
 * up once through find_on_path(). A failed run is stored like a good one, so callers check the
 * statuses.
 */
#include "pdf_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string_view>

namespace pdf_fixture {

const std::vector<std::string> kLabels = {"",  "i", "ii", "iii", "1",   "2",  "3",
                                          "4", "5", "6",  "A-1", "A-2", "A-3"};

std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    // An empty PATH entry means the current directory: with ":/bin", "./pdftotext" is tried first.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

const std::string& pdftotext() {
  static const std::string path = find_on_path("pdftotext");
  return path;
}

const document& handbook(const std::vector<std::string>& options, const std::string& stem) {
  static std::map<std::string, document> made;
  // Only the stem is the key: a known stem returns its first document whatever the options, so
  // each variant needs its own.
  const auto found = made.find(stem);
  if (found != made.end()) return found->second;
  document d;
  static const std::string dir = cli::scratch_dir();
  d.pdf = dir + "/" + stem + ".pdf";
  d.data = dir + "/" + stem + ".data";
  d.text = dir + "/" + stem + ".txt";
  std::vector<std::string> args = options;
  args.push_back(d.pdf);
  args.push_back(d.data);
  d.made = cli::run(MAKE_TEST_PDF_BIN, args);
  if (!pdftotext().empty() && d.made.status == 0) {
    d.converted = cli::run(pdftotext(), {d.pdf, d.text});
  }
  // Map nodes never move, so references handed out earlier survive later insertions.
  return made.emplace(stem, std::move(d)).first->second;
}

}  // namespace pdf_fixture

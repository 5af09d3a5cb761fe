// The --jobs option of both programs: how many threads extract the text of
// a PDF.
#ifndef PAGETEXT_JOBS_H_
#define PAGETEXT_JOBS_H_

#include <optional>
#include <string_view>

namespace page_text {

// The value of --jobs=N: a whole number of at least 1, ASCII digits only (no
// sign, no blanks); nothing for any other text or a number beyond the range
// of unsigned.
std::optional<unsigned> parse_jobs(std::string_view text);

// The number of processors this program may run on: what the system
// reports, or the size of the program's affinity mask where that is
// smaller; at least 1. The default of --jobs.
unsigned usable_processors();

}  // namespace page_text

#endif  // PAGETEXT_JOBS_H_

/*
 * Checks a requested thread count, and works out a default from two system sources.
 */
#include "jobs.h"

#include <sched.h>

#include <limits>
#include <thread>

#include "long_options.h"

namespace page_text {

std::optional<unsigned> parse_jobs(std::string_view text) {
  const std::optional<unsigned long long> n =
      parse_count(text, 1, std::numeric_limits<unsigned>::max());
  if (!n) return std::nullopt;
  // The upper limit passed above lets this cast narrow without loss.
  return static_cast<unsigned>(*n);
}

unsigned usable_processors() {
  unsigned count = std::thread::hardware_concurrency();
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
    const int allowed = CPU_COUNT(&mask);
    // A count of 0 means unknown, so the mask then decides alone; 8 reported and 2 allowed give 2.
    if (allowed > 0 && (count == 0 || static_cast<unsigned>(allowed) < count)) {
      count = static_cast<unsigned>(allowed);
    }
  }
  return count == 0 ? 1 : count;
}

}  // namespace page_text

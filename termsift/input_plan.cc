#include "input_plan.h"

#include <fcntl.h>
#include <unistd.h>

namespace termsift {

int open_input(const std::string& name) {
  if (name == "-") return ::fcntl(STDIN_FILENO, F_GETFD) < 0 ? -1 : STDIN_FILENO;
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

bool plan_input(int fd, report_style style, input_plan& plan) {
  // Standard input may stand at some offset into a file (a caller read part
  // of it first): the second reading starts there too, so that it reads
  // what was counted.
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  plan.reread_fd = fd;
  plan.reread_offset = start < 0 ? 0 : start;
  if (start >= 0 || !rereads_input(style)) return true;
  plan.copy.reset(page_text::make_temporary_file());
  plan.reread_fd = plan.copy.get();
  return plan.copy.get() >= 0;
}

}  // namespace termsift

// Opening the page text and planning what is read when.
//
// The counting reads the input once, from where it stands when the program
// starts. The reading_order report comes from the counts, which cover
// exactly what a second reading would read. The reading_order_repeat report
// reads the input again, from the offset at which the counting began: a
// file, or standard input redirected from one, is read again in place;
// standard input that cannot be repositioned (a pipe) is copied aside while
// it is counted, and the copy is read instead.
#ifndef TERMSIFT_INPUT_PLAN_H_
#define TERMSIFT_INPUT_PLAN_H_

#include <sys/types.h>

#include <string>

#include "command_line.h"
#include "fd_io.h"

namespace termsift {

// The page text named by the file argument: standard input for "-", else
// the file opened for reading. -1 when it cannot be opened, or when
// standard input is closed.
int open_input(const std::string& name);

// What is read when, for one run.
struct input_plan {
  // Where the reading_order_repeat report reads the input again: the input
  // itself or its copy, from this offset.
  int reread_fd = -1;
  off_t reread_offset = 0;
  // The copy, when one is kept: the counting writes every block it reads
  // to it. -1 when none is kept.
  page_text::unique_fd copy;
};

// Plans the reads of input `fd` for the reports of `style` into `plan`.
// False when a copy is needed and no temporary file can be made for it.
bool plan_input(int fd, report_style style, input_plan& plan);

}  // namespace termsift

#endif  // TERMSIFT_INPUT_PLAN_H_

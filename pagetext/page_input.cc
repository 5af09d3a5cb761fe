/*
 * Sorts an input by its first bytes and returns at the first outcome that settles it, so fields
 * not yet set keep their defaults, such as fd -1 where PDFs are unsupported.
 */
#include "page_input.h"

#include <sys/stat.h>

#include <utility>

#include "input_start.h"

namespace page_text {

page_input open_page_input(int fd, const std::string& path, const pdf_request& request) {
  page_input input;
  input_start start = look_at_start(fd);
  if (!start.is_pdf) {
    // Not put in text_file: the descriptor stays the caller's to close.
    input.fd = fd;
    input.lead = std::move(start.lead);
    return input;
  }
  input.is_pdf = true;
  if (!pdf_supported()) {
    input.pdf = pdf_status::unsupported;
    return input;
  }
  struct stat status {};
  // A path alone is not enough: a named pipe has one too, but opening it again would not bring
  // back bytes already taken.
  const bool by_name = !path.empty() && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  std::string bytes;
  if (!by_name) {
    bytes = std::move(start.lead);
    if (!read_to_end(fd, bytes)) {
      input.pdf = pdf_status::io_error;
      return input;
    }
  }
  pdf_reading reading = read_pdf({by_name ? path : std::string(), bytes}, request);
  input.pdf = reading.status;
  input.fd = reading.text_fd;
  // The same descriptor as fd, which only borrows it and must not be used once text_file is gone.
  input.text_file.reset(reading.text_fd);
  input.labels = std::move(reading.labels);
  input.typography = std::move(reading.typography);
  return input;
}

}  // namespace page_text

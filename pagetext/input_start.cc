#include "input_start.h"

#include <unistd.h>

#include "fd_io.h"

namespace page_text {

input_start look_at_start(int fd) {
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  std::string head;
  char byte_block[8];
  while (head.size() < kPdfSignature.size() && kPdfSignature.starts_with(head)) {
    const ssize_t got = read_block(fd, byte_block, kPdfSignature.size() - head.size());
    if (got <= 0) break;
    head.append(byte_block, static_cast<std::size_t>(got));
  }
  input_start start;
  start.is_pdf = head == kPdfSignature;
  if (position >= 0 && ::lseek(fd, position, SEEK_SET) == position) return start;
  start.lead = std::move(head);
  return start;
}

bool read_to_end(int fd, std::string& bytes) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  for (;;) {
    const std::size_t size = bytes.size();
    bytes.resize(size + kChunk);
    const ssize_t got = read_block(fd, bytes.data() + size, kChunk);
    bytes.resize(size + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got <= 0) return got == 0;
  }
}

}  // namespace page_text

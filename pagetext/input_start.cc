#include "input_start.h"

#include <unistd.h>

#include <memory>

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
  // Through a block of its own, appended as it comes: growing the string by
  // a large zero-filled chunk for every read would clear far more memory
  // than a small input holds.
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  const std::unique_ptr<char[]> block(new char[kChunk]);
  for (;;) {
    const ssize_t got = read_block(fd, block.get(), kChunk);
    if (got <= 0) return got == 0;
    bytes.append(block.get(), static_cast<std::size_t>(got));
  }
}

}  // namespace page_text

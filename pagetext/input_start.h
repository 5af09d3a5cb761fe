// Telling a PDF from page text by the first bytes of an input, and reading
// the rest of an input that has to be held whole.
#ifndef PAGETEXT_INPUT_START_H_
#define PAGETEXT_INPUT_START_H_

#include <string>
#include <string_view>

namespace page_text {

// Every PDF file begins with these bytes; page text practically never does.
inline constexpr std::string_view kPdfSignature = "%PDF-";

// What the first bytes of an input showed.
struct input_start {
  bool is_pdf = false;  // they are kPdfSignature
  // The bytes that were read to look, when the input cannot be repositioned
  // (a pipe, a terminal): whoever reads the input must take them first.
  // Empty for an input that can be repositioned: it is put back where it
  // was.
  std::string lead;
};

// Reads the first bytes of `fd`, from where it stands, up to the length of
// kPdfSignature or the first byte that differs from it. A read that fails
// or the end of input ends the look: what was read is the answer, and the
// failure is left for the real reading to meet.
input_start look_at_start(int fd);

// Appends the rest of `fd`, from where it stands to its end, to `bytes`;
// false when a read fails.
bool read_to_end(int fd, std::string& bytes);

}  // namespace page_text

#endif  // PAGETEXT_INPUT_START_H_

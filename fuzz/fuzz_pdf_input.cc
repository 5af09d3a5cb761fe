// The PDF edge of the input: telling a PDF from page text by its first
// bytes, and the PDF page source on documents that begin with "%PDF-" but
// may be anything after that.
//
// Input: a flag byte, then the document. Flag bit 0x01 puts "%PDF-" in
// front of the document, so that most inputs reach poppler; bit 0x02 reads
// the document through a pipe rather than a file, so that the bytes looked
// at are read already; bit 0x04 asks for the labels too. A sixteenth of the
// inputs, those whose hash (flag byte included) `threaded_input` picks,
// extract the text on two threads, on three with bit 0x20. Each of them is
// read again on one thread, and every thread loads the document for
// itself, so that such an input costs three to five of the others under the
// sanitizers. A choice by flag bits alone is inherited: the mutants of an
// input keep its flag byte nearly always, and inputs on threads, which
// reach more code, filled the corpus until they were most of the inputs
// and nearly all the time. A hash of the whole input is drawn again for
// every mutant, so that it stays a sixteenth, and a reproducer repeats it.
// Checked for every input:
//   - the input is a PDF exactly when it begins with "%PDF-";
//   - page text is left to be read whole: from the file at its start, or
//     from the pipe after the bytes looked at, which are the input's first;
//   - a PDF that is read gives page text ending in a formfeed for every
//     page (as many as the labels, when asked for), "no text" exactly when
//     every byte is white space; one that is not read gives nothing;
//   - on several threads, the same outcome, text and labels as on one.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "fd_io.h"
#include "fuzz_support.h"
#include "input_start.h"
#include "page_input.h"
#include "page_text.h"
#include "pdf_source.h"

namespace {

// The whole rest of `fd`.
std::string rest_of(int fd) {
  std::string bytes;
  FUZZ_CHECK(page_text::read_to_end(fd, bytes));
  return bytes;
}

// Checks a PDF's reading and returns its page text.
std::string check_pdf(const page_text::page_input& input, bool labels) {
  using page_text::pdf_status;
  if (input.pdf != pdf_status::ok && input.pdf != pdf_status::no_text) {
    FUZZ_CHECK(input.pdf == pdf_status::unreadable);
    FUZZ_CHECK(input.fd == -1);
    FUZZ_CHECK(input.labels.empty());
    return {};
  }
  FUZZ_CHECK(::lseek(input.fd, 0, SEEK_CUR) == 0);
  std::string text = rest_of(input.fd);
  FUZZ_CHECK(text.empty() || text.back() == page_text::kFormfeed);
  std::uint64_t pages = 0;
  bool any_text = false;
  for (const char c : text) {
    pages += c == page_text::kFormfeed ? 1 : 0;
    any_text = any_text || !page_text::is_white_space(static_cast<unsigned char>(c));
  }
  FUZZ_CHECK(any_text == (input.pdf == pdf_status::ok));
  if (labels) FUZZ_CHECK(input.labels.size() == pages);
  return text;
}

// True for a sixteenth of the inputs, drawn by their bytes: FNV-1a of the
// whole input, its top bits (the best mixed).
bool threaded_input(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash >> 28 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((flags & 0x01) != 0) input.insert(0, page_text::kPdfSignature);
  const bool through_pipe = (flags & 0x02) != 0;
  const bool labels = (flags & 0x04) != 0;
  const unsigned jobs = !threaded_input(data, size) ? 1 : (flags & 0x20) != 0 ? 3 : 2;
  const bool is_pdf = std::string_view(input).starts_with(page_text::kPdfSignature);

  static fuzz::memory_file file("pdf input");
  int fd = -1;
  int pipe_ends[2] = {-1, -1};
  std::thread writer;
  if (through_pipe) {
    FUZZ_CHECK(::pipe2(pipe_ends, O_CLOEXEC) == 0);
    auto write_input = [&input, out = pipe_ends[1]] {
      page_text::write_all(out, input.data(), input.size());
      ::close(out);
    };
    // A pipe that holds the whole input is filled before it is read; only
    // a larger input needs a thread that writes as the reading takes it
    // (a thread costs more under the sanitizers than most inputs' reading).
    if (::fcntl(pipe_ends[1], F_SETPIPE_SZ, static_cast<int>(input.size() + 4096)) >= 0) {
      write_input();
    } else {
      writer = std::thread(write_input);
    }
    fd = pipe_ends[0];
  } else {
    fd = file.fill(input);
  }
  // Standard input's way: no file name, so a PDF is read into memory.
  const page_text::page_input read =
      page_text::open_page_input(fd, "", {.text = true, .labels = labels, .jobs = jobs});
  FUZZ_CHECK(read.is_pdf == is_pdf);
  if (is_pdf) {
    const std::string text = check_pdf(read, labels);
    if (jobs > 1) {
      static fuzz::memory_file again("pdf input, one thread");
      const page_text::page_input one = page_text::open_page_input(
          again.fill(input), "", {.text = true, .labels = labels, .jobs = 1});
      FUZZ_CHECK(one.pdf == read.pdf);
      FUZZ_CHECK(check_pdf(one, labels) == text);
      FUZZ_CHECK(one.labels == read.labels);
    }
  } else {
    FUZZ_CHECK(read.fd == fd);
    FUZZ_CHECK(read.lead + rest_of(fd) == input);
    FUZZ_CHECK(through_pipe || read.lead.empty());
  }
  if (through_pipe) {
    // A PDF reads the pipe to its end; page text has been read here.
    if (writer.joinable()) writer.join();
    ::close(pipe_ends[0]);
  }
  return 0;
}

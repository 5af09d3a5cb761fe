// termsift's usage text and message lines on standard error.
#ifndef TERMSIFT_MESSAGES_H_
#define TERMSIFT_MESSAGES_H_

#include <string_view>

#include "pdf_source.h"

namespace termsift {

// The usage text, as written to standard error on wrong use of the command
// line (and on standard output, before the options, by --help).
extern const std::string_view kUsage;

// The version line of --version.
extern const std::string_view kVersionLine;

// Writes one message line to standard error, after whatever standard output
// holds, so that the two streams interleave as if both were line-buffered.
void write_message(std::string_view line);

// Writes the usage text to standard error; returns the exit status 1.
int write_usage();

// Writes the message for a PDF input `name` that was read with `status`,
// if it has one; false when the run ends there, with exit status 1.
bool report_pdf_status(page_text::pdf_status status, std::string_view name);

}  // namespace termsift

#endif  // TERMSIFT_MESSAGES_H_

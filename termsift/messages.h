// termsift's usage text and message lines on standard error.
#ifndef TERMSIFT_MESSAGES_H_
#define TERMSIFT_MESSAGES_H_

#include <string_view>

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

}  // namespace termsift

#endif  // TERMSIFT_MESSAGES_H_

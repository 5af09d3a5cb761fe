// Runs a built program as a child process and captures what it writes.
//
// Command-line tests compare every byte of standard output and standard
// error and the exit status, so the child gets its own pipes, both drained
// together (poll) so that neither can block the other.
#ifndef TESTS_RUN_PROGRAM_H_
#define TESTS_RUN_PROGRAM_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {

// Where the child's standard input comes from.
struct stdin_source {
  enum kind_t { null_device, text_pipe, file, closed, cut_off } kind = null_device;
  std::string data;  // the bytes sent through a pipe or a socket, or the file name

  static stdin_source pipe(std::string text) { return {text_pipe, std::move(text)}; }
  static stdin_source from_file(std::string path) { return {file, std::move(path)}; }
  static stdin_source none() { return {closed, {}}; }
  // A socket that gives `text` (a few kilobytes at most) and then fails
  // with a read error (ECONNRESET), as input cut off part-way does.
  static stdin_source read_error_after(std::string text) { return {cut_off, std::move(text)}; }
};

struct run_result {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

// Runs `program` with `args` (not including the program name). When
// `stdout_path` is not empty, standard output goes to that file instead of
// being captured (e.g. "/dev/full").
run_result run(const std::string& program, const std::vector<std::string>& args,
               const stdin_source& in = {}, const std::string& stdout_path = {});

// A fresh empty directory for the files of one test, removed at exit.
std::string scratch_dir();

// Writes `text` to the file `dir`/`name` and returns its path.
std::string write_file(const std::string& dir, const std::string& name, const std::string& text);

std::string read_file(const std::string& path);

// Expects the run to have written exactly `out` and `err` and to have ended
// with `status`.
// The arguments as one line, each in brackets, for failure messages.
inline std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text.append("[").append(arg).append("]");
  return text;
}

// Expects the run to have written exactly `out` and `err` and ended with
// `status`; `what` names the case in a failure message.
inline void expect_run(const run_result& result, const std::string& out, const std::string& err,
                       int status, const std::string& what = {}) {
  EXPECT_EQ(result.out, out) << what;
  EXPECT_EQ(result.err, err) << what;
  EXPECT_EQ(result.status, status) << what;
}

// One run of a table: the arguments and what the run must write.
struct run_case {
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

// Runs `program` once for every case, standard input empty.
inline void expect_cases(const std::string& program, const std::vector<run_case>& cases) {
  for (const run_case& c : cases)
    expect_run(run(program, c.args), c.out, c.err, c.status, joined(c.args));
}

}  // namespace cli

#endif  // TESTS_RUN_PROGRAM_H_

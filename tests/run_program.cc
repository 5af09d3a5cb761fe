/*
 * Spawns a child with its standard descriptors redirected, then moves bytes both ways until the
 * streams end, and hands out scratch files for such runs. run first lists the redirections as
 * spawn file actions, then starts the child, drops the parent's copies of the child's ends, and
 * feeds and drains in one poll loop before it reaps the child. A failed system call during setup
 * or polling throws, while a failing child shows only in the returned status.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace cli {

namespace {

void fail(const char* what) { throw std::runtime_error(what); }

}  // namespace

run_result run(const std::string& program, const std::vector<std::string>& args,
               const stdin_source& in, const std::string& stdout_path) {
  // The -1 marks an input end that is not in use; the steps after the spawn and the poll loop test
  // for it.
  int out_pipe[2], err_pipe[2], in_pipe[2] = {-1, -1};
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (in.kind) {
    case stdin_source::null_device:
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      break;
    // The child must close its copy of the write end, or it would hold its own input open and
    // never see end of file.
    case stdin_source::text_pipe:
      if (::pipe(in_pipe) != 0) fail("pipe");
      posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
      posix_spawn_file_actions_addclose(&actions, in_pipe[0]);
      posix_spawn_file_actions_addclose(&actions, in_pipe[1]);
      break;
    case stdin_source::file:
      posix_spawn_file_actions_addopen(&actions, 0, in.data.c_str(), O_RDONLY, 0);
      break;
    case stdin_source::closed:
      posix_spawn_file_actions_addclose(&actions, 0);
      break;
    case stdin_source::cut_off:
      // The child reads the data queued at its end of the socket. Our end
      // is closed with a byte in it unread, which makes the child's next
      // read after the data fail with ECONNRESET.
      if (::socketpair(AF_UNIX, SOCK_STREAM, 0, in_pipe) != 0) fail("socketpair");
      // Both writes come before the child exists, so nobody drains the socket yet and the data has
      // to fit in its buffer.
      if (::write(in_pipe[0], in.data.data(), in.data.size()) !=
              static_cast<ssize_t>(in.data.size()) ||
          ::write(in_pipe[1], "x", 1) != 1) {
        fail("socket write");
      }
      ::close(in_pipe[0]);
      // The child's end moves to slot 0 and slot 1 becomes -1, so the code below closes the
      // parent's copy and feeds nothing.
      in_pipe[0] = in_pipe[1];
      in_pipe[1] = -1;
      posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
      posix_spawn_file_actions_addclose(&actions, in_pipe[0]);
      break;
  }
  if (stdout_path.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_TRUNC | O_CREAT,
                                     0644);
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  // With a stdout_path the child keeps no write end of out_pipe, so the parent reads end of file
  // there and result.out stays empty.
  for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }

  std::vector<std::string> argv_strings;
  argv_strings.push_back(program);
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_strings, which must not change until the spawn is done.
  for (std::string& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    fail("posix_spawn");
  }
  // The parent's write ends close as well: while one stayed open, read would never return 0 and
  // the loop below would not end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  // Feed the pipe while draining both outputs; SIGPIPE would end the test
  // when the child stops reading early, so it is ignored here.
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t in_sent = 0;
  if (in_pipe[0] >= 0) ::close(in_pipe[0]);
  // Empty data means an immediate end of file for the child. Otherwise writes must not block,
  // since the child may itself be waiting for its output to be drained.
  if (in_pipe[1] >= 0) {
    if (in.data.empty()) {
      ::close(in_pipe[1]);
      in_pipe[1] = -1;
    } else {
      ::fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
    }
  }
  run_result result;
  int open_outputs = 2;
  char buffer[65536];
  while (open_outputs > 0 || in_pipe[1] >= 0) {
    // poll skips negative descriptors and sets their revents to 0, so finished streams can stay in
    // the array.
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
    if (::poll(fds, 3, -1) < 0) fail("poll");
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data also counts as an event; the read then returns 0 and the stream is
      // closed.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        (i == 0 ? out_pipe[0] : err_pipe[0]) = -1;
        --open_outputs;
      }
    }
    if (in_pipe[1] >= 0 && fds[2].revents != 0) {
      ssize_t n = ::write(in_pipe[1], in.data.data() + in_sent, in.data.size() - in_sent);
      if (n > 0) in_sent += static_cast<std::size_t>(n);
      // A failed write, such as EPIPE once the child has closed its input, drops the rest of the
      // data without failing the run.
      if (n < 0 || in_sent == in.data.size()) {
        ::close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // For example, a child killed by SIGABRT (6) gives 134.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string scratch_dir() {
  static const std::filesystem::path root = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "cli-test-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) fail("mkdtemp");
    std::filesystem::path path = templ;
    // Constructed before root is complete, this object is destroyed after it at exit, hence its
    // own copy of the path. The error_code overload keeps a failed removal from throwing in the
    // destructor.
    static const struct remover {
      std::filesystem::path p;
      ~remover() {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
      }
    } cleanup{path};
    return path;
  }();
  // Calls give root/0, root/1 and so on, so tests in one process never share a directory.
  static int counter = 0;
  std::filesystem::path dir = root / std::to_string(counter++);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string write_file(const std::string& dir, const std::string& name, const std::string& text) {
  std::string path = dir + "/" + name;
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before its path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  s << in.rdbuf();
  return s.str();
}

}  // namespace cli

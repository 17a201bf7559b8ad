// A named pipe in place of a data file, for tests that the program refuses it
// rather than waits on it: a watchdog gives the step under test a time
// limit, so that an open that waits fails the test instead of hanging it.
// The step runs on the calling thread (windows stay on their own thread).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a pipe of that name (an existing file of the name is removed first).
inline bool MakePipe(const std::string& path) {
  ::unlink(path.c_str());
  return ::mkfifo(path.c_str(), 0644) == 0;
}

// Runs step and returns true when it ended within the limit. When it has not
// ended by then, the watchdog opens the pipe from both ends until it has,
// which sets a waiting open free, and false is returned.
inline bool EndsWithoutWaitingOn(const std::string& pipe, const std::function<void()>& step,
                                 std::chrono::seconds limit = std::chrono::seconds(5)) {
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  std::atomic<bool> late{false};
  std::thread watchdog([&] {
    if (done.wait_for(limit) == std::future_status::ready) return;
    late = true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      for (int mode : {O_RDONLY, O_WRONLY}) {
        const int fd = ::open(pipe.c_str(), mode | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    }
  });
  step();
  ended.set_value();
  watchdog.join();
  return !late;
}

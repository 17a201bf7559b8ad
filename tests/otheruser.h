// Another user on this machine, for the tests of what a classmate may do:
// root runs a part of a test as them in a child process of its own.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

// Runs what as user, in group (root stays root), in a child process, and
// gives what it returned (an int from 0 to 254; a bool as 1 or 0); -1 when
// the child could not be made or become the user.
template <class What>
int RunAs(uid_t user, gid_t group, What what) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (user != 0 && (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
      ::_exit(255);
    ::_exit(static_cast<int>(what()));
  }
  int result = 0;
  const bool ended = ::waitpid(child, &result, 0) == child && WIFEXITED(result) && WEXITSTATUS(result) != 255;
  return ended ? WEXITSTATUS(result) : -1;
}

// Runs what as the other user in a child process; true when it returned true.
template <class What>
bool AsOtherUser(What what) {
  return RunAs(kOtherUser, kOtherGroup, what) == 1;
}

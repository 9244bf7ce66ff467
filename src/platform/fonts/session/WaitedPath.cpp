#include "platform/fonts/session/WaitedPath.h"

#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fonts {
namespace {

// Where a call names its file: the argument that holds a path, or one that holds a
// descriptor. Calls of other numbers are not named (a wait on a futex names nothing).
struct Argument {
  long call;
  int index;
  enum Kind { Path, Descriptor } kind;
};

constexpr Argument kArguments[] = {
#ifdef SYS_open
    {SYS_open, 0, Argument::Path},
#endif
#ifdef SYS_stat
    {SYS_stat, 0, Argument::Path},
#endif
#ifdef SYS_lstat
    {SYS_lstat, 0, Argument::Path},
#endif
#ifdef SYS_access
    {SYS_access, 0, Argument::Path},
#endif
#ifdef SYS_readlink
    {SYS_readlink, 0, Argument::Path},
#endif
    {SYS_openat, 1, Argument::Path},
    {SYS_newfstatat, 1, Argument::Path},
    {SYS_faccessat, 1, Argument::Path},
    {SYS_readlinkat, 1, Argument::Path},
    {SYS_statx, 1, Argument::Path},
    {SYS_read, 0, Argument::Descriptor},
    {SYS_pread64, 0, Argument::Descriptor},
    {SYS_fstat, 0, Argument::Descriptor},
    {SYS_getdents64, 0, Argument::Descriptor},
    {SYS_mmap, 4, Argument::Descriptor},
    {SYS_fcntl, 0, Argument::Descriptor},  // a lock another process holds (fc-cache's on a cache file)
    {SYS_flock, 0, Argument::Descriptor},
};

// A NUL-ended text at `address` in this process, read through the kernel so that an
// address the call no longer holds gives nothing rather than a fault.
String textAt(unsigned long address) {
  std::array<char, PATH_MAX> buffer{};
  const iovec local{buffer.data(), buffer.size() - 1};
  const iovec remote{reinterpret_cast<void*>(address), buffer.size() - 1};
  // A path may end short of a page that is not mapped: read up to the page's end first.
  const unsigned long page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
  iovec first = remote;
  first.iov_len = std::min<std::size_t>(remote.iov_len, page - address % page);
  iovec into = local;
  into.iov_len = first.iov_len;
  ssize_t got = process_vm_readv(getpid(), &into, 1, &first, 1, 0);
  if (got <= 0) return {};
  const String start(buffer.data(), static_cast<std::size_t>(got));
  if (start.find('\0') != String::npos || static_cast<std::size_t>(got) == remote.iov_len)
    return start.substr(0, start.find('\0'));
  iovec rest{reinterpret_cast<void*>(address + static_cast<unsigned long>(got)), remote.iov_len - first.iov_len};
  iovec restInto{buffer.data() + got, rest.iov_len};
  if (process_vm_readv(getpid(), &restInto, 1, &rest, 1, 0) > 0) return String(buffer.data());
  return start;
}

String descriptorPath(unsigned long fd) {
  std::array<char, PATH_MAX> buffer{};
  const String link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size() - 1);
  return length > 0 ? String(buffer.data(), static_cast<std::size_t>(length)) : String();
}

}  // namespace

String PathWaitedOn(pid_t tid) {
  // "<call> <arguments...> <stack> <pc>" in hexadecimal, or "running", or "-1 ..." outside a call.
  std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
  String line;
  if (!file || !std::getline(file, line)) return {};
  std::istringstream words(line);
  long call = -1;
  if (!(words >> call) || call < 0) return {};
  std::array<unsigned long, 6> arguments{};
  for (unsigned long& argument : arguments)
    if (!(words >> std::hex >> argument)) return {};
  for (const Argument& a : kArguments) {
    if (a.call != call) continue;
    const unsigned long value = arguments[static_cast<std::size_t>(a.index)];
    return a.kind == Argument::Path ? textAt(value) : descriptorPath(value);
  }
  return {};
}

}  // namespace fonts

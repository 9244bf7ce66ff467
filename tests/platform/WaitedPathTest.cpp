// Where a thread waits, as the note over a list still being read names it: a thread
// held in open() on a FIFO, and one that runs outside any system call.

#include "platform/fonts/session/WaitedPath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(WaitedPath, NamesTheFifoAThreadWaitsToOpen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string fifo = dir.filePath(QStringLiteral("waits on me.ttf")).toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<pid_t> tid{0};
  std::thread reader([&] {
    tid = gettid();
    const int fd = open(fifo.c_str(), O_RDONLY);  // waits for a writer, as FreeType's does
    if (fd >= 0) close(fd);
  });
  // Until the kernel reports the thread inside the call; the deadline only ends a broken run.
  std::string named;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (named.empty() && std::chrono::steady_clock::now() < deadline) {
    if (tid != 0) named = fonts::PathWaitedOn(tid);
    std::this_thread::yield();
  }
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets the reader go
  reader.join();
  if (writer >= 0) close(writer);
  EXPECT_EQ(named, fifo);
}

TEST(WaitedPath, NamesNothingForAThreadOutsideAnyCall) {
  std::atomic<pid_t> tid{0};
  std::atomic<bool> stop{false};
  std::thread spinner([&] {
    tid = gettid();
    while (!stop) {
    }
  });
  while (tid == 0) std::this_thread::yield();
  EXPECT_EQ(fonts::PathWaitedOn(tid), "");
  stop = true;
  spinner.join();
}

}  // namespace

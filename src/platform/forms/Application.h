#pragma once
// Starts the forms run time: fonts, display and event loop.

#include <memory>

namespace forms {

class Application {
 public:
  // Prints one clear line and exits with status 2 when no display can be opened or the
  // platform plugin is missing or broken. Made after the font session, which reads the
  // fonts while Qt starts.
  Application(int& argc, char** argv);
  ~Application();
  int Exec();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms

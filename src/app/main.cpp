// Quillory: a font viewer. Starts the forms run time with the main window.

#include <cstdio>

#include "app/CommandLine.h"
#include "frame/MyBorder.h"
#include "main_window/Form1.h"
#include "platform/fontlist/InstalledFonts.h"
#include "platform/fontlist/OpenedFonts.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/App.h"
#include "platform/forms/Application.h"

int main(int argc, char** argv) {
  // Answered before any display is opened, so that they work where there is none.
  const CommandLineAnswer answer = AnswerCommandLine({argv + 1, argv + argc});
  if (answer.next == AfterCommandLine::Exit) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
  }
  // Before Qt starts, so that the fonts are read while it does; ends after it, as Qt may
  // draw until then.
  fonts::FontSession fontSession(fonts::KeptStartUse::Use);
  // Qt reads its options (-platform, -display) wherever they stand as it is made: it is
  // given only the arguments before "--". It keeps the count for the whole run.
  int toolkitArgc = 1 + static_cast<int>(answer.forToolkit);
  forms::Application app(toolkitArgc, argv);
  forms::App::SetHelp(HelpTexts());
  fontlist::FollowInstalledFonts();
  MyBorder::RegisterType();
  Form1 window;
  window.form.Show();
  fontlist::OpenFontFiles(window.form, answer.files);
  return app.Exec();
}

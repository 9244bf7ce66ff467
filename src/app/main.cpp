// Quillory: a font viewer. Starts the forms run time with the main window.

#include "frame/MyBorder.h"
#include "main_window/Form1.h"
#include "platform/forms/Application.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  MyBorder::RegisterType();
  Form1 window;
  window.form.Show();
  return app.Exec();
}

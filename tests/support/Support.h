#pragma once
// What the tests share: a known font list and a main window loaded from it.

#include <QFont>
#include <QPalette>
#include <QLocale>
#include <memory>
#include <string>
#include <vector>

#include "main_window/Form1.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/Screen.h"

class QListView;
class QWidget;


// Puts a known list in place of the installed fonts for as long as it lives.
class FakeFonts {
 public:
  explicit FakeFonts(std::vector<std::string> families);
  ~FakeFonts();
};

// Puts a catalog of the test's own in place of the installed fonts for the list, the
// picks and the cover for as long as it lives, however the test ends.
using UsingCatalog = fonts::FontSession;

// The form's top-level widget, and the widget that stands for a control.
QWidget* WindowOf(forms::Form& form);
const QWidget* WindowOf(const forms::Form& form);
QWidget* WidgetOf(const forms::Control& control);

// Clicks a list's row as a user does: scrolled into view, then the left button on its middle.
void ClickRow(QListView& list, int row);

// What the main window's caption says before the picked family's name: the version
// comes from the build.
std::string CaptionPrefix();

// A main window built and shown, with the font list in place while it loads.
std::unique_ptr<Form1> ShowMainWindow(std::vector<std::string> families);

// Adwaita's dark colours, as Qt takes them from GTK.
QPalette DarkPalette();

// Puts a palette on the whole application for as long as it lives.
class AppPalette {
 public:
  explicit AppPalette(const QPalette& p);
  ~AppPalette();

 private:
  QPalette saved_;
};

// The interface speaks `locale`'s language (Qt's own texts included) for as long as it
// lives; then the design's again, which every other test expects.
class InterfaceLanguage {
 public:
  explicit InterfaceLanguage(const QLocale& locale);
  ~InterfaceLanguage();
};

// The interface's font for a session in `locale`'s language: the face fontconfig gives
// Qt's theme font ("Sans Serif") for that language, at the theme's size, as Qt takes it
// under that locale (a CJK face with a tall ascent under zh_CN). The application's font
// for as long as it lives.
class InterfaceFont {
 public:
  explicit InterfaceFont(const QLocale& locale);
  ~InterfaceFont();
  InterfaceFont(const InterfaceFont&) = delete;
  InterfaceFont& operator=(const InterfaceFont&) = delete;
  QString family() const { return family_; }

 private:
  QFont saved_;
  QString family_;
};

// Counts the characters one-line entries shape while it lives, from what they log under
// quillory.widgets.entry: a paint should shape a window of the text, never all of it.
class EntryShaping {
 public:
  EntryShaping();
  ~EntryShaping();
  EntryShaping(const EntryShaping&) = delete;
  EntryShaping& operator=(const EntryShaping&) = delete;
  // Characters shaped since it was made.
  long long characters() const;
};

// The paragraphs the preview lays out while it lives, from what it logs under
// quillory.widgets.preview at each paint.
class PreviewLayouts {
 public:
  struct Paint {
    long long characters;  // of the paragraphs laid out anew
    std::string family;
    double points;
  };
  PreviewLayouts();
  ~PreviewLayouts();
  PreviewLayouts(const PreviewLayouts&) = delete;
  PreviewLayouts& operator=(const PreviewLayouts&) = delete;
  // Each paint that laid something out since it was made, in order.
  std::vector<Paint> paints() const;
};

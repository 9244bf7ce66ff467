#include "main_window/Form1.h"

#include "main_window/ControlLayout.h"
#include "main_window/Form1Design.h"
#include "platform/fontlist/FontList.h"
#include "platform/fontlist/OpenedFonts.h"
#include "platform/forms/App.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Text.h"
#include "platform/forms/TextSizes.h"
#include "platform/forms/Translate.h"

using forms::App;
using forms::Screen;
using forms::Str;

const char* const kSampleText =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-=-[]{};':<>.~!*&%^$#@"
    "白日依山尽黄河入海流欲穷千里目更上一层楼";

Form1::Form1()
    : form(Form1Design()),
      Text1(form.Controls<forms::TextBox>("Text1")),
      Text2(form.Controls<forms::TextBox>("Text2")),
      List1(form.Controls<forms::ListBox>("List1")),
      Label2(form.Controls<forms::Label>("Label2")),
      Label3(form.Controls<forms::Label>("Label3")),
      MyBorder1(form.Controls<forms::UserControl>("MyBorder1")) {
  form.Load = [this] { Form_Load(); };
  form.Resize = [this] { Form_Resize(); };
  List1.Click = [this] { List1_Click(); };
  Text1.GotFocus = [this] { Text1_GotFocus(); };
  Text1.KeyPress = [this](forms::Integer& KeyAscii) { Text1_KeyPress(KeyAscii); };
  form.FontsChange = [this] { Form_FontsChange(); };
  form.FontOpened = [this](const forms::String& family) { Form_FontOpened(family); };
  form.FilesDropped = [this](const std::vector<forms::String>& paths) { Form_FilesDropped(paths); };
  List1.ShownChange = [this] { List1_ShownChange(); };
  fontlist::DescribeFonts(List1, Text1, &Text2);
  // The preview's size at the user's keys, wheel and window menu; a pick keeps it.
  forms::OfferTextSizes(form, Text2);
  // The design's least size holds while the border is dragged too, not only once the
  // drag ends and Form_Resize raises what reached it.
  form.SetMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
}

void Form1::RefreshCaption() {
  form.SetCaption("Quillory V" + Str(App::Major()) + "." + Str(App::Minor()) + "----->" + Text2.FontName());
}

void Form1::Form_Load() {
  RefreshCaption();
  Text1.SetText("");
  Text2.SetText(kSampleText);
  const forms::Long last = Screen::FontCount() - 1;
  for (fontIndex = 0; fontIndex <= last; ++fontIndex) List1.AddItem(Screen::Fonts(fontIndex));
  Label3.SetCaption(Quillory::Count("字体列表（共有%n种字体）", fontIndex));
  forms::CallByName(MyBorder1, "Make");
}

void Form1::Form_Resize() {
  // A minimised window keeps no layout worth computing, and resizing it would restore
  // it behind the user's back; the pass that restoring raises lays it out.
  if (form.WindowState() == forms::WindowState::Minimized) return;
  // Each input is read when its step needs it: the run time may adjust a value as it is
  // set, and the later steps start from what it reports.
  List1.SetHeight(ListHeightFor(form.Height()));
  List1.SetLeft(ListLeftFor(form.Width(), List1.Width()));
  Text2.SetWidth(PreviewWidthFor(form.Width(), List1.Width()));
  Text2.SetHeight(PreviewHeightFor(form.Height()));
  Text1.SetWidth(EntryWidthFor(Text2.Width(), Label2.Width()));
  Label3.SetLeft(List1.Left());
  if (form.Width() < kMinimumWindowWidth) form.SetWidth(kMinimumWindowWidth);
  if (form.Height() < kMinimumWindowHeight) form.SetHeight(kMinimumWindowHeight);
}

void Form1::List1_Click() {
  if (Text1.Text() != "") {
    Text2.SetText(Text1.Text());
  } else {
    Text2.SetText(kSampleText);
  }
  fontIndex = List1.ListIndex();
  Text2.Font().SetName(List1.List(fontIndex));
  RefreshCaption();
}

void Form1::Text1_GotFocus() {
  Text1.SetSelStart(0);
  Text1.SetSelLength(forms::Len(Text1.Text()));
}

void Form1::Text1_KeyPress(forms::Integer& KeyAscii) {
  if (KeyAscii == forms::KeyReturn && Text1.Text() != "") Text2.SetText(Text1.Text());
  RefreshCaption();
}

void Form1::Form_FontsChange() {
  // Filled as the load sequence fills it; the list keeps the picked family, and the
  // preview keeps what it shows, even when that family is gone.
  List1.Clear();
  const forms::Long last = Screen::FontCount() - 1;
  for (forms::Long i = 0; i <= last; ++i) List1.AddItem(Screen::Fonts(i));
  List1_ShownChange();
  if (List1.ListIndex() >= 0) fontIndex = List1.ListIndex();
}

void Form1::Form_FontOpened(const forms::String& family) {
  const forms::Long last = List1.ListCount() - 1;
  for (forms::Long i = 0; i <= last; ++i)
    if (List1.List(i) == family) return List1.SetListIndex(i);
}

void Form1::Form_FilesDropped(const std::vector<forms::String>& paths) { fontlist::OpenFontFiles(form, paths); }

void Form1::List1_ShownChange() {
  const forms::Long total = Screen::FontCount();
  if (List1.ListCount() == total)
    Label3.SetCaption(Quillory::Count("字体列表（共有%n种字体）", total));
  else
    // Short enough to stay whole in the label's room with 100 000 of 100 000 shown, in
    // either language.
    Label3.SetCaption(forms::Translate(Quillory::Text("显示%1种，共%2种"), {Str(List1.ListCount()), Str(total)}));
}

#include "platform/forms/TextSizes.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>

#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/desktop/WindowMenu.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/TextBox.h"
#include "platform/widgets/MultiLineEdit.h"

namespace forms {

namespace {

// Sizes closer than this are one size: a font keeps its point size in a double.
constexpr double kSame = 0.01;

// Holds the size a box's text returns to, and steps its font.
class TextSizes : public QObject {
 public:
  TextSizes(MultiLineEdit& box, WindowMenu& menu) : QObject(&box), box_(box), design_(box.font().pointSizeF()) {
    QWidget* window = box.window();
    struct Command {
      const char* text;
      const char* objectName;
      std::vector<QKeySequence> keys;  // the first is shown in the menu
      int steps;                       // 0: back to the design's size
    };
    // Ctrl+= is Ctrl+Plus without Shift on layouts (US) where Plus is Shift+=.
    const Command commands[] = {
        {Quillory::Text("放大预览(&I)"), "largerTextAction", {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, 1},
        {Quillory::Text("缩小预览(&O)"), "smallerTextAction", {Qt::CTRL | Qt::Key_Minus}, -1},
        {Quillory::Text("预览原始大小(&A)"), "designTextAction", {Qt::CTRL | Qt::Key_0}, 0},
    };
    for (const Command& c : commands) {
      const int steps = c.steps;
      auto run = [this, steps] { steps == 0 ? show(design_) : step(steps); };
      for (const QKeySequence& key : c.keys) connect(new QShortcut(key, window), &QShortcut::activated, this, run);
      menu.addCommand(Translated(c.text), c.objectName, c.keys.front(), run);
    }
    box.onSizeSteps = [this](int steps) { step(steps); };
  }

 private:
  void step(int steps) { show(SteppedSize(box_.font().pointSizeF(), steps)); }
  void show(double points) {
    QFont font = box_.font();
    font.setPointSizeF(points);
    box_.setFont(font);
  }

  MultiLineEdit& box_;
  const double design_;
};

}  // namespace

const std::vector<double>& TextSizeSteps() {
  static const std::vector<double> theSteps = {8, 10, 12, 14, 18, 24, 26.25, 36, 48, 72, 96, 144, 288};
  return theSteps;
}

double SteppedSize(double points, int steps) {
  const std::vector<double>& sizes = TextSizeSteps();
  for (; steps > 0; --steps) {
    auto next = std::find_if(sizes.begin(), sizes.end(), [points](double s) { return s > points + kSame; });
    points = next == sizes.end() ? sizes.back() : *next;
  }
  for (; steps < 0; ++steps) {
    auto next = std::find_if(sizes.rbegin(), sizes.rend(), [points](double s) { return s < points - kSame; });
    points = next == sizes.rend() ? sizes.front() : *next;
  }
  return points;
}

void OfferTextSizes(Form& form, TextBox& box) {
  auto* edit = dynamic_cast<MultiLineEdit*>(box.impl().widget.data());
  if (edit && form.impl().windowMenu()) new TextSizes(*edit, *form.impl().windowMenu());
}

}  // namespace forms

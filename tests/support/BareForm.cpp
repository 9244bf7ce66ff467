/*
 * Builds the bare form that platform and frame tests use. BareDesign gives the design alone, and
 * BareForm makes a form of it, sets its outer size from pixels and can show it. LayerOf reaches
 * the image the frame is drawn on.
 */
#include "support/BareForm.h"

#include <QApplication>
#include <QTest>

#include "platform/forms/FormImpl.h"
#include "platform/forms/Twips.h"
#include "support/Support.h"

forms::FormDesign BareDesign(forms::Integer borderStyle) {
  return forms::FormDesign{.name = "Bare",
                           .clientWidth = 1500,
                           .clientHeight = 750,
                           .backColor = static_cast<forms::Long>(kBareBackColour),
                           .foreColor = 0,
                           .borderStyle = borderStyle,
                           .controls = {}};
}

std::unique_ptr<forms::Form> BareForm(Showing showing, int width, int height, forms::Integer borderStyle) {
  auto form = std::make_unique<forms::Form>(BareDesign(borderStyle));
  // The pixel sizes given here replace the design's sizes, converted to twips.
  form->SetWidth(forms::ToTwips(width));
  form->SetHeight(forms::ToTwips(height));
  if (showing == Showing::Shown) {
    form->Show();
    (void)QTest::qWaitForWindowExposed(WindowOf(*form));
    // Posted events still pending after exposure are handled here, so the first show's paints and
    // resizes are done before the test looks.
    QApplication::processEvents();
  }
  return form;
}

QImage& LayerOf(forms::Form& form) { return form.impl().FrameLayer(); }

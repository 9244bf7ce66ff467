#pragma once
// Tells the style of the face the preview draws in its tooltip and accessible description,
// beside what its design says there.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace fontlist {

// The line that names the style `font` draws with ("当前样式：Bold"), in the interface's
// language; empty where Qt reports no style name.
QString StyleNote(const QFont& font);

class PreviewStyle : public QObject {
  Q_OBJECT
 public:
  // Lives as the preview's child and follows each change of its font.
  explicit PreviewStyle(QWidget& preview);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tell();

  QWidget& preview_;
  QString toolTip_;      // the design's
  QString description_;  // the design's
};

}  // namespace fontlist

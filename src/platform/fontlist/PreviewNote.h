#pragma once
// Tells the size and the style of what the preview draws in its tooltip and accessible
// description, beside what its design says there.

#include <QObject>
#include <QString>
#include <QWidget>

namespace fontlist {

// The line that names the preview's point size and the style `font` draws with
// ("26.25 磅，当前样式：Bold"), in the interface's language; the style is left out where
// Qt reports none.
QString PreviewNoteOf(const QFont& font);

class PreviewNote : public QObject {
  Q_OBJECT
 public:
  // Lives as the preview's child and follows each change of its font (a pick, a style,
  // a size).
  explicit PreviewNote(QWidget& preview);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tell();

  QWidget& preview_;
  QString toolTip_;      // the design's
  QString description_;  // the design's
};

}  // namespace fontlist

#pragma once
// A note over an empty font list while the installed fonts take long to read: that they
// are being read, and what the reading waits on where the system says.

#include <QLabel>
#include <QTimer>

namespace fontlist {

class ReadingNote : public QLabel {
 public:
  // Over `list`'s viewport while the session's reading takes long; gone once it is done.
  // Made only then (see ShowWhileReading).
  explicit ReadingNote(QWidget& viewport);

  // Puts a note over `viewport` where this start stopped waiting for the fonts.
  static void ShowWhileReading(QWidget& viewport);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  QTimer look_;
};

}  // namespace fontlist

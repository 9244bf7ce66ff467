#pragma once
// What the font list tells and offers about each of its families beyond the design: the
// files, styles, version, copyright and licence in a row's tooltip, and a context menu to
// copy the name, open the folder, install an opened file and show only the families that
// can show the entry's text.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <thread>
#include <vector>

namespace forms {
class ListWidget;
}

namespace fontlist {

class FontRows : public QObject {
  Q_OBJECT
 public:
  // `customText` gives the entry's text whenever the filter needs it; `entry` is the
  // widget it comes from, whose repaints say that it may have changed.
  // Lives as the list's child.
  FontRows(forms::ListWidget& list, QWidget& entry, std::function<QString()> customText);
  ~FontRows() override;

  // What the rows tell about `family` below the list's own tooltip, one line each.
  static QString NotesOf(const QString& family);

  bool filtering() const { return filtering_; }
  void setFiltering(bool on);
  // The filter's last run has reached the list (tests wait for it).
  bool settled() const { return !running_ && !pending_; }

 signals:
  // An opened family was copied into the user's font folder.
  void installed(const QString& family);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void menu(int row, QPoint at);
  void runFilter();
  void install(const QString& family);

  forms::ListWidget& list_;
  QPointer<QWidget> entry_;
  std::function<QString()> customText_;
  bool filtering_ = false;
  bool running_ = false;
  bool pending_ = false;
  QString filteredBy_;
  unsigned generation_ = 0;
  std::thread worker_;
};

}  // namespace fontlist

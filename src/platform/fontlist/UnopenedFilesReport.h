#pragma once
// The one window beside a form that lists the font files the user asked for that could
// not be opened, each with its reason; what a later batch could not open joins it.

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QTreeWidget;

namespace fontlist {

// A file that could not be opened, and why (as the terminal is told).
struct UnopenedFile {
  QString path;
  QString reason;
};

class UnopenedFilesReport : public QDialog {
  Q_OBJECT
 public:
  // Adds `files` to the report shown beside `window` (made when none is), and brings it
  // forward with the keyboard focus: Enter and Escape close it. A file already listed
  // keeps its place with its new reason.
  static UnopenedFilesReport* Add(QWidget& window, const std::vector<UnopenedFile>& files);

  // The files listed, one row each.
  int count() const;

 private:
  explicit UnopenedFilesReport(QWidget& window);
  void add(const std::vector<UnopenedFile>& files);

  QLabel* heading_;
  QTreeWidget* list_;
};

}  // namespace fontlist

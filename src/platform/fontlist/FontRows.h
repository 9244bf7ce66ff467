#pragma once
// What the font list tells and offers about each of its families beyond the design: the
// files, styles, variable axes, languages, version, copyright and licence in a row's
// tooltip, and a context menu to copy the name, open the folder, show one of its styles in
// the preview, install an opened file, and show only the families that can show the
// entry's text, or that write a language, or both.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class QMenu;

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
  // `preview`, where given, shows the style a row's menu picks.
  FontRows(forms::ListWidget& list, QWidget& entry, std::function<QString()> customText, QWidget* preview = nullptr);
  ~FontRows() override;

  // What the rows tell about `family` below the list's own tooltip, one line each.
  static QString NotesOf(const QString& family);

  bool filtering() const { return filtering_; }
  void setFiltering(bool on);
  // Only the families that write `language` (a fontconfig tag, as "zh-cn"); none: all.
  const std::string& language() const { return language_; }
  void setLanguage(const std::string& language);
  // The language the menu offers first: the user's locale's, else the interface's.
  static std::string OwnLanguage();
  // The filter's last run has reached the list (tests wait for it).
  bool settled() const { return !running_ && !pending_; }

 signals:
  // An opened family was copied into the user's font folder.
  void installed(const QString& family);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void menu(int row, QPoint at);
  void addStyles(QMenu& menu, int row, const QString& family);
  void addLanguages(QMenu& menu);
  void pickStyle(int row, const QString& style);
  bool anyFilter() const { return filtering_ || !language_.empty(); }
  // Runs the filters that are on, or shows every family where none is.
  void applyFilters();
  void runFilter();
  void install(const QString& family);

  forms::ListWidget& list_;
  QPointer<QWidget> entry_;
  QPointer<QWidget> preview_;
  std::function<QString()> customText_;
  bool filtering_ = false;
  std::string language_;
  bool running_ = false;
  bool pending_ = false;
  QString filteredBy_;
  unsigned generation_ = 0;
  std::thread worker_;
};

}  // namespace fontlist

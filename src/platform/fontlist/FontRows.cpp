#include "platform/fontlist/FontRows.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QUrl>
#include <memory>

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/fontlist/FontProblem.h"
#include "platform/fontlist/InstalledFonts.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/widgets/ControlWidgets.h"

namespace fontlist {

using forms::ListItems;
using forms::ListWidget;
using forms::Translated;

namespace {

// The longest a name-table text is shown: a licence's notice whole, not a licence's whole
// text (DejaVu's is 4 765 characters, uming's 6 888), which no tooltip holds.
constexpr qsizetype kLongest = 600;

// A name-table string on one line (the tooltip wraps it), cut after a word where it is
// longer than kLongest.
QString oneLine(const std::string& text) {
  const QString line = QString::fromStdString(text).simplified();
  if (line.size() <= kLongest) return line;
  qsizetype cut = line.lastIndexOf(QLatin1Char(' '), kLongest - 1);
  if (cut < kLongest / 2) cut = kLongest - 1;  // a long run with no space: cut inside it
  return line.left(cut) + QChar(0x2026);
}

// `value` after its label, as the language writes one ("文件：…", "File: …"). Values come
// from font files and their paths: isolated, so that a bidi control in one reaches no
// other line of the tooltip, and with their control characters shown.
QString labelled(const char* label, const QString& value) { return Translated(label).arg(forms::Isolated(value)); }

// A name-table `value` after its label, or alone where it already begins with the label's
// word: "Version 2.004", not "Version: Version 2.004". In Chinese the label stays before
// a value in English ("版本：Version 2.004"), which it translates.
QString named(const char* label, const QString& value) {
  const QString pattern = Translated(label);
  QString word = pattern.left(pattern.indexOf(QLatin1String("%1")));
  while (!word.isEmpty() && (word.back().isPunct() || word.back().isSpace())) word.chop(1);
  const bool repeats = !word.isEmpty() && value.startsWith(word, Qt::CaseInsensitive) &&
                       (value.size() == word.size() || !value.at(word.size()).isLetter());
  return repeats ? forms::Isolated(value) : pattern.arg(forms::Isolated(value));
}

// Shows the folder that holds `file` in the desktop's file manager; where none can be
// started, says so.
void openFolderOf(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  // False where Qt finds no program to start (no xdg-open, no desktop portal); a file
  // manager that starts and then fails is its own to tell.
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) return;
  ReportFontProblem(
      folder.toStdString(), "cannot be opened: no program to show folders could be started",
      Translated(Quillory::Text("无法打开文件夹“%1”：找不到能显示文件夹的程序。")).arg(forms::Isolated(folder)));
}

// Draws each row's name as it is, but for a control character, which would break the
// row (a line feed draws a second line into a row one line high) or be drawn as nothing:
// shown as a picture, as the caption shows it. The name itself (what Ctrl+C copies, what
// a screen reader reads) stays the font's.
class RowNames : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale&) const override {
    return forms::ForWindow(value.toString());
  }
};

std::u32string drawnCharacters(const QString& text) {
  std::u32string characters;
  for (const char32_t c : text.toUcs4())
    if (c >= 0x20 && c != 0x7F && !(c >= 0xD800 && c <= 0xDFFF) && characters.find(c) == std::u32string::npos)
      characters.push_back(c);
  return characters;
}

}  // namespace

FontRows::FontRows(ListWidget& list, QWidget& entry, std::function<QString()> customText)
    : QObject(&list), list_(list), entry_(&entry), customText_(std::move(customText)) {
  list_.setItemDelegate(new RowNames(&list_));
  list_.rowNotes = [this](int row) { return NotesOf(QString::fromStdString(list_.item(row))); };
  list_.onContextMenu = [this](int row, QPoint at) { menu(row, at); };
  connect(&list_, &ListWidget::refilled, this, [this] {
    if (filtering_) runFilter();
  });
  entry.installEventFilter(this);
}

FontRows::~FontRows() {
  if (worker_.joinable()) worker_.join();
}

QString FontRows::NotesOf(const QString& family) {
  const std::string name = family.toStdString();
  const std::vector<fonts::FamilyFace> faces = fonts::FontSession::the().FacesOfFamily(name);
  if (faces.empty()) return {};
  QStringList lines;
  if (!fonts::FontSession::the().IsInstalled(name)) lines << Translated(Quillory::Text("未安装（打开的字体文件）"));
  QStringList files, styles;
  for (const fonts::FamilyFace& face : faces) {
    const QString file = QString::fromStdString(face.file);
    if (!files.contains(file)) files << file;
    const QString style = QString::fromStdString(face.style);
    if (!style.isEmpty() && !styles.contains(style)) styles << style;
  }
  constexpr qsizetype kFilesShown = 4;
  for (qsizetype i = 0; i < files.size() && i < kFilesShown; ++i)
    lines << labelled(Quillory::Text("文件：%1"), files[i]);
  if (files.size() > kFilesShown) lines << Translated(Quillory::Count("另有 %n 个文件", files.size() - kFilesShown));
  if (!styles.isEmpty()) {
    for (QString& style : styles) style = forms::Isolated(style);
    lines << Translated(Quillory::Text("样式：%1")).arg(styles.join(Translated(Quillory::Text("、"))));
  }
  // The notes of the regular face, where the family has one: the others mostly repeat them.
  const fonts::FamilyFace* described = &faces.front();
  for (const fonts::FamilyFace& face : faces)
    if (face.style == "Regular" || face.style == "Book") {
      described = &face;
      break;
    }
  const fonts::FaceNotes notes = fonts::NotesOf(described->file, described->index);
  if (!notes.version.empty()) lines << named(Quillory::Text("版本：%1"), oneLine(notes.version));
  if (!notes.copyright.empty()) lines << named(Quillory::Text("版权：%1"), oneLine(notes.copyright));
  if (!notes.licence.empty()) lines << named(Quillory::Text("许可：%1"), oneLine(notes.licence));
  return lines.join(QLatin1Char('\n'));
}

void FontRows::menu(int row, QPoint at) {
  const QString family = row >= 0 ? QString::fromStdString(list_.item(row)) : QString();
  const std::vector<fonts::FamilyFace> faces =
      family.isEmpty() ? std::vector<fonts::FamilyFace>() : fonts::FontSession::the().FacesOfFamily(family.toStdString());
  auto* menu = new QMenu(&list_);
  menu->setObjectName(QStringLiteral("List1Menu"));
  menu->setAccessibleName(Translated(Quillory::Text("字体列表菜单")));
  menu->setAttribute(Qt::WA_DeleteOnClose);

  QAction* copy = menu->addAction(Translated(Quillory::Text("复制名称")));
  copy->setObjectName(QStringLiteral("copyName"));
  copy->setEnabled(!family.isEmpty());
  connect(copy, &QAction::triggered, this, [family] { QGuiApplication::clipboard()->setText(family); });

  QAction* folder = menu->addAction(Translated(Quillory::Text("打开所在文件夹")));
  folder->setObjectName(QStringLiteral("openFolder"));
  folder->setEnabled(!faces.empty());
  const QString file = faces.empty() ? QString() : QString::fromStdString(faces.front().file);
  connect(folder, &QAction::triggered, this, [file] { openFolderOf(file); });

  menu->addSeparator();
  QAction* only = menu->addAction(Translated(Quillory::Text("只显示能显示自定义字符的字体")));
  only->setObjectName(QStringLiteral("onlyCovering"));
  only->setCheckable(true);
  only->setChecked(filtering_);
  connect(only, &QAction::toggled, this, &FontRows::setFiltering);

  // Last, so that the entries above keep their places whether it is there or not.
  if (!faces.empty() && !fonts::FontSession::the().IsInstalled(family.toStdString())) {
    menu->addSeparator();
    QAction* install = menu->addAction(Translated(Quillory::Text("安装")));
    install->setObjectName(QStringLiteral("install"));
    connect(install, &QAction::triggered, this, [this, family] { this->install(family); });
  }
  menu->popup(at);
}

void FontRows::install(const QString& family) {
  std::string problem;
  const std::vector<std::string> copies = fonts::FontSession::the().InstallFamily(family.toStdString(), problem);
  if (copies.empty()) {
    ReportFontProblem(family.toStdString(), "cannot be installed: " + problem,
                      Translated(Quillory::Text("无法安装字体“%1”：%2"))
                          .arg(forms::Isolated(family), forms::Isolated(QString::fromStdString(problem))));
    return;
  }
  ReadInstalledFontsAgain();
  emit installed(family);
}

void FontRows::setFiltering(bool on) {
  if (on == filtering_) return;
  filtering_ = on;
  if (on) {
    runFilter();
    return;
  }
  ++generation_;  // a run still going is dropped
  pending_ = false;
  list_.filter(nullptr);
}

void FontRows::runFilter() {
  if (running_) {
    pending_ = true;
    return;
  }
  running_ = true;
  pending_ = false;
  filteredBy_ = customText_ ? customText_() : QString();
  const ListItems& items = list_.items();
  std::vector<std::string> families;
  families.reserve(items.EntryCount());
  for (std::size_t entry = 0; entry < items.EntryCount(); ++entry) families.push_back(items.Entry(entry));
  if (worker_.joinable()) worker_.join();
  const unsigned generation = ++generation_;
  // The families' coverage is read beside the interface thread: the window keeps
  // answering while 50 000 families are gone through.
  worker_ = std::thread([this, generation, families = std::move(families), characters = drawnCharacters(filteredBy_),
                         coverage = fonts::FontSession::the().CoverageNow()] {
    auto keep = std::make_shared<std::vector<char>>(coverage.Covering(families, characters));
    QMetaObject::invokeMethod(
        this,
        [this, generation, keep] {
          running_ = false;
          if (generation == generation_ && filtering_) list_.filter(keep.get());
          if (filtering_ && pending_) runFilter();
        },
        Qt::QueuedConnection);
  });
}

bool FontRows::eventFilter(QObject* watched, QEvent* event) {
  // The entry repaints after every change of its text.
  if (watched == entry_ && event->type() == QEvent::Paint && filtering_ && customText_ && customText_() != filteredBy_)
    runFilter();
  return false;
}

}  // namespace fontlist

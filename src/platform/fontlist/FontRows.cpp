#include "platform/fontlist/FontRows.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/fontlist/FontProblem.h"
#include "platform/fontlist/InstalledFonts.h"
#include "platform/fontlist/LanguageNames.h"
#include "platform/fonts/FamilyLanguages.h"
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

// A number of an axis as its font gives it: whole where it is ("400"), else to a hundredth.
QString axisNumber(double value) { return QString::number(value, 'g', 6); }

// "wght 100–900, default 400" for each axis of a variable family.
QString axesLine(const std::vector<fonts::VariationAxis>& axes) {
  QStringList told;
  for (const fonts::VariationAxis& axis : axes)
    told << Translated(Quillory::Text("%1 %2–%3，默认 %4"))
                .arg(forms::ForWindow(QString::fromStdString(axis.tag)), axisNumber(axis.minimum),
                     axisNumber(axis.maximum), axisNumber(axis.standard));
  // The numbers are FreeType's and the tag is shown safely: nothing here needs isolating.
  return Translated(Quillory::Text("可变字体，轴：%1")).arg(told.join(Translated(Quillory::Text("；"))));
}

// The languages a family writes, the most widely spoken first, ten of them at most.
QString languagesLine(const std::vector<std::string>& tags) {
  constexpr qsizetype kLanguagesShown = 10;
  const QStringList names = LanguagesByUse(tags);
  const QString shown = names.mid(0, kLanguagesShown).join(Translated(Quillory::Text("、")));
  // The names are the interface's own (ICU's), not the font's: not isolated.
  const QString label = Translated(Quillory::Text("语言：%1"));
  if (names.size() <= kLanguagesShown) return label.arg(shown);
  return label.arg(shown + Translated(Quillory::Text("，")) +
                   Translated(Quillory::Count("另有 %n 种", names.size() - kLanguagesShown)));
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

using Source = fonts::FamilyFace::Source;

constexpr qsizetype kFilesShown = 4;

std::vector<fonts::FamilyFace> facesFrom(const std::vector<fonts::FamilyFace>& faces, Source source) {
  std::vector<fonts::FamilyFace> from;
  std::copy_if(faces.begin(), faces.end(), std::back_inserter(from),
               [source](const fonts::FamilyFace& face) { return face.source == source; });
  return from;
}

// The face whose notes stand for the family's: the regular one, where there is one, as
// the others mostly repeat them.
const fonts::FamilyFace& describedOf(const std::vector<fonts::FamilyFace>& faces) {
  for (const fonts::FamilyFace& face : faces)
    if (face.style == "Regular" || face.style == "Book") return face;
  return faces.front();
}

// A face's version as its name table writes it, or words that say it writes none.
QString versionText(const std::string& file, int index) {
  const std::string version = fonts::NotesOf(file, index).version;
  return version.empty() ? Translated(Quillory::Text("未注明的版本")) : oneLine(version);
}

// The installed files of a family that files were opened of, each against the opened
// one: the same bytes, or its version newer, older or the same as fontconfig orders them
// (`fontversion`), with its name-table version and where it is.
QStringList installedBeside(const std::vector<fonts::FamilyFace>& opened,
                            const std::vector<fonts::FamilyFace>& installed) {
  const fonts::FamilyFace& mine = describedOf(opened);
  QStringList lines, files;
  for (const fonts::FamilyFace& face : installed) {
    const QString file = QString::fromStdString(face.file);
    if (files.contains(file)) continue;
    files << file;
    if (files.size() > kFilesShown) continue;
    const bool same = std::any_of(opened.begin(), opened.end(),
                                  [&](const fonts::FamilyFace& o) { return fonts::SameBytes(o.file, face.file); });
    if (same) {
      lines << labelled(Quillory::Text("已安装同一文件：%1"), file);
      continue;
    }
    // The installed file's own regular face speaks for it, as the opened file's does.
    std::vector<fonts::FamilyFace> ofFile;
    std::copy_if(installed.begin(), installed.end(), std::back_inserter(ofFile),
                 [&](const fonts::FamilyFace& f) { return f.file == face.file; });
    const fonts::FamilyFace& its = describedOf(ofFile);
    const char* pattern = its.version > mine.version   ? Quillory::Text("已安装较新的版本：%1，位于 %2")
                          : its.version < mine.version ? Quillory::Text("已安装较旧的版本：%1，位于 %2")
                                                       : Quillory::Text("已安装同一版本的另一文件：%1，位于 %2");
    lines << Translated(pattern).arg(forms::Isolated(versionText(its.file, its.index)), forms::Isolated(file));
  }
  if (files.size() > kFilesShown)
    lines << Translated(Quillory::Count("另有 %n 个已安装的文件", files.size() - kFilesShown));
  return lines;
}

}  // namespace

FontRows::FontRows(ListWidget& list, QWidget& entry, std::function<QString()> customText, QWidget* preview)
    : QObject(&list), list_(list), entry_(&entry), preview_(preview), customText_(std::move(customText)) {
  list_.setItemDelegate(new RowNames(&list_));
  list_.rowNotes = [this](int row) { return NotesOf(QString::fromStdString(list_.item(row))); };
  list_.onContextMenu = [this](int row, QPoint at) { menu(row, at); };
  connect(&list_, &ListWidget::refilled, this, [this] {
    if (anyFilter()) runFilter();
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
  const std::vector<fonts::FamilyFace> opened = facesFrom(faces, Source::Opened),
                                       installed = facesFrom(faces, Source::Installed);
  QStringList lines;
  if (installed.empty())
    lines << Translated(Quillory::Text("未安装（打开的字体文件）"));
  else if (!opened.empty())
    lines << Translated(Quillory::Text("打开的字体文件；同名字体也已安装"));
  // An opened file is what the row tells of; the installed files are set beside it.
  const std::vector<fonts::FamilyFace>& told = opened.empty() ? installed : opened;
  QStringList files, styles;
  for (const fonts::FamilyFace& face : told) {
    const QString file = QString::fromStdString(face.file);
    if (!files.contains(file)) files << file;
    const QString style = QString::fromStdString(face.style);
    if (!style.isEmpty() && !styles.contains(style)) styles << style;
  }
  for (qsizetype i = 0; i < files.size() && i < kFilesShown; ++i)
    lines << labelled(Quillory::Text("文件：%1"), files[i]);
  if (files.size() > kFilesShown) lines << Translated(Quillory::Count("另有 %n 个文件", files.size() - kFilesShown));
  if (!styles.isEmpty()) {
    for (QString& style : styles) style = forms::Isolated(style);
    lines << Translated(Quillory::Text("样式：%1")).arg(styles.join(Translated(Quillory::Text("、"))));
  }
  if (const auto axes = fonts::FontSession::the().AxesOfFamily(name); !axes.empty()) lines << axesLine(axes);
  if (const auto languages = fonts::FontSession::the().LanguagesOfFamily(name); !languages.empty())
    lines << languagesLine(languages);
  const fonts::FamilyFace& described = describedOf(told);
  const fonts::FaceNotes notes = fonts::NotesOf(described.file, described.index);
  if (!notes.version.empty()) lines << named(Quillory::Text("版本：%1"), oneLine(notes.version));
  if (!notes.copyright.empty()) lines << named(Quillory::Text("版权：%1"), oneLine(notes.copyright));
  if (!notes.licence.empty()) lines << named(Quillory::Text("许可：%1"), oneLine(notes.licence));
  if (!opened.empty()) lines << installedBeside(opened, installed);
  return lines.join(QLatin1Char('\n'));
}

void FontRows::menu(int row, QPoint at) {
  const QString family = row >= 0 ? QString::fromStdString(list_.item(row)) : QString();
  const std::vector<fonts::FamilyFace> faces = family.isEmpty()
                                                   ? std::vector<fonts::FamilyFace>()
                                                   : fonts::FontSession::the().FacesOfFamily(family.toStdString());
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
  addStyles(*menu, row, family);

  menu->addSeparator();
  QAction* only = menu->addAction(Translated(Quillory::Text("只显示能显示自定义字符的字体")));
  only->setObjectName(QStringLiteral("onlyCovering"));
  only->setCheckable(true);
  only->setChecked(filtering_);
  connect(only, &QAction::toggled, this, &FontRows::setFiltering);
  addLanguages(*menu);

  // Last, so that the entries above keep their places whether it is there or not.
  if (!facesFrom(faces, Source::Opened).empty()) {
    menu->addSeparator();
    QAction* install = menu->addAction(Translated(Quillory::Text("安装")));
    install->setObjectName(QStringLiteral("install"));
    connect(install, &QAction::triggered, this, [this, family] { this->install(family); });
  }
  menu->popup(at);
}

void FontRows::addStyles(QMenu& menu, int row, const QString& family) {
  QMenu* styles = menu.addMenu(Translated(Quillory::Text("样式")));
  styles->setObjectName(QStringLiteral("styles"));
  styles->setAccessibleName(Translated(Quillory::Text("样式")));
  styles->menuAction()->setObjectName(QStringLiteral("stylesMenu"));
  const std::vector<fonts::FamilyStyle> faces = family.isEmpty()
                                                    ? std::vector<fonts::FamilyStyle>()
                                                    : fonts::FontSession::the().StylesOfFamily(family.toStdString());
  styles->setEnabled(!faces.empty() && preview_);
  for (const fonts::FamilyStyle& face : faces) {
    // A font's own name for its style, shown as it is, as the family's name is.
    const QString name = QString::fromStdString(face.name);
    QAction* style = styles->addAction(forms::ForWindow(name));
    style->setObjectName(QStringLiteral("style:") + name);
    connect(style, &QAction::triggered, this, [this, row, name] { pickStyle(row, name); });
  }
}

void FontRows::addLanguages(QMenu& menu) {
  const std::string own = OwnLanguage();
  if (!own.empty()) {
    QAction* writes = menu.addAction(Translated(Quillory::Text("只显示书写%1的字体")).arg(LanguageName(own)));
    writes->setObjectName(QStringLiteral("onlyWriting"));
    writes->setCheckable(true);
    writes->setChecked(language_ == own);
    connect(writes, &QAction::toggled, this, [this, own](bool on) { setLanguage(on ? own : std::string()); });
  }
  QMenu* others = menu.addMenu(Translated(Quillory::Text("只显示书写其他语言的字体")));
  others->setObjectName(QStringLiteral("otherLanguages"));
  others->setAccessibleName(Translated(Quillory::Text("只显示书写其他语言的字体")));
  others->menuAction()->setObjectName(QStringLiteral("otherLanguagesMenu"));
  // Every installed face's languages are gathered only once the user asks for them.
  connect(others, &QMenu::aboutToShow, this, [this, others, own] {
    if (!others->isEmpty()) return;
    std::vector<std::string> tags = fonts::FontSession::the().LanguagesInstalled();
    std::erase(tags, own);
    for (const std::string& tag : ByName(std::move(tags))) {
      QAction* writes = others->addAction(LanguageName(tag));
      writes->setObjectName(QStringLiteral("writes:") + QString::fromStdString(tag));
      writes->setCheckable(true);
      writes->setChecked(language_ == tag);
      connect(writes, &QAction::toggled, this, [this, tag](bool on) { setLanguage(on ? tag : std::string()); });
    }
  });
}

std::string FontRows::OwnLanguage() {
  // Fontconfig takes the C locale for English, as its own default language.
  if (std::string own = fonts::LanguageTagOf(QLocale().name().toStdString()); !own.empty()) return own;
  // A locale of a language fontconfig knows no orthography of: the interface's stands in.
  return fonts::LanguageTagOf(Translated(Quillory::Text("zh_CN")).toStdString());
}

void FontRows::pickStyle(int row, const QString& style) {
  // Picked as a click picks it (its regular face, the caption naming the family), then
  // shown in the style.
  list_.pick(row);
  if (preview_) preview_->setFont(fonts::FontSession::the().WithStyle(preview_->font(), style.toStdString()));
}

void FontRows::install(const QString& family) {
  using Outcome = fonts::FileInstall::Outcome;
  const std::string name = family.toStdString();
  const std::vector<fonts::FamilyFace> before =
      facesFrom(fonts::FontSession::the().FacesOfFamily(name), Source::Installed);
  const std::vector<fonts::FileInstall> outcomes = fonts::FontSession::the().InstallFamily(name);
  if (outcomes.empty()) return;  // its files were installed meanwhile
  for (const fonts::FileInstall& o : outcomes) {
    const QString file = QString::fromStdString(o.file);
    if (o.outcome == Outcome::ChangedSinceOpened) {
      ReportFontProblem(
          o.file, "cannot be installed: " + o.problem,
          Translated(Quillory::Text("字体文件“%1”在打开之后已被改动或移走，没有安装任何文件。请重新打开它。"))
              .arg(forms::Isolated(file)));
      return;
    }
    if (o.outcome == Outcome::Failed) {
      ReportFontProblem(name, "cannot be installed: " + o.problem,
                        Translated(Quillory::Text("无法安装字体“%1”：%2"))
                            .arg(forms::Isolated(family), forms::Isolated(QString::fromStdString(o.problem))));
      return;
    }
  }
  const auto copied = std::find_if(outcomes.begin(), outcomes.end(),
                                   [](const fonts::FileInstall& o) { return o.outcome == Outcome::Copied; });
  if (copied == outcomes.end()) {
    QStringList there;
    for (const fonts::FileInstall& o : outcomes) there << QString::fromStdString(o.installed);
    ReportFontNote(Translated(Quillory::Text("字体“%1”已经安装：%2 与打开的文件完全相同，没有复制任何文件。"))
                       .arg(forms::Isolated(family), forms::Isolated(there.join(Translated(Quillory::Text("、"))))));
    return;
  }
  if (!before.empty()) {
    // Both versions stay installed; fontconfig prefers the higher `fontversion` where
    // they are otherwise alike.
    const fonts::FamilyFace& kept = describedOf(before);
    int index = 0;
    for (const fonts::FamilyFace& face : fonts::FontSession::the().FacesOfFamily(name))
      if (face.source == Source::Opened && face.file == copied->file) {
        index = face.index;
        break;
      }
    ReportFontNote(Translated(Quillory::Text("已将字体“%1”（%2）安装为 %3；原先安装的那一份（%4）仍保留在 %5。"))
                       .arg(forms::Isolated(family), forms::Isolated(versionText(copied->file, index)),
                            forms::Isolated(QString::fromStdString(copied->installed)),
                            forms::Isolated(versionText(kept.file, kept.index)),
                            forms::Isolated(QString::fromStdString(kept.file))));
  }
  ReadInstalledFontsAgain();
  emit installed(family);
}

void FontRows::setFiltering(bool on) {
  if (on == filtering_) return;
  filtering_ = on;
  applyFilters();
}

void FontRows::setLanguage(const std::string& language) {
  if (language == language_) return;
  language_ = language;
  applyFilters();
}

void FontRows::applyFilters() {
  if (anyFilter()) {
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
  worker_ = std::thread([this, generation, families = std::move(families),
                         characters = filtering_ ? drawnCharacters(filteredBy_) : std::u32string(),
                         language = language_, coverage = fonts::FontSession::the().CoverageNow()] {
    auto keep = std::make_shared<std::vector<char>>(coverage.Covering(families, characters));
    const std::vector<char> writing = coverage.Writing(families, language);
    for (std::size_t f = 0; f < keep->size(); ++f) (*keep)[f] = static_cast<char>((*keep)[f] && writing[f]);
    QMetaObject::invokeMethod(
        this,
        [this, generation, keep] {
          running_ = false;
          if (generation == generation_ && anyFilter()) list_.filter(keep.get());
          if (anyFilter() && pending_) runFilter();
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

// A row's styles and languages on the installed fonts, against fontconfig's own answers:
// the Styles submenu lists what `fc-list FAMILY` lists (a variable font's named instances
// included) in weight, width and slant order, each draws its face in the preview while
// the caption keeps the family; the tooltip names the languages and a variable family's
// axes; the language filter keeps what `fc-list :lang=TAG` keeps, with the character filter
// too. Needs Debian's fonts-dejavu-core, fonts-arphic-uming, fonts-noto-cjk and
// fonts-inter-variable (dev.sh installs them).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <set>
#include <tuple>

#include "platform/fontlist/FontRows.h"
#include "platform/fontlist/LanguageNames.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/widgets/ControlWidgets.h"
#include "support/Support.h"

namespace {

// A font's own text where the window sets it in a sentence: in a first-strong isolate.
QString isolated(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

// Fontconfig's answer to `fc-list ARGUMENTS`, one line each.
QStringList fcList(const QStringList& arguments) {
  QProcess process;
  process.start("fc-list", arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "fc-list " << arguments.join(' ').toStdString() << " failed";
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Every name the faces fc-list prints carry (`fc-list PATTERN family` writes them comma-separated).
std::set<std::string> familiesListed(const QString& pattern) {
  std::set<std::string> names;
  for (const QString& line : fcList({pattern, "family"}))
    for (const QString& name : line.split(',')) names.insert(name.toStdString());
  return names;
}

// One face of `fc-list -f` with the values a style menu is ordered by.
struct ListedFace {
  QString style;
  double weight, width;
  int slant;
  bool variable;
};

std::vector<ListedFace> facesListed(const QString& family) {
  std::vector<ListedFace> faces;
  for (const QString& line : fcList({"-f", "%{style[0]}|%{weight}|%{width}|%{slant}|%{variable}\\n", family})) {
    const QStringList v = line.split('|');
    if (v.size() != 5) continue;
    faces.push_back({v[0], v[1].toDouble(), v[2].toDouble(), v[3].toInt(), v[4] == QLatin1String("True")});
  }
  return faces;
}

// The main window over `families`, with what the tests reach of it.
class MainWindowRows : public testing::Test {
 protected:
  void show(std::vector<std::string> families) {
    shown = std::move(families);
    window = ShowMainWindow(shown);
    list = static_cast<forms::ListWidget*>(WidgetOf(window->List1));
    preview = WidgetOf(window->Text2);
    rows = list->findChild<fontlist::FontRows*>();
    ASSERT_TRUE(rows);
  }
  int rowOf(const std::string& family) const {
    for (forms::Long i = 0; i < window->List1.ListCount(); ++i)
      if (window->List1.List(i) == family) return static_cast<int>(i);
    return -1;
  }
  // The row's menu, as the right button opens it.
  QMenu* openMenu(int row) {
    list->setFocus();
    list->scrollTo(list->model()->index(row, 0));
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  // A submenu's entries once it is about to show, as they are filled then.
  static QList<QAction*> entriesOf(QMenu& submenu) {
    emit submenu.aboutToShow();
    QList<QAction*> entries;
    for (QAction* action : submenu.actions())
      if (!action->isSeparator()) entries << action;
    return entries;
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    for (forms::Long i = 0; i < window->List1.ListCount(); ++i) out.push_back(window->List1.List(i));
    return out;
  }
  void settle() {
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rows->settled(); }, 30000));
    QApplication::processEvents();
  }
  QString styleDrawn() const { return QFontInfo(preview->font()).styleName(); }

  std::vector<std::string> shown;
  std::unique_ptr<Form1> window;
  forms::ListWidget* list = nullptr;
  QWidget* preview = nullptr;
  fontlist::FontRows* rows = nullptr;
};

TEST_F(MainWindowRows, TheStylesSubmenuListsWhatFontconfigListsInWeightWidthAndSlantOrder) {
  const std::vector<std::string> families = {"DejaVu Sans", "DejaVu Serif", "Inter"};
  show(families);
  for (const std::string& family : families) {
    SCOPED_TRACE(family);
    const std::vector<ListedFace> faces = facesListed(QString::fromStdString(family));
    QMenu* menu = openMenu(rowOf(family));
    ASSERT_TRUE(menu);
    auto* styles = menu->findChild<QMenu*>(QStringLiteral("styles"));
    ASSERT_TRUE(styles);
    EXPECT_FALSE(styles->accessibleName().isEmpty());
    EXPECT_FALSE(styles->menuAction()->text().isEmpty());
    QStringList shownStyles;
    for (QAction* action : entriesOf(*styles)) shownStyles << action->text();
    // Every face fontconfig lists with a style, the whole variable font (no style) aside.
    std::set<QString> expected;
    for (const ListedFace& face : faces)
      if (!face.variable) expected.insert(face.style);
    EXPECT_EQ(std::set<QString>(shownStyles.begin(), shownStyles.end()), expected);
    EXPECT_EQ(shownStyles.size(), static_cast<qsizetype>(expected.size()));
    auto key = [&](const QString& style) {
      const auto face = std::find_if(faces.begin(), faces.end(), [&](const ListedFace& f) { return f.style == style; });
      return std::make_tuple(face->weight, face->width, face->slant);
    };
    for (qsizetype i = 1; i < shownStyles.size(); ++i)
      EXPECT_LE(key(shownStyles[i - 1]), key(shownStyles[i]))
          << shownStyles[i - 1].toStdString() << " before " << shownStyles[i].toStdString();
    menu->close();
  }
}

TEST_F(MainWindowRows, EachStyleDrawsItsFaceWhileTheCaptionKeepsTheFamilyAndAPickGoesBackToRegular) {
  show({"DejaVu Sans", "DejaVu Serif", "Inter"});
  ClickRow(*list, rowOf("DejaVu Serif"));
  const QString serifRegular = styleDrawn();
  ASSERT_FALSE(serifRegular.isEmpty());
  for (const std::string family : {"DejaVu Sans", "Inter"}) {
    QMenu* menu = openMenu(rowOf(family));
    ASSERT_TRUE(menu);
    QStringList names;
    for (QAction* action : entriesOf(*menu->findChild<QMenu*>(QStringLiteral("styles")))) names << action->text();
    menu->close();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
      SCOPED_TRACE(family + " " + name.toStdString());
      // Chosen from the row's menu with another family picked: the row is picked too.
      ClickRow(*list, rowOf("DejaVu Serif"));
      menu = openMenu(rowOf(family));
      ASSERT_TRUE(menu);
      auto* style = menu->findChild<QAction*>(QStringLiteral("style:") + name);
      ASSERT_TRUE(style);
      style->trigger();
      menu->close();
      QApplication::processEvents();
      EXPECT_EQ(window->List1.List(window->List1.ListIndex()), family);
      EXPECT_EQ(window->form.Caption(), CaptionPrefix() + family);
      EXPECT_EQ(styleDrawn(), name);
      EXPECT_EQ(QFontInfo(preview->font()).family().toStdString(), family);
      // Told where the preview tells about itself, the font's own name isolated.
      EXPECT_TRUE(preview->toolTip().contains(QStringLiteral("样式：") + isolated(name)))
          << preview->toolTip().toStdString();
      EXPECT_TRUE(preview->accessibleDescription().contains(QStringLiteral("样式：") + isolated(name)));
    }
  }
  // A pick of another family draws its regular face.
  ClickRow(*list, rowOf("DejaVu Serif"));
  EXPECT_EQ(styleDrawn(), serifRegular);
  EXPECT_TRUE(preview->toolTip().contains(QStringLiteral("样式：") + isolated(serifRegular)));
}

// The base languages fontconfig says `family`'s faces write, as a tooltip counts them.
std::set<std::string> languagesOf(const QString& family) {
  std::set<std::string> languages;
  for (const QString& line : fcList({"-f", "%{lang}\\n", family}))
    for (const QString& tag : line.split('|', Qt::SkipEmptyParts))
      languages.insert(tag.startsWith(QLatin1String("und-")) ? tag.toStdString()
                                                             : tag.section('-', 0, 0).toStdString());
  return languages;
}

TEST(RowTooltip, NamesTheLanguagesInTheInterfacesLanguageTheMostSpokenFirst) {
  struct Case {
    const char* locale;
    const char* family;
    const char* named;  // a language it writes, named in the interface's language
    const char* first;  // the most widely spoken language it writes
    const char* more;   // "and N more" in the language
  };
  const Case cases[] = {
      {"zh_CN", "AR PL UMing CN", "中文", "英语", "另有 %1 种"},
      {"en_US", "AR PL UMing CN", "Chinese", "English", "and %1 more"},
      {"en_US", "Noto Sans CJK JP", "Japanese", "English", "and %1 more"},
      {"zh_CN", "DejaVu Sans", "俄语", "英语", "另有 %1 种"},
      {"en_US", "DejaVu Sans", "Russian", "English", "and %1 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.family);
    InterfaceLanguage language{QLocale(QString::fromUtf8(c.locale))};
    const QStringList lines = fontlist::FontRows::NotesOf(QString::fromUtf8(c.family)).split('\n');
    const QString label = QString::fromUtf8(c.locale) == QLatin1String("zh_CN") ? "语言：" : "Languages: ";
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(label); });
    ASSERT_NE(line, lines.end()) << lines.join('\n').toStdString();
    EXPECT_TRUE(line->contains(QString::fromUtf8(c.named))) << line->toStdString();
    EXPECT_TRUE(line->mid(label.size()).startsWith(QString::fromUtf8(c.first))) << line->toStdString();
    const std::size_t count = languagesOf(QString::fromUtf8(c.family)).size();
    ASSERT_GT(count, 10u);  // each of these writes many: ten are named, the rest counted
    EXPECT_TRUE(line->endsWith(QString::fromUtf8(c.more).arg(count - 10))) << line->toStdString();
  }
}

TEST(RowTooltip, MarksAVariableFamilyWithTheAxesFontconfigReports) {
  InterfaceLanguage language{QLocale(QLocale::English, QLocale::UnitedStates)};
  // Fontconfig's weights of the whole variable font (a range) and of its default
  // instance (index 0 of the same file), on OpenType's scale as the font holds them.
  double least = -1, most = -1, standard = -1;
  QString variableFile;
  for (const QString& line : fcList({"-f", "%{variable}|%{weight}|%{file}\\n", "Inter:variable=true"})) {
    const QStringList v = line.split('|');
    const QStringList range = QString(v.value(1)).remove('[').remove(']').split(' ');
    if (range.size() != 2) continue;
    least = FcWeightToOpenTypeDouble(range[0].toDouble());
    most = FcWeightToOpenTypeDouble(range[1].toDouble());
    variableFile = v.value(2);
    break;
  }
  ASSERT_FALSE(variableFile.isEmpty()) << "fonts-inter-variable is not installed";
  for (const QString& line : fcList({"-f", "%{weight}\\n", "Inter:variable=false:index=0:file=" + variableFile}))
    standard = FcWeightToOpenTypeDouble(line.toDouble());
  const QString notes = fontlist::FontRows::NotesOf(QStringLiteral("Inter"));
  EXPECT_TRUE(notes.contains(QString("wght %1–%2, default %3").arg(least).arg(most).arg(standard)))
      << notes.toStdString();
  EXPECT_FALSE(fontlist::FontRows::NotesOf(QStringLiteral("DejaVu Sans")).contains(QStringLiteral("Variable font")));
}

TEST_F(MainWindowRows, TheLanguageFilterKeepsWhatFontconfigListsAndCombinesWithTheCharacterFilter) {
  // The user's locale is Chinese (China) while it lives, then as it was.
  struct UserLocale {
    QLocale saved;
    UserLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    ~UserLocale() { QLocale::setDefault(saved); }
  } userLocale;
  show(fonts::FontSession::the().InstalledFamilies().Strings());
  const int total = window->List1.ListCount();
  window->List1.SetListIndex(rowOf("Noto Sans CJK SC"));
  QMenu* menu = openMenu(rowOf("Noto Sans CJK SC"));
  ASSERT_TRUE(menu);
  // The user's own language first, then every other one some installed family writes.
  QAction* own = menu->findChild<QAction*>(QStringLiteral("onlyWriting"));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->text(), QStringLiteral("只显示书写%1的字体").arg(fontlist::LanguageName("zh-cn")));
  auto* others = menu->findChild<QMenu*>(QStringLiteral("otherLanguages"));
  ASSERT_TRUE(others);
  EXPECT_FALSE(others->accessibleName().isEmpty());
  QStringList tags;
  for (QAction* action : entriesOf(*others)) {
    EXPECT_FALSE(action->text().isEmpty());
    tags << action->objectName();
  }
  EXPECT_FALSE(tags.contains(QStringLiteral("writes:zh-cn")));
  for (const char* tag : {"writes:en", "writes:ja", "writes:ko", "writes:zh-tw"})
    EXPECT_TRUE(tags.contains(tag)) << tag;
  own->trigger();
  menu->close();
  settle();

  struct Case {
    const char* what;
    const char* text;       // the entry's, filtered by when the character filter is on
    const char* fcPattern;  // fontconfig's listing of the same
  };
  const Case cases[] = {
      {"Chinese", "", ":lang=zh-cn"},
      {"Chinese with Hangul", "가", ":lang=zh-cn:charset=ac00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.text) {
      window->Text1.SetText(c.text);
      rows->setFiltering(true);
      settle();
    }
    const std::set<std::string> names = familiesListed(c.fcPattern);
    std::vector<std::string> expected;
    for (const std::string& family : shown)
      if (names.contains(family)) expected.push_back(family);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(window->List1.List(window->List1.ListIndex()), "Noto Sans CJK SC");  // the pick kept
    EXPECT_EQ(window->Label3.Caption(),
              "显示" + std::to_string(expected.size()) + "种，共" + std::to_string(total) + "种");
  }
  rows->setFiltering(false);
  rows->setLanguage({});
  settle();
  EXPECT_EQ(listed(), shown);
}

}  // namespace

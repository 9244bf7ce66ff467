// The font list's rows beyond the design: the filter by the entry's characters (on a
// worker, re-run as the entry changes, keeping the pick), the context menu as the
// keyboard, the mouse and a screen reader reach it, and what a row's tooltip tells, in
// each language and within its width.

#include "platform/fontlist/FontRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QUrl>

#include "platform/FontFixture.h"
#include "platform/FontVersions.h"
#include "platform/fontlist/FontList.h"
#include "platform/fontlist/LanguageNames.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "platform/widgets/ControlWidgets.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

// A text from a font or a path where the window sets it in a sentence: in a first-strong
// isolate.
QString isolated(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

// Stands for the desktop's file manager: what it was asked to show.
class FolderShower : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> shown;
 public slots:
  void show(const QUrl& url) { shown << url; }
};

const std::vector<std::string> kFamilies = {FontFixture::kAlpha, FontFixture::kAstral, FontFixture::kThai,
                                            FontFixture::kZeta};

class FontRowsOnForm : public testing::Test {
 protected:
  void SetUp() override {
    fixtureFonts.emplace(FontFixture::Get().Catalog());
    forms::FormDesign design = BareDesign();
    design.controls.push_back({.kind = forms::ControlKind::TextBox,
                               .name = "Text1",
                               .left = 60,
                               .top = 60,
                               .width = 1300,
                               .height = 300,
                               .tabIndex = 0});
    design.controls.push_back({.kind = forms::ControlKind::ListBox,
                               .name = "List1",
                               .left = 60,
                               .top = 400,
                               .width = 1300,
                               .height = 300,
                               .tabIndex = 1,
                               .toolTip = "单击字体查看"});
    form = std::make_unique<forms::Form>(std::move(design));
    entry = &form->Controls<forms::TextBox>("Text1");
    box = &form->Controls<forms::ListBox>("List1");
    fontlist::DescribeFonts(*box, *entry);
    box->ShownChange = [this] { ++shownChanges; };
    box->Click = [this] { ++clicks; };
    for (const std::string& family : kFamilies) box->AddItem(family);
    form->Show();
    QApplication::setActiveWindow(WindowOf(*form));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(*form)));
    list = static_cast<forms::ListWidget*>(WidgetOf(*box));
    rows = list->findChild<fontlist::FontRows*>();
    ASSERT_TRUE(rows);
  }
  void TearDown() override {
    form.reset();
    fixtureFonts.reset();
  }
  std::optional<fonts::FontSession> fixtureFonts;
  void settle() {
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rows->settled(); }, 5000));
    QApplication::processEvents();
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    for (forms::Long i = 0; i < box->ListCount(); ++i) out.push_back(box->List(i));
    return out;
  }
  // How the user asks for the context menu.
  enum class Asked { MenuKey, ShiftF10, RightButton };
  // The Menu key reaches a widget as the context menu event the platform makes of it;
  // Shift+F10 as the key itself; the right button as a mouse context menu event on the
  // viewport, at the middle of `row`.
  QMenu* openMenu(Asked asked, int row) {
    list->setFocus();
    switch (asked) {
      case Asked::MenuKey: {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(list, &event);
        break;
      }
      case Asked::ShiftF10: QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); break;
      case Asked::RightButton: {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        break;
      }
    }
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  std::unique_ptr<forms::Form> form;
  forms::TextBox* entry = nullptr;
  forms::ListBox* box = nullptr;
  forms::ListWidget* list = nullptr;
  fontlist::FontRows* rows = nullptr;
  int shownChanges = 0;
  int clicks = 0;
};

TEST_F(FontRowsOnForm, TheFilterKeepsTheFamiliesThatCoverTheEntryAndFollowsIt) {
  box->SetListIndex(2);  // Thai, which covers every text below
  const int picks = clicks;
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"aZ", kFamilies},
      {"aก", {FontFixture::kThai}},
      {"", kFamilies},  // nothing to cover
      {"ก\u2603", {}},  // a snowman no family has: the pick is hidden, then comes back
      {"ขก", {FontFixture::kThai}},
  };
  entry->SetText(cases[0].text);
  rows->setFiltering(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    entry->SetText(c.text);
    WidgetOf(*entry)->repaint();  // the entry's repaint is what says it changed
    settle();
    EXPECT_EQ(listed(), c.shown);
    if (!c.shown.empty()) {
      EXPECT_EQ(box->List(box->ListIndex()), FontFixture::kThai);
    }
  }
  rows->setFiltering(false);
  EXPECT_EQ(listed(), kFamilies);
  EXPECT_GE(shownChanges, 2);
  EXPECT_EQ(clicks, picks);  // filtering never picks
}

TEST_F(FontRowsOnForm, TheMenuOpensForItsRowFromTheKeyboardAndTheMouseWithNamedEntries) {
  box->SetListIndex(3);
  struct Case {
    const char* what;
    Asked asked;
    int row;  // the row the menu is for: the current one from the keyboard, the pointer's
    const char* family;
  };
  const Case cases[] = {
      {"Menu", Asked::MenuKey, 3, FontFixture::kZeta},
      {"Shift+F10", Asked::ShiftF10, 3, FontFixture::kZeta},
      {"right button on another row", Asked::RightButton, 0, FontFixture::kAlpha},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMenu* menu = openMenu(c.asked, c.row);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->accessibleName().isEmpty());
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
    // Installed families offer no install.
    EXPECT_EQ(texts,
              (QStringList{
                  QStringLiteral("复制名称"), QStringLiteral("打开所在文件夹"), QStringLiteral("样式"),
                  QStringLiteral("只显示能显示自定义字符的字体"),
                  QStringLiteral("只显示书写%1的字体").arg(fontlist::LanguageName(fontlist::FontRows::OwnLanguage())),
                  QStringLiteral("只显示书写其他语言的字体")}));
    // It opens at its row, for that row: copying copies its name.
    const QRect row = list->visualRect(list->model()->index(c.row, 0));
    EXPECT_TRUE(row.contains(list->viewport()->mapFromGlobal(menu->pos())));
    menu->findChild<QAction*>(QStringLiteral("copyName"))->trigger();
    menu->close();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.family);
  }
}

// A row's notes read as each language writes them: the design's Chinese as it always
// read, English with its own spacing and list separator and no label its value repeats.
TEST_F(FontRowsOnForm, ARowsNotesReadAsTheirLanguageWritesThem) {
  QStringList files, styles;
  for (const fonts::FamilyFace& face : fonts::FontSession::the().FacesOfFamily(FontFixture::kZeta))
    files << QString::fromStdString(face.file), styles << QString::fromStdString(face.style);
  ASSERT_EQ(files.size(), 2);
  // Each value from the font stands in a first-strong isolate.
  const QString licence = isolated(QString::fromUtf8(FontFixture::kZetaLicence));
  const QString version = isolated(QStringLiteral("Version 2.004"));
  const QString copyright = isolated(QStringLiteral("Copyright 2024 The Quill Authors"));
  struct Case {
    const char* locale;
    const char* file;  // %1: the file
    QString styles;
    QString version, copyright, licence;
    const char* languages;  // ten names in the language's list, %1 the rest counted
  };
  // The fixture's Latin letters write some twenty languages as fontconfig counts them.
  std::set<std::string> written;
  for (const std::string& tag : fonts::FontSession::the().LanguagesOfFamily(FontFixture::kZeta))
    written.insert(tag.substr(0, tag.find('-')));
  ASSERT_GT(written.size(), 10u);
  const Case cases[] = {
      {"zh_CN", "文件：%1", QStringLiteral("样式：%1、%2").arg(isolated(styles[0]), isolated(styles[1])),
       QStringLiteral("版本：") + version, QStringLiteral("版权：") + copyright, QStringLiteral("许可：") + licence,
       "^语言：[^、，]+(、[^、，]+){9}，另有 %1 种$"},
      {"C", "文件：%1", QStringLiteral("样式：%1、%2").arg(isolated(styles[0]), isolated(styles[1])),
       QStringLiteral("版本：") + version, QStringLiteral("版权：") + copyright, QStringLiteral("许可：") + licence,
       "^语言：[^、，]+(、[^、，]+){9}，另有 %1 种$"},
      {"en_US", "File: %1", QStringLiteral("Styles: %1, %2").arg(isolated(styles[0]), isolated(styles[1])), version,
       copyright, QStringLiteral("Licence: ") + licence, "^Languages: [^,]+(, [^,]+){9}, and %1 more$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    InterfaceLanguage language{QLocale(QString::fromLatin1(c.locale))};
    const QStringList expected = {QString::fromUtf8(c.file).arg(isolated(files[0])),
                                  QString::fromUtf8(c.file).arg(isolated(files[1])),
                                  c.styles,
                                  c.version,
                                  c.copyright,
                                  c.licence};
    QStringList notes = fontlist::FontRows::NotesOf(QString::fromUtf8(FontFixture::kZeta)).split(QLatin1Char('\n'));
    // The languages follow the styles.
    ASSERT_GT(notes.size(), 3);
    const QRegularExpression languages(QString::fromUtf8(c.languages).arg(written.size() - 10));
    EXPECT_TRUE(languages.match(notes.takeAt(3)).hasMatch()) << languages.pattern().toStdString();
    EXPECT_EQ(notes.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
  }
  EXPECT_TRUE(fontlist::FontRows::NotesOf(QStringLiteral("Not Installed")).isEmpty());
}

// The tooltip of a row whose licence is far wider than a screen stays within its width,
// and shows every word of it, in plain text, in either language.
TEST_F(FontRowsOnForm, ARowsTooltipWrapsWithinItsWidthAndCutsNothing) {
  const int row = 3;  // Zeta
  ASSERT_EQ(box->List(row), FontFixture::kZeta);
  const QString licence = QString::fromUtf8(FontFixture::kZetaLicence);
  const QFontMetrics metrics(QToolTip::font());
  ASSERT_GT(metrics.horizontalAdvance(licence), 2 * list->toolTipWidth()) << "a licence that must wrap";
  auto squeezed = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
  for (const char* locale : {"zh_CN", "en_US"}) {
    SCOPED_TRACE(locale);
    InterfaceLanguage language{QLocale(QString::fromLatin1(locale))};
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    QLabel* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QTipLabel") && top->isVisible()) tip = qobject_cast<QLabel*>(top);
    ASSERT_TRUE(tip);
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    const QStringList lines = shown.toPlainText().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 8) << "the licence wrapped";
    for (const QString& line : lines)
      EXPECT_LE(metrics.horizontalAdvance(line), list->toolTipWidth()) << line.toStdString();
    // The label adds no more than its margins, narrower than two characters.
    EXPECT_LE(tip->width(), list->toolTipWidth() + metrics.horizontalAdvance(QStringLiteral("xx")));
    // The markup in the licence shows as it is written; the run longer than a line is
    // broken, not cut.
    EXPECT_TRUE(squeezed(shown.toPlainText()).contains(squeezed(licence))) << shown.toPlainText().toStdString();
    EXPECT_TRUE(shown.toPlainText().startsWith(QStringLiteral("单击字体查看")) ||
                shown.toPlainText().startsWith(QStringLiteral("Click a font to see it")));
    QToolTip::hideText();
  }
}

// A row whose font's notes try to speak through: the version's escape that would retitle
// a terminal shows as its pictures, and the copyright's right-to-left override, never
// closed, leaves the licence line after it reading left to right, as the tooltip lays
// its lines out in one paragraph.
TEST_F(FontRowsOnForm, ARowsTooltipShowsTheFontsControlsAndKeepsEachLineToItself) {
  fixtureFonts.reset();
  fixtureFonts.emplace(FontFixture::Speaking().Catalog());
  box->AddItem(FontFixture::kSpeaks);
  const int row = static_cast<int>(box->ListCount()) - 1;
  ASSERT_EQ(box->List(row), FontFixture::kSpeaks);
  list->scrollTo(list->model()->index(row, 0));
  const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
  QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  QTextDocument shown;
  shown.setHtml(QToolTip::text());
  shown.setTextWidth(100000);  // each line of the tooltip on a line of its own, as shown
  const QString text = shown.toPlainText();
  QToolTip::hideText();
  EXPECT_FALSE(text.contains(QChar(0x1B)) || text.contains(QChar(0x07))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("1.0\u241B]0;owned\u2407"))) << text.toStdString();

  const QTextBlock block =
      shown.findBlock(static_cast<int>(text.indexOf(QString::fromUtf8(FontFixture::kSpeaksLicence))));
  const int licence = static_cast<int>(block.text().indexOf(QString::fromUtf8(FontFixture::kSpeaksLicence)));
  ASSERT_GE(licence, 0);
  ASSERT_GT(shown.size().width(), 0);  // lays the document out
  const QTextLayout* layout = block.layout();
  const QTextLine line = layout->lineForTextPosition(licence);
  ASSERT_TRUE(line.isValid());
  const int end = licence + static_cast<int>(std::string_view(FontFixture::kSpeaksLicence).size());
  for (int i = licence + 1; i < end; ++i)
    EXPECT_LT(line.cursorToX(i), line.cursorToX(i + 1)) << "the licence reads left to right at " << i - licence;
}

// A name with a control character draws its row as one line with the control's picture,
// the pixels of a name written with the picture itself; the row's name stays the font's.
TEST_F(FontRowsOnForm, ARowShowsItsNamesControlsAsPictures) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Two\nLines", "Two\u240ALines"},
      {"Esc\x1b]0;x\x07", "Esc\u241B]0;x\u2407"},
      {"Plain Name", "Plain Name"},
  };
  // The list stands one row high: each name alone in its first row.
  auto firstRow = [this](const char* name) {
    box->Clear();
    box->AddItem(name);
    QApplication::processEvents();
    list->setCurrentIndex(QModelIndex());  // the row marked as neither current nor picked
    list->clearSelection();
    return list->viewport()->grab().toImage().copy(list->visualRect(list->model()->index(0, 0)));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(firstRow(c.name), firstRow(c.shown));
    box->Clear();
    box->AddItem(c.name);
    QApplication::processEvents();
    EXPECT_EQ(list->model()->index(0, 0).data().toString().toStdString(), c.name);
  }
}

// "Open containing folder" hands the folder to the desktop, and where nothing on it can
// show folders (Qt's offscreen platform has nothing), says so in a message that takes
// the keys.
TEST_F(FontRowsOnForm, OpeningTheFolderSaysSoWhenNothingCanShowIt) {
  const QString folder =
      QFileInfo(QString::fromStdString(fonts::FontSession::the().FacesOfFamily(FontFixture::kZeta).front().file))
          .absolutePath();
  struct Case {
    const char* what;
    bool handled;  // a program that shows folders stands behind file: URLs
  };
  const Case cases[] = {{"a program to show it", true}, {"nothing to show it", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FolderShower shower;
    if (c.handled) QDesktopServices::setUrlHandler(QStringLiteral("file"), &shower, "show");
    QMenu* menu = openMenu(Asked::RightButton, 3);
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("openFolder"))->trigger();
    menu->close();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QApplication::processEvents();
    const QList<QMessageBox*> messages = WindowOf(*form)->findChildren<QMessageBox*>(QStringLiteral("fontProblem"));
    if (c.handled) {
      EXPECT_EQ(shower.shown, QList<QUrl>{QUrl::fromLocalFile(folder)});
      EXPECT_TRUE(messages.isEmpty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1);
    QPointer<QMessageBox> message = messages.front();
    EXPECT_TRUE(message->text().contains(folder)) << message->text().toStdString();
    EXPECT_FALSE(message->isModal());
    // A message shares its parent's activation under most styles: isActiveWindow() would not tell.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == message; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !message || !message->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == WindowOf(*form); }))
        << "the window has the keys back";
    delete message;
  }
}

// An opened file of a family that is installed too, set beside the installed files: a
// byte copy of the installed regular face, a newer and an older version of it.
struct Opening {
  const char* what;
  const char* version;  // nullptr: the installed file's very bytes
};
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.what; }

class OpenedBesideInstalled : public FontRowsOnForm, public testing::WithParamInterface<Opening> {
 protected:
  void SetUp() override {
    FontRowsOnForm::SetUp();
    ASSERT_TRUE(scratch.isValid());
    installedFiles = fontconfigFiles(FontFixture::kZeta);
    ASSERT_EQ(installedFiles.size(), 2u);
    const std::string regular = *std::find_if(installedFiles.begin(), installedFiles.end(),
                                              [](const std::string& f) { return f.ends_with("zeta-regular.ttf"); });
    installedRegular = regular;
    if (GetParam().version) {
      opened = WithVersion(scratch.path(), "zeta-other.ttf", regular, GetParam().version);
    } else {
      opened = scratch.filePath(QStringLiteral("zeta-other.ttf")).toStdString();
      ASSERT_TRUE(QFile::copy(QString::fromStdString(regular), QString::fromStdString(opened)));
    }
    ASSERT_EQ(fonts::FontSession::the().OpenFontFile(opened).problem, "");
  }
  // The files fontconfig lists for `family` under the fixture's configuration.
  static std::vector<std::string> fontconfigFiles(const char* family) {
    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), QString::fromStdString(FontFixture::Get().ConfigFile()));
    list.setProcessEnvironment(env);
    list.start(QStringLiteral("fc-list"), {QString::fromUtf8(family), QStringLiteral("file")});
    EXPECT_TRUE(list.waitForFinished(60000));
    std::vector<std::string> files;
    for (QString line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      line = line.trimmed();
      if (line.endsWith(QLatin1Char(':'))) line.chop(1);
      files.push_back(line.toStdString());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  static QByteArray bytesOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir scratch;
  std::vector<std::string> installedFiles;
  std::string installedRegular, opened;
};

// The row tells of the opened file and says the family is installed too; each installed
// file follows, as the same bytes, or as a newer, older or the same version by
// fontconfig's own order (fc-query's `fontversion`) with its name table's version string
// (as fontTools reads it) and where it is.
TEST_P(OpenedBesideInstalled, ItsTooltipSetsEachInstalledFileBesideIt) {
  const QStringList lines = fontlist::FontRows::NotesOf(QString::fromUtf8(FontFixture::kZeta)).split(QLatin1Char('\n'));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.front(), QStringLiteral("打开的字体文件；同名字体也已安装"));
  EXPECT_TRUE(lines.contains(QStringLiteral("文件：") + isolated(QString::fromStdString(opened))))
      << lines.join('|').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("版本：") + isolated(QString::fromStdString(NameTableVersion(opened)))))
      << lines.join('|').toStdString();
  const int mine = FontconfigVersions(opened).front();
  for (const std::string& file : installedFiles) {
    SCOPED_TRACE(file);
    const QString path = QString::fromStdString(file);
    EXPECT_FALSE(lines.contains(QStringLiteral("文件：") + isolated(path)))
        << "the row's own files are the opened ones";
    QString expected;
    if (bytesOf(file) == bytesOf(opened)) {
      expected = QStringLiteral("已安装同一文件：%1").arg(isolated(path));
    } else {
      const int theirs = FontconfigVersions(file).front();
      const QString pattern = theirs > mine   ? QStringLiteral("已安装较新的版本：%1，位于 %2")
                              : theirs < mine ? QStringLiteral("已安装较旧的版本：%1，位于 %2")
                                              : QStringLiteral("已安装同一版本的另一文件：%1，位于 %2");
      const QString version = QString::fromStdString(NameTableVersion(file));
      expected = pattern.arg(isolated(version.isEmpty() ? QStringLiteral("未注明的版本") : version), isolated(path));
    }
    EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << " in " << lines.join('|').toStdString();
  }
  InterfaceLanguage english{QLocale(QStringLiteral("en_US"))};
  EXPECT_TRUE(fontlist::FontRows::NotesOf(QString::fromUtf8(FontFixture::kZeta))
                  .startsWith(QStringLiteral("Opened font file; a family of this name is installed too\n")));
}

// 安装 copies nothing where the installed file holds the same bytes, and says so; another
// version goes beside the installed one, and the message says which version went where
// and which stays where it was.
TEST_P(OpenedBesideInstalled, InstallingSaysWhatBecameOfEachVersion) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QMenu* menu = openMenu(Asked::RightButton, 3);
  ASSERT_TRUE(menu);
  QAction* install = menu->findChild<QAction*>(QStringLiteral("install"));
  ASSERT_TRUE(install) << "an opened file of an installed family can be installed";
  install->trigger();
  menu->close();
  qunsetenv("XDG_DATA_HOME");
  QApplication::processEvents();
  const QStringList copied = QDir(data.filePath(QStringLiteral("fonts"))).entryList(QDir::Files);
  const QList<QMessageBox*> notes = WindowOf(*form)->findChildren<QMessageBox*>(QStringLiteral("fontNote"));
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(WindowOf(*form)->findChildren<QMessageBox*>(QStringLiteral("fontProblem")).isEmpty());
  if (!GetParam().version) {
    EXPECT_EQ(copied, QStringList()) << "nothing copied";
    EXPECT_EQ(notes.front()->text(), QStringLiteral("字体“%1”已经安装：%2 与打开的文件完全相同，没有复制任何文件。")
                                         .arg(isolated(QString::fromUtf8(FontFixture::kZeta)),
                                              isolated(QString::fromStdString(installedRegular))));
  } else {
    EXPECT_EQ(copied, QStringList{QStringLiteral("zeta-other.ttf")});
    EXPECT_EQ(notes.front()->text(), QStringLiteral("已将字体“%1”（%2）安装为 %3；原先安装的那一份（%4）仍保留在 %5。")
                                         .arg(isolated(QString::fromUtf8(FontFixture::kZeta)),
                                              isolated(QString::fromStdString(NameTableVersion(opened))),
                                              isolated(data.filePath(QStringLiteral("fonts/zeta-other.ttf"))),
                                              isolated(QString::fromStdString(NameTableVersion(installedRegular))),
                                              isolated(QString::fromStdString(installedRegular))));
  }
  delete notes.front();
}

INSTANTIATE_TEST_SUITE_P(Versions, OpenedBesideInstalled,
                         testing::Values(Opening{"SameBytes", nullptr}, Opening{"Newer", "3.000"},
                                         Opening{"Older", "0.500"}),
                         [](const testing::TestParamInfo<Opening>& row) { return std::string(row.param.what); });

// A file written over between its opening and 安装 is not copied: the message names it
// and asks for it to be opened again.
TEST_F(FontRowsOnForm, InstallingAFileChangedSinceItWasOpenedCopiesNothingAndSaysSo) {
  QTemporaryDir scratch, data;
  const QString opened = scratch.filePath(QStringLiteral("opened.ttf"));
  ASSERT_TRUE(QFile::copy(
      QString::fromStdString(fonts::FontSession::the().FacesOfFamily(FontFixture::kAlpha).front().file), opened));
  ASSERT_EQ(fonts::FontSession::the().OpenFontFile(opened.toStdString()).problem, "");
  {
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray noise(file.size(), Qt::Uninitialized);
    for (char& c : noise) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    file.write(noise);
  }
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QMenu* menu = openMenu(Asked::RightButton, 0);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->findChild<QAction*>(QStringLiteral("install")));
  menu->findChild<QAction*>(QStringLiteral("install"))->trigger();
  menu->close();
  qunsetenv("XDG_DATA_HOME");
  QApplication::processEvents();
  EXPECT_EQ(QDir(data.filePath(QStringLiteral("fonts"))).entryList(QDir::Files), QStringList()) << "nothing copied";
  const QList<QMessageBox*> problems = WindowOf(*form)->findChildren<QMessageBox*>(QStringLiteral("fontProblem"));
  ASSERT_EQ(problems.size(), 1);
  EXPECT_EQ(
      problems.front()->text(),
      QStringLiteral("字体文件“%1”在打开之后已被改动或移走，没有安装任何文件。请重新打开它。").arg(isolated(opened)));
  delete problems.front();
}

}  // namespace

#include "FontRowsTest.moc"

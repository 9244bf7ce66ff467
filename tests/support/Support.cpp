/*
 * Helpers the tests share: a fixed font list, ways to reach a form's widgets, row clicks, and a
 * shown main window. Scoped objects put an application palette, language or font in place and undo
 * it on destruction. EntryShaping and PreviewLayouts each install a Qt message handler and
 * category filter in front of the ones already there. They collect one category's debug lines into
 * file-scope state, so two live instances of the same kind share it.
 */
#include "support/Support.h"

#include <QApplication>
#include <QListView>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <atomic>

#include <fontconfig/fontconfig.h>

#include "platform/fonts/StartAnswers.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/App.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/FormWidget.h"
#include "platform/desktop/Translations.h"

namespace {

constexpr char kShapingCategory[] = "quillory.widgets.entry";
// Atomic, since Qt may call the message handler from whichever thread logs.
std::atomic<long long> shapedCharacters{0};
// The handler and filter in place before EntryShaping, called on by its own and put back when it
// ends.
QtMessageHandler otherMessages = nullptr;
QLoggingCategory::CategoryFilter otherCategories = nullptr;

// Qt calls this for every existing category when it is installed and for each one made later. The
// earlier filter runs first so its settings stand, then debug is turned on for the entry category
// alone.
void showShaping(QLoggingCategory* category) {
  if (otherCategories) otherCategories(category);
  if (qstrcmp(category->categoryName(), kShapingCategory) == 0) category->setEnabled(QtDebugMsg, true);
}

// Debug lines of the entry category stop here and never reach the earlier handler; only those that
// match the pattern count. Any other message goes on unchanged.
void countShaping(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg && context.category && qstrcmp(context.category, kShapingCategory) == 0) {
    // Built once. For example, "shaped 40 characters" adds 40.
    static const QRegularExpression shaped(QStringLiteral("^shaped (\\d+) characters"));
    const QRegularExpressionMatch match = shaped.match(message);
    if (match.hasMatch()) shapedCharacters += match.captured(1).toLongLong();
    return;
  }
  if (otherMessages) otherMessages(type, context, message);
}

constexpr char kPreviewCategory[] = "quillory.widgets.preview";
std::vector<PreviewLayouts::Paint> previewPaints;
QtMessageHandler messagesBeforePreview = nullptr;
QLoggingCategory::CategoryFilter categoriesBeforePreview = nullptr;

void showPreviewLayouts(QLoggingCategory* category) {
  if (categoriesBeforePreview) categoriesBeforePreview(category);
  if (qstrcmp(category->categoryName(), kPreviewCategory) == 0) category->setEnabled(QtDebugMsg, true);
}

void collectPreviewLayouts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg && context.category && qstrcmp(context.category, kPreviewCategory) == 0) {
    // For example, a line such as `laid out 12 characters of 3 paragraphs in "Alpha" at 10.5 pt`
    // gives {12, "Alpha", 10.5}. The family takes everything between the first quote and the last
    // `" at`.
    static const QRegularExpression laidOut(QStringLiteral("^laid out (\\d+) characters .*in \"(.*)\" at (\\S+) pt$"));
    const QRegularExpressionMatch match = laidOut.match(message);
    if (match.hasMatch())
      previewPaints.push_back(
          {match.captured(1).toLongLong(), match.captured(2).toStdString(), match.captured(3).toDouble()});
    return;
  }
  if (messagesBeforePreview) messagesBeforePreview(type, context, message);
}

// A font source whose Families always answers with the names it was given.
class ListSource : public forms::FontSource {
 public:
  explicit ListSource(std::vector<std::string> names) : names_(std::move(names)) {}
  fonts::PackedTexts Families() override { return fonts::PackedTexts(names_); }

 private:
  std::vector<std::string> names_;
};
}  // namespace

FakeFonts::FakeFonts(std::vector<std::string> families) {
  forms::Screen::SetFontSource(std::make_shared<ListSource>(std::move(families)));
}
// On destruction the screen is left with no font source at all.
FakeFonts::~FakeFonts() { forms::Screen::SetFontSource(nullptr); }


QWidget* WindowOf(forms::Form& form) { return form.impl().widget(); }
const QWidget* WindowOf(const forms::Form& form) { return form.impl().widget(); }
QWidget* WidgetOf(const forms::Control& control) { return control.impl().widget; }

void ClickRow(QListView& list, int row) {
  const QModelIndex index = list.model()->index(row, 0);
  // Scrolled first, because a row out of view has a visual rectangle outside the viewport.
  list.scrollTo(index);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

std::string CaptionPrefix() {
  return "Quillory V" + forms::Str(forms::App::Major()) + "." + forms::Str(forms::App::Minor()) + "----->";
}

std::unique_ptr<Form1> ShowMainWindow(std::vector<std::string> families) {
  // The list is in place only while the window is built and shown. It goes when this function
  // returns.
  FakeFonts fonts(std::move(families));
  auto window = std::make_unique<Form1>();
  window->form.Show();
  QWidget* top = WindowOf(window->form);
  // Made active before exposure is awaited, so the first paint already sees an active window.
  QApplication::setActiveWindow(top);
  (void)QTest::qWaitForWindowExposed(top);
  QApplication::processEvents();
  return window;
}

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEC));
  p.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
  p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEC));
  p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9E));
  p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  return p;
}

AppPalette::AppPalette(const QPalette& p) : saved_(QApplication::palette()) { QApplication::setPalette(p); }
AppPalette::~AppPalette() { QApplication::setPalette(saved_); }

InterfaceLanguage::InterfaceLanguage(const QLocale& locale) {
  forms::UseLanguageOf(locale);
  forms::InstallTranslations();
}
// Back to Chinese/China, the design's language as TestMain sets it.
InterfaceLanguage::~InterfaceLanguage() { forms::UseLanguageOf(QLocale(QLocale::Chinese, QLocale::China)); }

InterfaceFont::InterfaceFont(const QLocale& locale) : saved_(QApplication::font()) {
  // fontconfig's language tags: "zh-cn", "en"; under C, fontconfig's own default.
  const QByteArray language =
      locale.language() == QLocale::C ? QByteArray("en") : locale.name().toLower().replace('_', '-').toUtf8();
  // Asks fontconfig as Qt's theme would: the interface family with the language tag, the
  // configuration's substitutions, then the defaults, in the order fontconfig needs before
  // matching.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fonts::kInterfaceFamily));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.constData()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // With no match, or a match without a family, family_ stays empty.
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
      family_ = QString::fromUtf8(reinterpret_cast<const char*>(name));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // Only the family changes; the size and every other property come from the saved font.
  QFont font = saved_;
  font.setFamily(family_);
  QApplication::setFont(font);
}
InterfaceFont::~InterfaceFont() { QApplication::setFont(saved_); }

EntryShaping::EntryShaping() {
  shapedCharacters = 0;
  otherMessages = qInstallMessageHandler(countShaping);
  // Handler first, then filter. The destructor undoes them in reverse order.
  otherCategories = QLoggingCategory::installFilter(showShaping);
}
EntryShaping::~EntryShaping() {
  QLoggingCategory::installFilter(otherCategories);
  qInstallMessageHandler(otherMessages);
}
long long EntryShaping::characters() const { return shapedCharacters; }

PreviewLayouts::PreviewLayouts() {
  // Each instance starts from an empty list.
  previewPaints.clear();
  messagesBeforePreview = qInstallMessageHandler(collectPreviewLayouts);
  categoriesBeforePreview = QLoggingCategory::installFilter(showPreviewLayouts);
}
PreviewLayouts::~PreviewLayouts() {
  QLoggingCategory::installFilter(categoriesBeforePreview);
  qInstallMessageHandler(messagesBeforePreview);
}
// Returns a copy, so later paints do not change what the caller holds.
std::vector<PreviewLayouts::Paint> PreviewLayouts::paints() const { return previewPaints; }

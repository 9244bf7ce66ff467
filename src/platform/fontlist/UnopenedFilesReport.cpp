#include "platform/fontlist/UnopenedFilesReport.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/fontlist/FontProblem.h"

namespace fontlist {

using forms::Translated;

namespace {

enum Column { kFile, kReason };

}  // namespace

UnopenedFilesReport::UnopenedFilesReport(QWidget& window)
    : QDialog(&window), heading_(new QLabel(this)), list_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("unopenedFiles"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Not modal: the form goes on answering while the report stands beside it.
  setWindowModality(Qt::NonModal);
  const QString title = Translated(Quillory::Text("无法打开的字体文件"));
  setWindowTitle(title);
  setAccessibleName(title);

  // Paths and reasons come from outside: shown as plain text, never as markup.
  heading_->setTextFormat(Qt::PlainText);
  heading_->setWordWrap(true);
  heading_->setBuddy(list_);
  list_->setObjectName(QStringLiteral("unopenedFilesList"));
  list_->setColumnCount(2);
  list_->setHeaderLabels({Translated(Quillory::Text("文件")), Translated(Quillory::Text("原因"))});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setTextElideMode(Qt::ElideMiddle);
  list_->header()->setStretchLastSection(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("unopenedFilesClose"));
  // Enter closes the report from the list too: the list leaves Enter to the dialog,
  // which presses its default button.
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ReturnKeysOnClose(*this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  const QFontMetrics metrics(font());
  resize(metrics.averageCharWidth() * 90, metrics.height() * 20);
}

UnopenedFilesReport* UnopenedFilesReport::Add(QWidget& window, const std::vector<UnopenedFile>& files) {
  // A report closed a moment ago is hidden until it is deleted: a new one takes its place.
  UnopenedFilesReport* report = nullptr;
  for (UnopenedFilesReport* shown : window.findChildren<UnopenedFilesReport*>(QString(), Qt::FindDirectChildrenOnly))
    if (shown->isVisible()) report = shown;
  if (!report) report = new UnopenedFilesReport(window);
  report->add(files);
  report->show();
  report->raise();
  // A window shown beside the active one is not given the focus by every window manager
  // (nor on an X server without one), and a report shown already is not shown again:
  // asked for, so that the keys answer the report.
  report->activateWindow();
  report->list_->setFocus();
  return report;
}

int UnopenedFilesReport::count() const { return list_->topLevelItemCount(); }

void UnopenedFilesReport::add(const std::vector<UnopenedFile>& files) {
  QTreeWidgetItem* first = nullptr;
  for (const UnopenedFile& file : files) {
    // Each cell stands alone: its control characters shown, its bidi controls closed.
    const QString path = forms::ForWindow(file.path);
    const QList<QTreeWidgetItem*> listed = list_->findItems(path, Qt::MatchExactly, kFile);
    QTreeWidgetItem* item = listed.isEmpty() ? new QTreeWidgetItem(list_) : listed.front();
    item->setText(kFile, path);
    item->setText(kReason, forms::ForWindow(file.reason));
    if (!first) first = item;
  }
  const QString heading = Translated(Quillory::Count("以下 %n 个文件无法作为字体打开：", count()));
  heading_->setText(heading);
  list_->setAccessibleName(heading);
  // The reasons stay in sight beside long paths, which are cut in their middle.
  list_->resizeColumnToContents(kFile);
  list_->setColumnWidth(kFile, std::min(list_->columnWidth(kFile), width() * 2 / 3));
  // The batch just added is where the user's eyes and a screen reader go.
  if (first) {
    list_->setCurrentItem(first);
    list_->scrollToItem(first);
  }
}

}  // namespace fontlist

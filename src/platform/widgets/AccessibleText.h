#pragma once
// What a screen reader reads and edits of a text widget of ours, as it does of Qt's own.

#include <QAccessibleWidget>

namespace forms {

// QAccessibleTextInterface and QAccessibleEditableTextInterface over a widget's whole
// text, as Qt's (private) interfaces for QLineEdit and QPlainTextEdit give them. Word,
// sentence and character boundaries are found in a window around the offset asked
// about: a screen reader asks at every caret move, and the text may be megabytes long.
class AccessibleText : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  AccessibleText(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;

  // What each widget answers: its whole text, its selection and cursor in it, and edits.
  virtual QString wholeText() const = 0;
  virtual bool isReadOnly() const = 0;
  // The selection as [start, end), empty when there is none.
  virtual std::pair<int, int> selectionRange() const = 0;
  // The box of a character in the widget's coordinates; empty when it is not shown.
  virtual QRect characterBox(int offset) const = 0;
  // The offset at a point in the widget's coordinates.
  virtual int offsetAt(QPoint point) const = 0;
  // The line shown around an offset, as [start, end); the paragraph where lines are not
  // known.
  virtual std::pair<int, int> lineAround(int offset) const = 0;
  virtual void replace(int startOffset, int endOffset, const QString& text) = 0;

  // Text
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override;

  // Editable text
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  // The segment of `type` at the offset, or the one before (-1) or after (+1) it.
  enum class Which { Before, At, After };
  QString segment(int offset, QAccessible::TextBoundaryType type, Which which, int* start, int* end) const;
};

}  // namespace forms

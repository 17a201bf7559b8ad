#include "platform/window.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/internal.h"

namespace {

// Draws a list line with its tabs expanded to the list's tab stops (Qt's
// own item drawing has no tab stops of its own).
class TabStopDelegate : public QStyledItemDelegate {
 public:
  TabStopDelegate(int pixels, QObject* parent) : QStyledItemDelegate(parent), distance(pixels) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(opt.rect.adjusted(kTextInset, 0, 0, 0)), text, LineLayout(w));
    painter->restore();
  }
  // Wide enough for the line as drawn, so that the list scrolls sideways
  // only when a line really runs past it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextLayout line(opt.text, opt.font);
    line.setTextOption(LineLayout(opt.widget));
    line.beginLayout();
    QTextLine l = line.createLine();
    if (l.isValid()) l.setLineWidth(1e6);
    line.endLayout();
    if (l.isValid())
      size.setWidth(kTextInset + static_cast<int>(std::ceil(l.naturalTextWidth())) + kTextInset);
    return size;
  }
  static constexpr int kTextInset = 2;
  int distance;
  std::vector<int> stops;  // from the list's left edge; empty: every `distance`

 private:
  QTextOption LineLayout(const QWidget* w) const {
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(distance);
    if (!stops.empty()) {
      // Stops are given from the list's left edge; a line starts at the
      // viewport's edge plus the inset.
      int origin = kTextInset;
      if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        origin += view->viewport()->mapTo(view, QPoint(0, 0)).x();
      QList<qreal> array;
      for (int s : stops) array.append(s - origin);
      layout.setTabArray(array);
    }
    return layout;
  }
};

}  // namespace

QAbstractItemDelegate* NewTabStopDelegate(QObject* parent) {
  return new TabStopDelegate(kDefaultTabStopPixels, parent);
}

void VControl::SetTabStopWidth(int pixels) {
  const int distance = pixels > 0 ? pixels : kDefaultTabStopPixels;
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) e->setTabStopDistance(distance);
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) {
      d->distance = distance;
      l->viewport()->update();
    }
}

void VControl::SetTabStops(const std::vector<int>& pixelsFromLeft) {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) {
      d->stops = pixelsFromLeft;
      l->viewport()->update();
    }
}

std::vector<int> VControl::TabStops() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) return d->stops;
  return {};
}

int VControl::TabStopWidth() const {
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) return static_cast<int>(e->tabStopDistance() + 0.5);
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) return d->distance;
  return 0;
}

// The first entry of a sorted list at which test turns true (test is false
// for the entries before it and true from there on); the count when none.
template <class Test>
static int FirstWhere(const VControl& c, int low, Test test) {
  int high = c.GetCount();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (test(Lower(c.GetItemText(mid))))
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

// A sorted list orders its entries by their text in ASCII lower case, as
// compared byte by byte; an entry goes after the entries equal to it, so
// equal entries keep the order they came in. The list stays in that order
// as long as entries only come through AddString and AddStrings and leave
// through DeleteString: then an entry's place is found by halving, and
// filling a list of n entries takes n log n, not n squared.
int VControl::SortedIndexFor(const std::string& text) const {
  const std::string key = Lower(text);
  auto after = [&key](const std::string& item) { return item > key; };
  if (!sortBroken_) return FirstWhere(*this, 0, after);
  // An entry put where the caller said may stand out of order: the first
  // entry greater than the new one, as a walk from the top finds it.
  const int n = GetCount();
  for (int i = 0; i < n; ++i)
    if (after(Lower(GetItemText(i)))) return i;
  return n;
}

int VControl::AddString(const std::string& text) {
  int at = (tpl_.flags & CF_SORT) ? SortedIndexFor(text) : GetCount();
  return InsertEntries(at, {text});
}

int VControl::AddStrings(const std::vector<std::string>& texts) {
  if (GetCount() < 0) return -1;
  if (texts.empty()) return 0;
  if (!(tpl_.flags & CF_SORT))
    return InsertEntries(GetCount(), texts) < 0 ? -1 : static_cast<int>(texts.size());
  if (sortBroken_) {
    for (const std::string& text : texts)
      if (AddString(text) < 0) return -1;
    return static_cast<int>(texts.size());
  }
  // The new entries sorted once (stably: equal ones in the order given),
  // then merged into the list: each goes after the list's entries equal to
  // it, which is where adding them one by one would put them.
  std::vector<std::pair<std::string, int>> keyed;
  keyed.reserve(texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) keyed.emplace_back(Lower(texts[k]), static_cast<int>(k));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Runs of new entries that go between the same two entries of the list,
  // each inserted whole, from the last run backwards so that the places of
  // the runs before it stay as found.
  std::vector<std::pair<int, std::vector<std::string>>> runs;
  int low = 0;
  for (const auto& [key, k] : keyed) {
    low = FirstWhere(*this, low, [&key = key](const std::string& item) { return item > key; });
    if (runs.empty() || runs.back().first != low) runs.emplace_back(low, std::vector<std::string>());
    runs.back().second.push_back(texts[k]);
  }
  for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    if (InsertEntries(run->first, run->second) < 0) return -1;
  return static_cast<int>(texts.size());
}

int VControl::InsertString(int index, const std::string& text) {
  const int at = InsertEntries(index, {text});
  // An entry put into a sorted list where the caller said may break its
  // order; from then on places are found by a walk, as the list stands.
  if (at >= 0 && (tpl_.flags & CF_SORT) && !sortBroken_) {
    const std::string key = Lower(text);
    if ((at > 0 && Lower(GetItemText(at - 1)) > key) ||
        (at + 1 < GetCount() && key > Lower(GetItemText(at + 1))))
      sortBroken_ = true;
  }
  return at;
}

int VControl::InsertEntries(int index, const std::vector<std::string>& texts) {
  QStringList entries;
  entries.reserve(static_cast<int>(texts.size()));
  for (const std::string& text : texts) entries.append(QStr(text));
  ++suppressNotify_;
  int result = -1;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index < 0 || index > l->count()) index = l->count();
    l->insertItems(index, entries);
    result = index;
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    QString keep = c->currentText();
    if (index < 0 || index > c->count()) index = c->count();
    bool hadNone = c->currentIndex() < 0;
    c->insertItems(index, entries);
    if (hadNone) {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(keep);
    }
    result = index;
  }
  --suppressNotify_;
  return result;
}

int VControl::DeleteString(int index) {
  ++suppressNotify_;
  int result = -1;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index >= 0 && index < l->count()) {
      delete l->takeItem(index);
      result = l->count();
    }
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index >= 0 && index < c->count()) {
      // The toolkit shows the entry that moves into the removed one's place
      // (or the one that now stands at the selection) in the edit; an
      // editable combo keeps its text instead (platform/window.h).
      const QString keep = c->currentText();
      const bool removesSelected = index == c->currentIndex();
      c->removeItem(index);
      if (c->isEditable()) {
        if (removesSelected) c->setCurrentIndex(-1);
        c->setEditText(keep);
      }
      result = c->count();
    }
  }
  if (result == 0) sortBroken_ = false;
  --suppressNotify_;
  return result;
}

void VControl::ResetContent() {
  sortBroken_ = false;
  ++suppressNotify_;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) l->clear();
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    c->clear();
    if (c->isEditable()) c->setEditText(QString());
  }
  --suppressNotify_;
}

int VControl::GetCount() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_)) return l->count();
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return c->count();
  return -1;
}

int VControl::GetCurSel() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    auto sel = l->selectedItems();
    return sel.isEmpty() ? -1 : l->row(sel.first());
  }
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return c->currentIndex();
  return -1;
}

int VControl::SetCurSel(int index) {
  ++suppressNotify_;
  int result = -1;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index >= 0 && index < l->count()) {
      l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      l->scrollToItem(l->item(index));
      result = index;
    } else {
      l->clearSelection();
      l->setCurrentRow(-1);
    }
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index >= 0 && index < c->count()) {
      c->setCurrentIndex(index);
      result = index;
    } else {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(QString());
    }
  }
  --suppressNotify_;
  return result;
}

bool VControl::GetItemSel(int index) const {
  auto* l = qobject_cast<QListWidget*>(widget_);
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

int VControl::SetItemSel(int index, bool select) {
  auto* l = qobject_cast<QListWidget*>(widget_);
  if (!l || index < -1 || index >= l->count()) return -1;
  ++suppressNotify_;
  if (index == -1) {
    if (select)
      l->selectAll();
    else
      l->clearSelection();
  } else {
    l->item(index)->setSelected(select);
  }
  --suppressNotify_;
  return 0;
}

int VControl::GetSelCount() const {
  auto* l = qobject_cast<QListWidget*>(widget_);
  return l ? static_cast<int>(l->selectedItems().size()) : -1;
}

std::string VControl::GetItemText(int index) const {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    return index >= 0 && index < l->count() ? FromQStr(l->item(index)->text()) : std::string();
  if (auto* c = qobject_cast<QComboBox*>(widget_))
    return index >= 0 && index < c->count() ? FromQStr(c->itemText(index)) : std::string();
  return std::string();
}

// The first entry after startAfter, wrapping round once, whose lower-case
// text passes match; -1 when none does.
template <class Match>
static int FindItem(const VControl& c, int startAfter, Match match) {
  int n = c.GetCount();
  if (n <= 0) return -1;
  int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (match(Lower(c.GetItemText(i)))) return i;
  }
  return -1;
}

// In a list in sorted order the entries that match stand together, from
// `first` up to `end`: the first of them after startAfter, wrapping round
// once, is found without a walk. -1 when none matches.
static int FirstInRange(int n, int startAfter, int first, int end) {
  if (first >= end) return -1;
  const int from = (startAfter < -1 || startAfter >= n) ? 0 : startAfter + 1;
  return std::max(first, from) < end ? std::max(first, from) : first;
}

bool VControl::InSortedOrder() const { return (tpl_.flags & CF_SORT) && !sortBroken_; }

int VControl::FindString(int startAfter, const std::string& prefix) const {
  std::string p = Lower(prefix);
  auto starts = [&p](const std::string& item) { return item.compare(0, p.size(), p) == 0; };
  if (!InSortedOrder()) return FindItem(*this, startAfter, starts);
  // The entries that start with the prefix follow each other from the
  // first one not less than it.
  const int first = FirstWhere(*this, 0, [&p](const std::string& item) { return item >= p; });
  const int end = FirstWhere(*this, first, [&starts](const std::string& item) { return !starts(item); });
  return FirstInRange(GetCount(), startAfter, first, end);
}

int VControl::FindStringExact(int startAfter, const std::string& text) const {
  std::string t = Lower(text);
  if (!InSortedOrder())
    return FindItem(*this, startAfter, [&t](const std::string& item) { return item == t; });
  const int first = FirstWhere(*this, 0, [&t](const std::string& item) { return item >= t; });
  const int end = FirstWhere(*this, first, [&t](const std::string& item) { return item > t; });
  return FirstInRange(GetCount(), startAfter, first, end);
}

int VControl::SelectString(int startAfter, const std::string& prefix) {
  int i = FindString(startAfter, prefix);
  if (i >= 0) SetCurSel(i);
  return i;
}

int VControl::GetTopIndex() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
  }
  return 0;
}

void VControl::SetTopIndex(int index) {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (index >= 0 && index < l->count()) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

void VControl::ShowDropDown(bool show) {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (show)
      c->showPopup();
    else
      c->hidePopup();
  }
}

/*
 * Keeps a list of named rows with at most one meant to be selected, and tells the parent of
 * selections and deletions by system command. Each row carries its own rectangle in widget
 * coordinates; scrolling shifts those rectangles, and painting, hit testing and accessibility read
 * them directly, so there is no separate scroll offset. Adding or deleting a row runs LayOutRows,
 * which rebuilds the rectangles and sets the scroll bar, whose position comes back through
 * OnSysCommand to ScrollTo. New rows come from AddRow or from the name entry, which BeginNameEntry
 * opens and FinishNameEntry turns into a row.
 */
#include "skin/lists/CVixListBox.h"

#include "macros/MacroIds.h"
#include "skin/Skin.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/LeadingNumber.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace torvik {

namespace {

constexpr int kRowLeft = 4;
constexpr int kRowTop = 5;
constexpr int kNewRowLeft = 3;
constexpr int kRightMargin = 2;
// Room the name entry leaves at the right when the scroll bar is hidden.
constexpr int kEntryRightGap = 26;
constexpr int kEntryFontHeight = 16;
// The bottom gap a row appended below a full list leaves.
constexpr int kNewRowBottomGap = 20;
// Extra shift at the smallest scroll position.
constexpr int kFirstPositionShift = 8;
// A name is shortened by at most this many characters per painting.
constexpr int kMaxCutsPerPaint = 4;

// "Macro" -> "Macro(1)", "Macro(1)" -> "Macro(2)": the name before the first "(" with the number
// after it, one higher.
QString NextName(const QString& name) {
    const qsizetype open = name.indexOf(u'(');
    if (open < 0) {
        return name + "(1)";
    }
    // The characters after the "(" without the name's last one (normally the ")").
    const QString number = name.mid(open + 1, std::max<qsizetype>(0, name.size() - open - 2));
    return name.left(open) + "(" + QString::number(LeadingNumber(number) + 1) + ")";
}

} // namespace

CVixListBox::CVixListBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CVixListBox::SetBackgroundImage(std::optional<QImage> picture) {
    background_ = std::move(picture);
    update();
}

// The bar is created once and reused when the pictures change. It needs its control id, by which
// OnSysCommand knows its messages, and stays hidden until LayOutRows finds the rows too tall for
// the list.
void CVixListBox::SetScrollImages(ScrollImages images) {
    if (scrollBar_ == nullptr) {
        scrollBar_ = new CVixScrollCtrl(this);
        SetControlId(scrollBar_, kScrollBarControlId);
        scrollBar_->hide();
    }
    PlaceScrollBar(*scrollBar_, std::move(images), kRowHeight);
}

void CVixListBox::SetRowText(std::int32_t id, const QString& text) {
    for (CBoxItem& row : rows_) {
        // Comparing the text first spares a repaint when nothing changes.
        if (row.id == id && row.text != text) {
            row.text = text;
            update();
        }
    }
}

const CBoxItem* CVixListBox::SelectedRow() const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [](const CBoxItem& row) { return row.selected; });
    return found == rows_.end() ? nullptr : &*found;
}

// Finds the place below the last row and, when a row does not fit there, moves the existing rows
// up to make room, so calling it can change the list.
Rect32 CVixListBox::NextRowRect() {
    const int right = width() - kRightMargin;
    if (rows_.empty()) {
        return {kNewRowLeft, 0, right, kRowHeight};
    }
    const int bottom = rows_.back().rect.bottom;
    const int clientBottom = height();
    int top = bottom;
    if (bottom + kRowHeight > clientBottom) {
        // The last row's bottom lands exactly on the new top. With a bottom of 195 in a list 200
        // high the rows move by -15, to 180, and 200 - 20 is 180 too. A second call then moves
        // them by 0, so opening the entry and finishing it do not shift the rows twice.
        MoveRows(-(bottom - clientBottom + kNewRowBottomGap));
        update();
        top = clientBottom - kNewRowBottomGap;
    }
    return {kNewRowLeft, top, right, top + kRowHeight};
}

// The name is taken as it stands; only names typed into the entry go through MakeUnique.
void CVixListBox::AddRow(const QString& name, std::int32_t id) {
    for (CBoxItem& row : rows_) {
        row.selected = false;
    }
    CBoxItem row;
    row.rect = NextRowRect();
    row.text = name;
    row.id = id;
    AppendSelected(std::move(row));
}

// Callers clear the other rows' selection first, since this sets only the new row's flag.
void CVixListBox::AppendSelected(CBoxItem row) {
    row.selected = true;
    // Read before the row is moved into rows_, for use in the notification.
    const std::int32_t id = row.id;
    rows_.push_back(std::move(row));
    LayOutRows();
    NotifySelected(id);
}

// The row must not be in rows_ yet, or it would clash with itself. After a rename the rows already
// passed may hold the new name, so passes repeat until one finds no clash: with "Macro(1)" and
// "Macro" present, a new "Macro" becomes "Macro(1)" in the first pass, "Macro(2)" in the second,
// and the third confirms it.
void CVixListBox::MakeUnique(CBoxItem& row) const {
    bool clash = true;
    while (clash) {
        clash = false;
        for (const CBoxItem& other : rows_) {
            if (other.text != row.text) {
                continue;
            }
            const QString renamed = NextName(row.text);
            if (renamed == row.text) {
                return; // only a number too large to count on can map to itself
            }
            row.text = renamed;
            clash = true;
        }
    }
}

void CVixListBox::BeginNameEntry() {
    // Asking for a new name while the entry is open finishes that entry instead of opening
    // another.
    if (FinishNameEntry()) {
        return;
    }
    Rect32 place = NextRowRect();
    // isHidden() tells whether the bar itself was hidden, so the answer also holds while the
    // list's window is not on screen.
    const bool barShown = scrollBar_ != nullptr && !scrollBar_->isHidden();
    // In a list 200 wide the row ends at 198; with the bar hidden the entry ends at 172.
    place.right -= barShown ? scrollBar_->width() : kEntryRightGap;
    // The entry is made once and then reused, which also keeps returnPressed connected a single
    // time.
    if (nameEdit_ == nullptr) {
        nameEdit_ = new CVixEdit(this);
        nameEdit_->SetFontHeight(kEntryFontHeight);
        // The new row's name: read as the list it names a row of.
        nameEdit_->setAccessibleName(accessibleName());
        nameEdit_->hide();
        connect(nameEdit_, &QLineEdit::returnPressed, this, [this] { FinishNameEntry(); });
    }
    nameEdit_->setGeometry(place.left, place.top, place.right - place.left,
                           place.bottom - place.top);
    nameEdit_->show();
    nameEdit_->setFocus();
}

// Returns true when an entry was open, whether or not a row came of it; mousePressEvent and
// BeginNameEntry then do nothing more.
bool CVixListBox::FinishNameEntry() {
    if (nameEdit_ == nullptr || nameEdit_->isHidden()) {
        return false;
    }
    const QString name = nameEdit_->text();
    // An empty name asks for no id and adds no row. When no id can be had for a typed name, no row
    // is added either and the text stays in the entry.
    const std::optional<std::int32_t> id = name.isEmpty() ? std::nullopt : NewRowId();
    if (id) {
        for (CBoxItem& row : rows_) {
            row.selected = false;
        }
        CBoxItem row;
        row.rect = NextRowRect();
        row.id = *id;
        row.text = name;
        MakeUnique(row);
        AppendSelected(std::move(row));
        nameEdit_->clear();
    }
    // The keys come back to the list, on the new row, as Tab would bring them.
    if (nameEdit_->hasFocus()) {
        setFocus(Qt::TabFocusReason);
    }
    // Hiding comes after the focus test: Qt takes the focus from a widget being hidden, and
    // hasFocus() would then no longer tell that the entry had it.
    nameEdit_->hide();
    update();
    return true;
}

// Gathers the ids of the other holders, when a source for them is set, and of this list's rows, so
// that the new id can differ from them all.
std::optional<std::int32_t> CVixListBox::NewRowId() const {
    std::vector<std::int32_t> inUse =
        idsHeldElsewhere_ ? idsHeldElsewhere_() : std::vector<std::int32_t>{};
    for (const CBoxItem& row : rows_) {
        inUse.push_back(row.id);
    }
    return NewMacroId(inUse);
}

void CVixListBox::DeleteSelectedRow() {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [](const CBoxItem& row) { return row.selected; });
    if (found == rows_.end()) {
        return;
    }
    // Kept as an index because erasing invalidates the iterator, and the neighbour is found from
    // it afterwards.
    const auto index = static_cast<std::size_t>(found - rows_.begin());
    // Sent while the row is still in rows_, so its id still belongs to a row of the list.
    SendSysCommand(parentWidget(), kListRowDeleting, found->id);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    std::int32_t selectedId = 0;
    if (!rows_.empty()) {
        // The row that moved into the gap is selected, or the new last row when the end was
        // deleted: removing index 2 of three rows leaves two, and min(2, 1) gives 1.
        CBoxItem& neighbour = rows_[std::min(index, rows_.size() - 1)];
        neighbour.selected = true;
        selectedId = neighbour.id;
    }
    // An emptied list reports id 0.
    NotifySelected(selectedId);
    LayOutRows();
    update();
}

// Places the rows afresh from the top, which discards any shift made by MoveRows; the scroll bar
// then sets the scroll position again.
void CVixListBox::LayOutRows() {
    const int right = width() - kRightMargin;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int top = kRowTop + kRowHeight * static_cast<int>(i);
        rows_[i].rect = {kRowLeft, top, right, top + kRowHeight};
    }
    if (scrollBar_ == nullptr) {
        return;
    }
    if (!rows_.empty() && rows_.back().rect.bottom > height()) {
        const int count = static_cast<int>(rows_.size());
        scrollBar_->show();
        // The maximum goes in before the position, so that the position is set against the current
        // row count.
        scrollBar_->SetMaximum(count);
        // The bar reports the position back, which scrolls the last row into view.
        scrollBar_->SetPosition(count - 1);
    } else {
        scrollBar_->hide();
    }
}

bool CVixListBox::OnSysCommand(int wParam, qintptr lParam) {
    if (wParam != kScrollBarControlId) {
        return false;
    }
    ScrollTo(static_cast<int>(lParam));
    return true;
}

void CVixListBox::ScrollTo(int position) {
    const int visibleRows = height() / kRowHeight;
    // The bar's maximum is the row count, one past the last row: its end shows the last row.
    position = std::min(position, static_cast<int>(rows_.size()) - 1);
    // Positions below the number of whole rows that fit leave the rows where they are. An empty
    // list also ends here, its position being -1, before rows_ is indexed.
    if (position < visibleRows) {
        return;
    }
    const int shift = position == visibleRows ? kFirstPositionShift : 0;
    // The shift is relative to where the row stands now: in a list 200 high a bottom at 245 moves
    // the rows by -45, and asking for the same position again moves them by 0.
    MoveRows(height() - rows_[static_cast<std::size_t>(position)].rect.bottom + shift);
    update();
}

void CVixListBox::MoveRows(int dy) {
    for (CBoxItem& row : rows_) {
        row.rect.top += dy;
        row.rect.bottom += dy;
    }
}

// The three accessors here index rows_ unchecked, so the row must be from 0 to one below the row
// count.
QString CVixListBox::AccessibleRowText(int row) const {
    return rows_[static_cast<std::size_t>(row)].text;
}

bool CVixListBox::AccessibleRowSelected(int row) const {
    return rows_[static_cast<std::size_t>(row)].selected;
}

QRect CVixListBox::AccessibleRowRect(int row) const {
    const Rect32& r = rows_[static_cast<std::size_t>(row)].rect;
    // Rect32 ends are exclusive, while QRect built from two points includes both, hence the -1:
    // left 4 and right 198 give a width of 194.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// An index that matches no row, such as -1, clears the selection.
void CVixListBox::SelectOnly(int index) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].selected = static_cast<int>(i) == index;
    }
}

int CVixListBox::RowAt(QPoint point) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Rect32& r = rows_[i].rect;
        // Right and bottom are exclusive, so a point on the border of two touching rows belongs to
        // the lower one only.
        if (point.x() >= r.left && point.x() < r.right && point.y() >= r.top &&
            point.y() < r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CVixListBox::NotifySelected(std::int32_t id) {
    SendSysCommand(parentWidget(), kListRowSelected, id);
}

bool CVixListBox::event(QEvent* event) {
    focusRing_.Follow(*event, *this);
    return DispatchMessage(event, *this) || QWidget::event(event);
}

void CVixListBox::keyPressEvent(QKeyEvent* event) {
    // Arrow keys can carry the keypad modifier, on the keypad and on macOS, so it is let through.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            MoveSelection(event->key() == Qt::Key_Up ? -1 : 1);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void CVixListBox::MoveSelection(int by) {
    const CBoxItem* selected = SelectedRow();
    const int count = static_cast<int>(rows_.size());
    const int from = selected != nullptr ? static_cast<int>(selected - rows_.data()) : -1;
    // With nothing selected, Down starts at the first row and Up at the last. An empty list takes
    // this branch too, so clamp is not reached with an upper bound of -1.
    const int to = from < 0 ? (by > 0 ? 0 : count - 1) : std::clamp(from + by, 0, count - 1);
    // At either end the clamp gives the same row back, and the parent is not told again.
    if (count == 0 || to == from) {
        return;
    }
    SelectOnly(to);
    const Rect32& row = rows_[static_cast<std::size_t>(to)].rect;
    if (scrollBar_ != nullptr && scrollBar_->isVisible() &&
        (row.top < 0 || row.bottom > height())) {
        // The bar's position ends that row at the bottom of the list.
        const int visibleRows = height() / kRowHeight;
        // A row above the view needs the position of the row that will be lowest: with 8 whole
        // rows visible, going up to row 2 asks for 9, so that rows 2 to 9 show.
        scrollBar_->SetPosition(row.top < 0 ? to + visibleRows - 1 : to);
    }
    update();
    NotifySelected(rows_[static_cast<std::size_t>(to)].id);
}

void CVixListBox::mousePressEvent(QMouseEvent* event) {
    // While a name is being entered, a left press finishes the entry and selects nothing itself.
    if (event->button() != Qt::LeftButton || FinishNameEntry()) {
        return;
    }
    const int index = RowAt(event->position().toPoint());
    if (index >= 0) {
        SelectOnly(index);
        update();
    }
}

// The press only highlights; the parent hears of the choice here. The row is looked up again
// because the pointer may have moved to another one, and a release off the rows reports nothing.
void CVixListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int index = RowAt(event->position().toPoint());
    if (index >= 0) {
        SelectOnly(index);
        update();
        NotifySelected(rows_[static_cast<std::size_t>(index)].id);
    }
}

void CVixListBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (background_) {
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }
    // Rows use the plain default font, not a skin font.
    const QFont rowFont = font();
    const QFontMetrics metrics(rowFont);
    for (CBoxItem& row : rows_) {
        const int room = row.rect.right - row.rect.left;
        // A few characters per painting, so a long name gives way over successive repaints.
        for (int cut = 0; cut < kMaxCutsPerPaint && metrics.horizontalAdvance(row.text) > room;
             ++cut) {
            // The cut stays in the row, so the next painting goes on from the shorter name: one
            // ten characters too long takes three paintings, losing four, four and two.
            row.text.chop(1);
        }
        DrawSkinText(painter, row.text, row.selected ? row.selectedColor : row.normalColor, false,
                     true, row.rect.left, row.rect.top, row.rect.right, row.rect.bottom, &rowFont);
    }
    // Painted last, so that the background and the rows do not cover the ring.
    focusRing_.Paint(painter, rect());
}

} // namespace torvik

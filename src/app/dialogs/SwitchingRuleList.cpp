/*
 * Draws the rules as rows of one height and keeps two indexes into them: the selected row and the
 * first one shown. Mouse, keyboard and SetRows change the selection through Select, which scrolls
 * the row into view and then calls the selection handler. The wheel and the scroll bar move only
 * the view, through ScrollTo, which keeps first_ and the bar's thumb in step. No row is removed
 * here: Delete calls a handler, and the rows change when SetRows is called.
 */
#include "app/dialogs/SwitchingRuleList.h"

#include "app/dialogs/SwitchingDialogLayout.h"
#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/lists/CVixScrollCtrl.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace torvik {

namespace {

using namespace switching_layout::colors;

const QColor kSelectedRow(0x23, 0x27, 0x2D);
const QColor kInitialBox(0x2A, 0x2E, 0x35); // behind the initial of an application without icon
const QColor kFocusFrame(0x6E, 0x80, 0x00);

constexpr int kIconSize = 16;
constexpr int kInset = 8;
constexpr int kGap = 8;
constexpr int kFontHeight = 13;

} // namespace

SwitchingRuleList::SwitchingRuleList(int rowHeight, QWidget* parent)
    : QWidget(parent), rowHeight_(rowHeight), font_(SkinFont(LoadSkinFont(), kFontHeight)) {
    setFocusPolicy(Qt::StrongFocus);
    scrollBar_ = new CVixScrollCtrl(this);
    SetControlId(scrollBar_, kScrollBarControlId);
    // Stays hidden until UpdateScrollBar finds more rows than fit.
    scrollBar_->hide();
}

void SwitchingRuleList::SetRows(std::vector<RuleRow> rows) {
    // Copied before rows_ is replaced, because selected_ indexes the old rows.
    const QString selectedApplication =
        selected_ >= 0 ? rows_[static_cast<std::size_t>(selected_)].application : QString();
    // With row 4 selected and three new rows this gives 2; with no new rows it gives -1, no
    // selection.
    int selected = std::min(selected_, static_cast<int>(rows.size()) - 1);
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const RuleRow& row) {
        return row.application == selectedApplication;
    });
    if (!selectedApplication.isEmpty() && same != rows.end()) {
        selected = static_cast<int>(same - rows.begin());
    }
    rows_ = std::move(rows);
    // Comes before Select, which compares the row with first_ and needs it already clamped to the
    // new row count.
    UpdateScrollBar();
    Select(selected);
    update();
}

// An index out of range clears the selection. The handler is called even when the row stays the
// same, since SetRows may have changed what stands in it.
void SwitchingRuleList::Select(int row) {
    selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
    if (selected_ >= 0) {
        if (selected_ < first_) {
            ScrollTo(selected_);
        } else if (selected_ >= first_ + VisibleRows()) {
            // Scrolls just far enough to make the row the last one shown: with 6 visible rows,
            // selecting row 9 puts row 4 at the top.
            ScrollTo(selected_ - VisibleRows() + 1);
        }
    }
    update();
    if (hasFocus()) {
        AnnounceFocusOnChild(this, selected_);
    }
    if (onSelectionChanged_) {
        onSelectionChanged_();
    }
}

// The row must exist; there is no range check.
QString SwitchingRuleList::AccessibleRowText(int row) const {
    const RuleRow& rule = rows_[static_cast<std::size_t>(row)];
    return rule.name + ", " + rule.profile;
}

// In the list's own coordinates. Rows scrolled out of view get a rectangle outside the list: row 2
// with first_ at 5 and rows of 22 pixels starts at -66.
QRect SwitchingRuleList::AccessibleRowRect(int row) const {
    return QRect(0, (row - first_) * rowHeight_, RowsWidth(), rowHeight_);
}

// Counts whole rows only, so a height of 134 with rows of 22 gives 6. At least 1, so that
// scrolling still works in a list lower than one row.
int SwitchingRuleList::VisibleRows() const {
    return std::max(1, height() / rowHeight_);
}

int SwitchingRuleList::RowsWidth() const {
    // Asks isHidden rather than isVisible, which is also false while the dialog itself is not
    // shown yet.
    return !scrollBar_->isHidden() ? width() - scrollBar_->width() : width();
}

// Fits the bar to the row count. Its range is the number of rows that do not fit, which is also
// the largest valid first row: 10 rows with 6 visible give 0 to 4.
void SwitchingRuleList::UpdateScrollBar() {
    const int hidden = static_cast<int>(rows_.size()) - VisibleRows();
    if (hidden <= 0) {
        scrollBar_->hide();
        first_ = 0;
        return;
    }
    // Saved before the bar is placed, because the report from placing it can change first_.
    const int first = std::min(first_, hidden);
    if (scrollBar_->isHidden()) {
        PlaceScrollBar(*scrollBar_, MacroScrollImages(), rowHeight_); // reports a start of its own
        scrollBar_->show();
    }
    scrollBar_->SetMinimum(0);
    scrollBar_->SetMaximum(hidden);
    // No valid first row is -1, so ScrollTo cannot return early and sets the position anew.
    first_ = -1; // the bar's thumb follows too
    ScrollTo(first);
}

void SwitchingRuleList::ScrollTo(int first) {
    const int last = std::max(0, static_cast<int>(rows_.size()) - VisibleRows());
    first = std::clamp(first, 0, last);
    // Both must match: first_ may already be right while the bar's thumb is elsewhere.
    if (first == first_ && (scrollBar_->isHidden() || scrollBar_->Position() == first)) {
        return;
    }
    // Must be stored before SetPosition, or the bar's report would find the old value and scroll
    // again.
    first_ = first;
    if (!scrollBar_->isHidden()) {
        scrollBar_->SetPosition(first); // reports back here, and finds nothing left to do
    }
    update();
}

bool SwitchingRuleList::OnSysCommand(int wParam, qintptr lParam) {
    if (wParam == kScrollBarControlId) {
        ScrollTo(static_cast<int>(lParam));
        return true;
    }
    return false;
}

bool SwitchingRuleList::event(QEvent* event) {
    // A message handled by DispatchMessage stops here; other events go on to QWidget, which calls
    // the paint, mouse and key handlers below.
    return DispatchMessage(event, *this) || QWidget::event(event);
}

void SwitchingRuleList::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font_);
    if (rows_.empty()) {
        painter.setPen(kTextDim);
        painter.drawText(rect(), Qt::AlignCenter,
                         QStringLiteral("No application has a profile of its own yet."));
    }
    for (int i = first_; i < static_cast<int>(rows_.size()) && i < first_ + VisibleRows(); ++i) {
        const QRect rowRect(0, (i - first_) * rowHeight_, RowsWidth(), rowHeight_);
        PaintRow(painter, rows_[static_cast<std::size_t>(i)], rowRect, i == selected_);
    }
    if (hasFocus()) {
        painter.setPen(kFocusFrame);
        painter.setBrush(Qt::NoBrush);
        // A one pixel pen draws on the right and bottom edges too, so the frame is made a pixel
        // smaller to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Lays the row out from both ends: icon at the left, profile at the right, and the names in what
// remains. In a row 490 wide with a profile 80 wide, the profile starts at 401, the name at 32,
// and the name has 361 pixels.
void SwitchingRuleList::PaintRow(QPainter& painter, const RuleRow& row, const QRect& rect,
                                 bool selected) const {
    if (selected) {
        painter.fillRect(rect, kSelectedRow);
        painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), kAccent);
    }
    const QRect icon(rect.left() + kInset, rect.top() + (rect.height() - kIconSize) / 2, kIconSize,
                     kIconSize);
    if (!row.icon.isNull()) {
        row.icon.paint(&painter, icon, Qt::AlignCenter,
                       row.profileDisabled ? QIcon::Disabled : QIcon::Normal);
    } else {
        painter.fillRect(icon, kInitialBox);
        painter.setPen(row.profileDisabled ? kTextOff : kTextDim);
        painter.drawText(icon, Qt::AlignCenter, row.name.left(1).toUpper());
    }

    const QFontMetrics metrics(font_);
    const QColor nameColor = row.profileDisabled ? kTextOff : selected ? kTextBright : kText;
    const QColor noteColor = row.profileDisabled ? kTextOff : kTextDim;
    const QString profile =
        row.profileDisabled ? row.profile + QStringLiteral(" (disabled)") : row.profile;
    // A pixel spare: the advance is rounded, and eliding wants the text's exact width.
    const int profileWidth = std::min(metrics.horizontalAdvance(profile) + 1, rect.width() / 2);
    const QRect profileRect(rect.right() - kInset - profileWidth, rect.top(), profileWidth,
                            rect.height());
    painter.setPen(row.profileDisabled ? kTextOff : selected ? kAccent : kText);
    painter.drawText(profileRect, Qt::AlignRight | Qt::AlignVCenter,
                     metrics.elidedText(profile, Qt::ElideRight, profileWidth));

    // The name, then the rule's own name when it reads differently.
    const int left = icon.right() + 1 + kGap;
    const int room = profileRect.left() - kGap - left;
    const QString name = metrics.elidedText(row.name, Qt::ElideRight, room);
    painter.setPen(nameColor);
    painter.drawText(QRect(left, rect.top(), room, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     name);
    // Ignores case, so a rule for "firefox" shown as "Firefox" is not written twice.
    if (row.name.compare(row.application, Qt::CaseInsensitive) != 0) {
        const int used = metrics.horizontalAdvance(name) + kGap;
        painter.setPen(noteColor);
        painter.drawText(QRect(left + used, rect.top(), std::max(0, room - used), rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(row.application, Qt::ElideRight, room - used));
    }
}

void SwitchingRuleList::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int y = event->position().toPoint().y();
    const int row = first_ + y / rowHeight_;
    // Division rounds towards zero, so a negative y would otherwise hit the first row. The last
    // test rejects the strip below the last whole row: at 134 high and 22 a row, y 133 gives row 6
    // of rows 0 to 5.
    if (y >= 0 && row < static_cast<int>(rows_.size()) && row < first_ + VisibleRows()) {
        Select(row);
    }
}

void SwitchingRuleList::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one wheel notch, positive when turned away from the user; 240 moves the
    // view up two rows.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        ScrollTo(first_ - steps);
    }
    // Accepted even at the ends of the list, so the wheel does not go on to the parent widget.
    event->accept();
}

void SwitchingRuleList::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(rows_.size());
    switch (event->key()) {
    case Qt::Key_Up:
        // Without a selection Up starts at the last row and Down at the first. In an empty list
        // both come to -1, which Select takes as none.
        Select(selected_ < 0 ? count - 1 : std::max(0, selected_ - 1));
        return;
    case Qt::Key_Down:
        Select(std::min(count - 1, selected_ + 1));
        return;
    case Qt::Key_Home:
        Select(count > 0 ? 0 : -1);
        return;
    case Qt::Key_End:
        Select(count - 1);
        return;
    case Qt::Key_Delete:
        if (selected_ >= 0 && onDeletePressed_) {
            onDeletePressed_();
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SwitchingRuleList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus frame is drawn only while the list has focus, so gaining or losing it needs a
    // repaint.
    update();
}

void SwitchingRuleList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace torvik

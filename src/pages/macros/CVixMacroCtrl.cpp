#include "pages/macros/CVixMacroCtrl.h"

#include "pages/keys/KeyNames.h"
#include "skin/Skin.h"
#include "skin/WarningMessage.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/buttons/CVixMenu.h"
#include "skin/lists/CVixEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <limits>

namespace torvik {

namespace {

const QColor kSelectedColor(221, 255, 0);
const QColor kRowColor(190, 190, 190);
constexpr int kFontHeight = 13;
constexpr int kDelayEditFontHeight = 13;
// Within a row, from x0 (two pixels right of its left edge).
constexpr int kNameLeft = 15;
constexpr int kDelayLeft = 120;
constexpr int kDelayRight = 172;
constexpr int kNamelessDelayRight = 52;
constexpr int kMarkerWidth = 10;
constexpr int kMarkerInset = 6;

struct MouseText {
    std::uint16_t code;
    const char* press;
    const char* release;
};

constexpr MouseText kMouseTexts[] = {
    {MouseCode::Left, "Left button Down", "Left button Up"},
    {MouseCode::Right, "Right button Down", "Right button Up"},
    {MouseCode::Middle, "Middle button Down", "Middle button Up"},
    {MouseCode::Forward, "Forward button Down", "Forward button Up"},
    {MouseCode::Back, "Back button Down", "Back button Up"},
    {MouseCode::WheelDown, "Scroll wheel Down", "Scroll wheel Down"},
    {MouseCode::WheelUp, "Scroll wheel Up", "Scroll wheel Up"},
};

bool IsWheel(std::uint16_t code) {
    return code == MouseCode::WheelDown || code == MouseCode::WheelUp;
}

// The mouse text of a row, or null for a key row. Button codes count only as a press or a
// release; wheel codes in any state.
const MouseText* MouseTextOf(std::uint16_t code, std::uint8_t state) {
    const bool pressOrRelease =
        state == std::uint8_t(EventState::Press) || state == std::uint8_t(EventState::Release);
    if (!pressOrRelease && !IsWheel(code)) {
        return nullptr;
    }
    const auto* found = std::find_if(std::begin(kMouseTexts), std::end(kMouseTexts),
                                     [code](const MouseText& text) { return text.code == code; });
    return found == std::end(kMouseTexts) ? nullptr : found;
}

// The mouse events the "Insert mouse event" sub-menu offers: a sub-menu per button, whose items
// follow its own id: Down, Up, Click (the wheel: Down, Up).
struct MouseMenu {
    int id;
    const char* text;
    std::uint16_t code;
};

constexpr MouseMenu kMouseMenus[] = {
    {7, "Left button", MouseCode::Left},      {11, "Right button", MouseCode::Right},
    {15, "Middle button", MouseCode::Middle}, {19, "Forward button", MouseCode::Forward},
    {23, "Back button", MouseCode::Back},     {27, "Scroll wheel", 0},
};
constexpr int kWheelMenuId = 27;
constexpr int kWheelDownItem = 28;
constexpr int kWheelUpItem = 29;

// The typed delay as atoi reads it: the leading digits, none giving 0; a number too large for a
// delay gives the largest one rather than failing to 0.
std::int32_t LeadingDelay(const QString& text) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            break;
        }
        value = std::min(value * 10 + (c.unicode() - u'0'), kLargest);
    }
    return static_cast<std::int32_t>(value);
}

void MoveRows(CMacro& macro, int dy) {
    for (CEventItem& row : macro.events) {
        row.rect.top += dy;
        row.rect.bottom += dy;
    }
}

} // namespace

QString MacroEventName(std::uint16_t code, std::uint8_t state) {
    if (const MouseText* text = MouseTextOf(code, state)) {
        return state == std::uint8_t(EventState::Release) ? text->release : text->press;
    }
    return KeyName(code);
}

CVixMacroCtrl::CVixMacroCtrl(QWidget* parent) : QWidget(parent), macros_(this) {
    setFocusPolicy(Qt::StrongFocus);
}

int CVixMacroCtrl::AccessibleRowCount() const {
    const CMacro* macro = CurrentMacro();
    return macro != nullptr ? static_cast<int>(macro->events.size()) : 0;
}

QString CVixMacroCtrl::AccessibleRowText(int row) const {
    const CEventItem& event = CurrentMacro()->events[static_cast<std::size_t>(row)];
    const QString delay = QString("%1 ms").arg(event.delay);
    QString name = MacroEventName(event.code, event.state);
    if (name.isEmpty()) {
        return delay;
    }
    // Key rows show their press or release as a marker only.
    if (MouseTextOf(event.code, event.state) == nullptr) {
        if (event.state == std::uint8_t(EventState::Press)) {
            name += " Down";
        } else if (event.state == std::uint8_t(EventState::Release)) {
            name += " Up";
        }
    }
    return name + ", " + delay;
}

bool CVixMacroCtrl::AccessibleRowSelected(int row) const {
    return CurrentMacro()->events[static_cast<std::size_t>(row)].selected != 0;
}

QRect CVixMacroCtrl::AccessibleRowRect(int row) const {
    const Rect32& r = CurrentMacro()->events[static_cast<std::size_t>(row)].rect;
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void CVixMacroCtrl::SetBackgroundImage(std::optional<QImage> picture) {
    background_ = std::move(picture);
    update();
}

void CVixMacroCtrl::SetScrollImages(ScrollImages images) {
    if (scrollBar_ == nullptr) {
        scrollBar_ = new CVixScrollCtrl(this);
        SetControlId(scrollBar_, kScrollBarControlId);
    }
    PlaceScrollBar(*scrollBar_, std::move(images), kRowHeight);
}

void CVixMacroCtrl::BuildMenu() {
    if (menu_ != nullptr) {
        return;
    }
    menu_ =
        new CVixMenu("menu", QRect(0, 0, kMenuWidth, 20), this, static_cast<int>(SteadyTicks()));
    menu_->AddItem(RecordBefore, "Start record before event");
    menu_->AddItem(RecordAfter, "Start record after event");
    menu_->AddItem(InsertMouseEvent, "Insert mouse event");
    menu_->AddItem(InsertDelay, "Insert delay");
    menu_->AddItem(EditDelay, "Edit delay");
    menu_->AddItem(DeleteEvent, "Delete");
    for (const MouseMenu& mouse : kMouseMenus) {
        menu_->AddSubItem(mouse.id, InsertMouseEvent, mouse.text);
    }
    // The rows' texts must fit whatever face the desktop gives "Arial": at least the set widths,
    // wider for the widest text and the rows' margins.
    const auto fitTexts = [this](int menuId, int leastWidth) {
        const int width =
            std::max(leastWidth, menu_->TextWidth(menuId) + CVixMenu::kRowTextMargins);
        (menuId == menu_->Id() ? menu_ : menu_->GetSubMenu(menuId))->setGeometry(0, 0, width, 20);
    };
    fitTexts(menu_->Id(), kMenuWidth);
    fitTexts(InsertMouseEvent, kMouseEventMenuWidth);
    for (const MouseMenu& mouse : kMouseMenus) {
        if (mouse.id == kWheelMenuId) {
            menu_->AddSubSubItem(kWheelDownItem, mouse.id, "Down");
            menu_->AddSubSubItem(kWheelUpItem, mouse.id, "Up");
        } else {
            menu_->AddSubSubItem(mouse.id + 1, mouse.id, "Down");
            menu_->AddSubSubItem(mouse.id + 2, mouse.id, "Up");
            menu_->AddSubSubItem(mouse.id + 3, mouse.id, "Click");
        }
    }
}

void CVixMacroCtrl::SelectMacro(const QString& name, std::int32_t id) {
    // An open delay entry belongs to the row it was opened on, here and now.
    CommitDelayEdit();
    const CMacro& macro = macros_.SelectMacro(name.toStdU16String(), id);
    if (scrollBar_ != nullptr) {
        scrollBar_->SetMaximum(static_cast<int>(macro.events.size()));
        scrollBar_->SetPosition(scrollBar_->Minimum());
    }
    update();
}

void CVixMacroCtrl::DeleteMacro(std::int32_t id) {
    CommitDelayEdit();
    macros_.DeleteMacro(id);
    update();
}

Rect32 CVixMacroCtrl::ClientRect() const {
    return {0, 0, width(), height()};
}

void CVixMacroCtrl::RowsOverflow(int lastIndex) {
    // Hidden by its owner, not merely on a page that is not shown: a recording goes on there.
    if (scrollBar_ != nullptr && !scrollBar_->isHidden()) {
        scrollBar_->SetMaximum(PositionShowing(lastIndex));
        scrollBar_->SetPosition(PositionShowing(lastIndex));
        scrollBar_->update();
    }
}

void CVixMacroCtrl::ShowRow(int index) {
    if (scrollBar_ != nullptr) {
        // A macro made in a taller editor tells of no overflow until its own view is full.
        scrollBar_->SetMaximum(std::max(scrollBar_->Maximum(), PositionShowing(index)));
        scrollBar_->SetPosition(PositionShowing(index));
    }
}

void CVixMacroCtrl::ScrollTo(int position) {
    CMacro* macro = CurrentMacro();
    if (macro == nullptr) {
        return;
    }
    const int count = static_cast<int>(macro->events.size());
    if (count == 0) {
        return;
    }
    // Rows scroll within what this control shows, whatever editor the macro was made in: a view
    // taller than this one would keep its last rows below the control.
    const int viewBottom = height();
    const int visible = viewBottom / kRowHeight;
    if (count < visible) {
        // Every row fits: they go back to their unscrolled places, also when rows were deleted
        // from a view scrolled down.
        MoveRows(*macro, kRowTopMargin - macro->events.front().rect.top);
        return;
    }
    // Position p ends row p - 1 at the bottom of the view: the smallest position, the number of
    // rows the view holds, shows the first rows, and the event count shows the last. With as many
    // rows as the view holds the last row comes first (std::clamp must not be given bounds in
    // that order).
    const int bottomRow = std::min(std::max(position - 1, visible - 1), count - 1);
    MoveRows(*macro, viewBottom - macro->events[bottomRow].rect.bottom);
}

bool CVixMacroCtrl::OnSysCommand(int wParam, qintptr lParam) {
    if (wParam == kScrollBarControlId) {
        ScrollTo(static_cast<int>(lParam));
        update();
        return true;
    }
    if (wParam == kMenuClosing) {
        SendSysCommand(parentWidget(), kMenuClosing, lParam);
        return true;
    }
    const bool fromMenu =
        (menu_ != nullptr && wParam == menu_->Id()) ||
        std::any_of(std::begin(kMouseMenus), std::end(kMouseMenus),
                    [wParam](const MouseMenu& mouse) { return mouse.id == wParam; });
    if (fromMenu) {
        RunCommand(static_cast<int>(lParam));
        update();
        return true;
    }
    return false;
}

void CVixMacroCtrl::RunCommand(int item) {
    // Every command may move the selection or the rows: an open delay entry goes to its own row
    // first.
    CommitDelayEdit();
    CMacro* macro = CurrentMacro();
    if (item == RecordAfter) {
        // Asked for even without a macro: the page records nothing then.
        insertMode_ = InsertMode::AfterSelection;
        SendSysCommand(parentWidget(), kStartRecordingCommand, 2);
        return;
    }
    if (macro == nullptr) {
        return;
    }
    switch (item) {
    case RecordBefore: {
        insertMode_ = InsertMode::AfterSelection;
        // The row before the selected one takes the selection; from the first row none stays
        // selected, so the keys go in front.
        const int selected = macro->FirstSelected();
        for (CEventItem& row : macro->events) {
            row.selected = 0;
        }
        if (selected > 0) {
            macro->events[selected - 1].selected = 1;
        }
        SendSysCommand(parentWidget(), kStartRecordingCommand, 1);
        return;
    }
    case InsertDelay:
    case EditDelay:
        OpenDelayEdit();
        return;
    case DeleteEvent:
        DeleteSelectedEvent(*macro);
        return;
    case kWheelDownItem:
        Insert(std::uint8_t(EventKind::Wheel), MouseCode::WheelDown,
               std::uint8_t(EventState::Press));
        return;
    case kWheelUpItem:
        Insert(std::uint8_t(EventKind::Wheel), MouseCode::WheelUp, std::uint8_t(EventState::Press));
        return;
    default:
        break;
    }
    for (const MouseMenu& mouse : kMouseMenus) {
        const int action = item - mouse.id;
        if (mouse.id == kWheelMenuId || action < 1 || action > 3) {
            continue;
        }
        const auto kind = std::uint8_t(EventKind::MouseButton);
        if (action != 2) {
            Insert(kind, mouse.code, std::uint8_t(EventState::Press));
        }
        if (action != 1) {
            Insert(kind, mouse.code, std::uint8_t(EventState::Release));
        }
        return;
    }
}

void CVixMacroCtrl::Insert(std::uint8_t kind, std::uint16_t code, std::uint8_t state) {
    if (AddEvent(*CurrentMacro(), kind, code, state, 0, InsertMode::AfterSelection) < 0) {
        ShowWarning(this, MacroFullText());
    }
}

QString CVixMacroCtrl::MacroFullText() {
    return QString("The macro is full: a macro holds at most %1 events.").arg(kMaxMacroEvents);
}

void CVixMacroCtrl::OpenDelayEdit() {
    const CMacro* macro = CurrentMacro();
    const int selected = macro != nullptr ? macro->FirstSelected() : -1;
    if (selected < 0) {
        return;
    }
    if (delayEdit_ == nullptr) {
        delayEdit_ = new CVixEdit(this);
        delayEdit_->SetDigitsOnly(true);
        delayEdit_->setAccessibleName("Delay (ms)");
        delayEdit_->SetFontHeight(kDelayEditFontHeight);
    }
    const Rect32& row = macro->events[selected].rect;
    delayEdit_->setGeometry(row.left + kDelayLeft, row.top + 2, kDelayRight - kDelayLeft,
                            row.bottom - row.top - 2);
    delayEdit_->show();
    delayEdit_->setFocus();
}

bool CVixMacroCtrl::CommitDelayEdit() {
    if (delayEdit_ == nullptr || !delayEdit_->isVisible()) {
        return false;
    }
    const QString text = delayEdit_->text();
    if (!text.isEmpty()) {
        CMacro* macro = CurrentMacro();
        const int selected = macro != nullptr ? macro->FirstSelected() : -1;
        if (selected >= 0) {
            macro->events[selected].delay = LeadingDelay(text);
        }
        delayEdit_->clear();
    }
    // The keys come back to the events, as Tab would bring them.
    if (delayEdit_->hasFocus()) {
        setFocus(Qt::TabFocusReason);
    }
    delayEdit_->hide();
    update();
    return true;
}

void CVixMacroCtrl::SelectRowAt(QPoint point) {
    CMacro* macro = CurrentMacro();
    if (macro == nullptr) {
        return;
    }
    const auto hit =
        std::find_if(macro->events.begin(), macro->events.end(), [point](const CEventItem& row) {
            return point.x() >= row.rect.left && point.x() < row.rect.right &&
                   point.y() >= row.rect.top && point.y() < row.rect.bottom;
        });
    if (hit == macro->events.end()) {
        return;
    }
    for (CEventItem& row : macro->events) {
        row.selected = 0;
    }
    hit->selected = 1;
    update();
}

void CVixMacroCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (!CommitDelayEdit()) {
            SelectRowAt(point);
        }
        return;
    }
    if (event->button() == Qt::RightButton) {
        OpenMenuAt(point, false);
    }
}

void CVixMacroCtrl::OpenMenuAt(QPoint point, bool forKeyboard) {
    if (recording_) {
        return;
    }
    BuildMenu();
    if (menu_->isVisible()) {
        menu_->Close();
    }
    const QPoint global = mapToGlobal(point);
    menu_->ShowAt(MenuAnchor::TopLeft, global.x(), global.y());
    if (forKeyboard) {
        menu_->HighlightItem(RecordBefore);
    }
}

void CVixMacroCtrl::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (held == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        MoveSelection(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    if ((held == Qt::NoModifier && event->key() == Qt::Key_Menu) ||
        (held == Qt::ShiftModifier && event->key() == Qt::Key_F10)) {
        const CMacro* macro = CurrentMacro();
        const int selected = macro != nullptr ? macro->FirstSelected() : -1;
        const Rect32 row = selected >= 0 ? macro->events[selected].rect : Rect32{0, 0, 0, 0};
        OpenMenuAt(QPoint(row.left, row.bottom), true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CVixMacroCtrl::MoveSelection(int by) {
    CMacro* macro = CurrentMacro();
    const int count = macro != nullptr ? static_cast<int>(macro->events.size()) : 0;
    if (count == 0) {
        return;
    }
    const int from = macro->FirstSelected();
    const int to = from < 0 ? (by > 0 ? 0 : count - 1) : std::clamp(from + by, 0, count - 1);
    if (to == from) {
        return;
    }
    for (CEventItem& row : macro->events) {
        row.selected = 0;
    }
    macro->events[to].selected = 1;
    const Rect32& row = macro->events[to].rect;
    if (row.top < 0) {
        // Scrolled so that the row stands at the top.
        ShowRow(std::min(count - 1, to + height() / kRowHeight - 1));
    } else if (row.bottom > height()) {
        ShowRow(to);
    }
    update();
}

void CVixMacroCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectRowAt(event->position().toPoint());
    }
}

bool CVixMacroCtrl::event(QEvent* event) {
    focusRing_.Follow(*event, *this);
    return DispatchMessage(event, *this) || QWidget::event(event);
}

void CVixMacroCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setClipRect(0, 0, width() - kScrollBarWidth, height());
    // Fractional device ratios scale the sharp picture down.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (background_) {
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }
    PaintRows(painter);
    focusRing_.Paint(painter, QRect(0, 0, width() - kScrollBarWidth, height()));
}

void CVixMacroCtrl::PaintRows(QPainter& painter) const {
    const CMacro* macro = CurrentMacro();
    if (macro == nullptr) {
        return;
    }
    const QFont font = SkinFont("Arial", kFontHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const CEventItem& row : macro->events) {
        const Rect32& r = row.rect;
        if (r.bottom < 0 || r.top > height()) {
            continue;
        }
        const QColor color = row.selected != 0 ? kSelectedColor : kRowColor;
        const int x0 = r.left + 2;
        const QString delay = QString("%1 ms").arg(row.delay);
        const QString name = MacroEventName(row.code, row.state);
        if (name.isEmpty()) {
            DrawSkinText(painter, delay, color, false, true, x0, r.top, x0 + kNamelessDelayRight,
                         r.bottom, &font);
            continue;
        }
        painter.setPen(QPen(kRowColor, 1));
        const int top = r.top + kMarkerInset;
        const int bottom = r.bottom - kMarkerInset;
        if (MouseTextOf(row.code, row.state) != nullptr) {
            const int middle = (r.top + r.bottom) / 2;
            painter.drawLine(x0, middle, x0 + kMarkerWidth, middle);
        } else if (row.state == std::uint8_t(EventState::Press)) {
            painter.drawPolyline(QPolygon({QPoint(x0, top), QPoint(x0 + kMarkerWidth / 2, bottom),
                                           QPoint(x0 + kMarkerWidth, top)}));
        } else if (row.state == std::uint8_t(EventState::Release)) {
            painter.drawPolyline(QPolygon({QPoint(x0, bottom), QPoint(x0 + kMarkerWidth / 2, top),
                                           QPoint(x0 + kMarkerWidth, bottom)}));
        }
        DrawSkinText(painter, name, color, false, true, x0 + kNameLeft, r.top, x0 + kDelayLeft,
                     r.bottom, &font);
        DrawSkinText(painter, delay, color, false, true, x0 + kDelayLeft, r.top, x0 + kDelayRight,
                     r.bottom, &font);
    }
}

} // namespace torvik

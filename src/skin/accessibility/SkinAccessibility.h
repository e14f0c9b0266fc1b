#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace torvik {

// What a screen reader is told a skinned control is, where its class alone does not say: a
// button that is one of a group of choices, a page's tab, a picture that only shows something.
enum class ControlRole { ByClass, RadioButton, PageTab, Graphic };

// Installs the interfaces of the skinned controls for screen readers; once per program, before
// the first window shows (later calls do nothing).
void InstallSkinAccessibility();

// The control's name (the text its window's layout table holds for it) and, optionally, its role.
void DescribeControl(QWidget* control, const QString& name,
                     ControlRole role = ControlRole::ByClass);
ControlRole RoleOf(const QWidget* control);
// The names of the parts a control shows that are no widgets (the thumbs of a slider).
void DescribeParts(QWidget* control, const QStringList& names);
QString PartName(const QWidget* control, int part);

// Announcements to screen readers; nothing happens while none listens.
void AnnounceValue(QWidget* control, const QVariant& value);
// child: the index of a part the control shows (a thumb, a row), from 0.
void AnnounceChildValue(QWidget* control, int child, const QVariant& value);
void AnnounceState(QWidget* control, QAccessible::State changed);
void AnnounceFocusOnChild(QWidget* control, int child);
void AnnounceEvent(QWidget* control, QAccessible::Event event);
// Tests: every announcement goes to the listener too, also where no platform bridge listens
// (null removes it).
void SetAnnouncementListener(std::function<void(QAccessibleEvent* event)> listener);

} // namespace torvik

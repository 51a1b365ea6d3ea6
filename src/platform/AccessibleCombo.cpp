// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/AccessibleCombo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

// A drop-down list as Qt describes one (a list child, a text child when editable, the popup
// actions), named by its accessible name.
class TAccessibleCombo : public QAccessibleWidget {
public:
    // Registers the activated(int) signal as the one that controls this interface.
    explicit TAccessibleCombo(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QComboBox* Combo() const { return static_cast<QComboBox*>(object()); }

    // An accessible name, when set, is the Name. Without one, the Name falls back to the current
    // entry, as Qt's own interface does. Value is always the entry or the typed text.
    QString text(QAccessible::Text t) const override
    {
        QComboBox* combo = Combo();
        switch (t) {
        case QAccessible::Name:
            if (!combo->accessibleName().isEmpty())
                return combo->accessibleName();
            return Value(combo);
        case QAccessible::Value:
            return Value(combo);
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Children are numbered alike in child() and indexOfChild(): 0 is the popup's list view
    // (always present), and 1 is the line edit, which exists only when the box is editable.
    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        QComboBox* combo = Combo();
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo->view());
        if (index == 1 && combo->isEditable())
            return QAccessible::queryAccessibleInterface(combo->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QComboBox* combo = Combo();
        if (child->object() == combo->view())
            return 0;
        if (combo->isEditable() && child->object() == combo->lineEdit())
            return 1;
        return -1;
    }

    // Only the text child is hit-tested. The screen point is mapped into the line edit's own
    // coordinates before the check.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // (x, y) is a point on the screen.
        QComboBox* combo = Combo();
        if (combo->isEditable() && combo->lineEdit()->rect().contains(combo->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // An editable list passes its focus to its text: that is where typing goes.
        return Combo()->isEditable() ? child(1) : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Reported as expanded exactly while the popup's list view is visible.
        s.expanded = Combo()->view()->isVisible();
        s.editable = Combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    // Both the "show menu" and "press" actions toggle the popup; any other action name is ignored.
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        QComboBox* combo = Combo();
        if (combo->view()->isVisible())
            combo->hidePopup();
        else
            combo->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // An editable box reports the text as typed, which may match no entry in the list.
    static QString Value(const QComboBox* combo)
    {
        return combo->isEditable() ? combo->lineEdit()->text() : combo->currentText();
    }
};

} // namespace

// Qt calls the factory with each class name up an object's meta-object chain, so subclasses of
// QComboBox get this interface too. Returning nullptr for other classes leaves them to Qt's own
// interfaces.
QAccessibleInterface* AccessibleComboFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(object);
    return combo ? new TAccessibleCombo(combo) : nullptr;
}

void InstallAccessibleComboNames()
{
    // The static flag makes later calls do nothing; otherwise the same factory would be installed
    // a second time.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&AccessibleComboFactory);
}

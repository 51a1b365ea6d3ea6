// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/CatalogueBox.h"

#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/PaletteTone.h"
#include "profiles/CatalogueDelegate.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace cataloguegeometry {

// Worked values for 20-pixel rows: 5 rows give 100, below 363, so the height is (5 + 1) * 20 =
// 120; 30 rows give 600, so the height is capped at 362.
int FillHeight(int rows)
{
    return rows * liststyle::kRowHeight < 363 ? (rows + 1) * liststyle::kRowHeight : 362;
}

// For 5 rows, 100 is at most 386, giving 100 + 20 = 120; for 30 rows, 600 exceeds 386, giving 386.
int FitHeight(int rows)
{
    return rows * liststyle::kRowHeight <= 386 ? rows * liststyle::kRowHeight + liststyle::kRowHeight : 386;
}

} // namespace cataloguegeometry

TCatalogueList::TCatalogueList(QWidget* parent)
    : QListView(parent)
{
    // IsProfileBoxControl compares against this name, so a press inside the list counts as inside
    // the profile box only while the name stays as it is.
    setObjectName(QStringLiteral("lst1"));
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent turns into hover
    // highlighting.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
}

// The base handler is not called, so a press never changes the selection by itself; the owner
// decides what it does.
void TCatalogueList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown(event->position().toPoint());
    event->accept();
}

// Each left release reports a click, which the box answers by refitting, so the list follows a
// header toggled on the press.
void TCatalogueList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick();
    event->accept();
}

void TCatalogueList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a button-down as well.
    if (event->button() == Qt::LeftButton) {
        if (OnMouseDown)
            OnMouseDown(event->position().toPoint());
        if (OnDblClick)
            OnDblClick(event->position().toPoint());
    }
    event->accept();
}

// Hover: the row under the pointer becomes current, the row Enter acts on; moving over empty space
// keeps the last one.
void TCatalogueList::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index != currentIndex())
        setCurrentIndex(index);
    event->accept();
}

// Enter and Escape are consumed only when a handler is set; otherwise they go to the list view
// like any other key.
void TCatalogueList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnEnter) {
        OnEnter();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && OnEscape) {
        OnEscape();
        event->accept();
        return;
    }
    // The base class moves the current row for the arrow and page keys; comparing with the row
    // before reports only real moves.
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before && OnClick)
        OnClick();
}

TCatalogueBox::TCatalogueBox(QLineEdit* edt1, QToolButton* imgbtn1, TCatalogueList* lst1,
                             std::function<QString()> settingsPath, QObject* parent)
    : QObject(parent)
    , m_edt1(edt1)
    , m_imgbtn1(imgbtn1)
    , m_lst1(lst1)
    , m_settingsPath(std::move(settingsPath))
{
    // These are the names the application-wide filter looks for, so presses on the edit and the
    // button do not close the list.
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_imgbtn1->setObjectName(QStringLiteral("imgbtn1"));
    m_lst1->setModel(&m_model);
    // Parented to the list, so Qt deletes the delegate with it.
    m_lst1->setItemDelegate(new TCatalogueDelegate(m_lst1));
    m_lst1->hide();

    // The list's light face, on a light palette only: a dark one keeps its own (with its light
    // text, a light face would not be readable).
    if (!IsDarkPalette(m_lst1->palette())) {
        QPalette palette = m_lst1->palette();
        palette.setColor(QPalette::Base, liststyle::kCatalogueBackground);
        m_lst1->setPalette(palette);
        palette = m_edt1->palette();
        palette.setColor(QPalette::Base, liststyle::kCatalogueBackground);
        m_edt1->setPalette(palette);
    }

    // The callbacks capture this, so the box must stay alive while the list can still deliver
    // events.
    m_lst1->OnMouseDown = [this](QPoint pos) { lst1MouseDown(pos); };
    m_lst1->OnDblClick = [this](QPoint pos) { lst1DblClick(pos); };
    m_lst1->OnClick = [this] { lst1Click(); };
    m_lst1->OnEnter = [this] { lst1Enter(); };
    m_lst1->OnEscape = [this] { lst1Escape(); };
    connect(m_imgbtn1, &QToolButton::clicked, this, &TCatalogueBox::imgbtn1Click);
    // A click in another application never reaches this application's event filter, so losing
    // activation closes the list instead.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            ApplicationDeactivate();
    });
    // One application-wide filter sees the clicks on edt1 as well as those outside.
    qApp->installEventFilter(this);
}

TCatalogueBox::~TCatalogueBox()
{
    // The filter sits on the application object, which outlives the box, so it must be taken off
    // here.
    qApp->removeEventFilter(this);
}

QString TCatalogueBox::StoredName() const
{
    // The path is asked for on every read, so the name comes from the current file; a missing key
    // yields the profile box's default.
    return TIniFile(m_settingsPath())
        .ReadString(settings::kSection, settings::kFormatName, settings::kFormatNameProfileBoxDefault);
}

void TCatalogueBox::FillCatalogue()
{
    // Hidden before the model resets. Placement uses FillTop: with the bottom edge at 500 and a
    // height of 120, the top is 500 - 36 - 120 = 344.
    m_lst1->hide();
    m_model.Fill(TIniFile(m_settingsPath()));
    const int height = cataloguegeometry::FillHeight(m_model.Count());
    m_lst1->setGeometry(m_lst1->x(), cataloguegeometry::FillTop(m_bottomEdge, height), m_lst1->width(), height);
    m_edt1->setText(StoredName());
    Highlight(m_edt1->text());
}

void TCatalogueBox::SaveCategoryStates()
{
    TIniFile settings(m_settingsPath());
    m_model.SaveCategoryStates(settings);
}

void TCatalogueBox::FitCatalogue()
{
    // With the bottom edge at 500 and a height of 120, the top is 380, so the list's bottom stays
    // on the edge as it grows or shrinks.
    const int height = cataloguegeometry::FitHeight(m_model.Count());
    m_lst1->setGeometry(m_lst1->x(), cataloguegeometry::FitTop(m_bottomEdge, height), m_lst1->width(), height);
}

void TCatalogueBox::Highlight(const QString& name)
{
    // Only rows now in the model are found: a profile under a collapsed header has no row, so the
    // highlight is cleared, and the first row with equal text wins, header or profile.
    const int row = m_model.FindRow(name.trimmed());
    if (row < 0) {
        m_lst1->clearSelection();
        m_lst1->setCurrentIndex(QModelIndex());
        return;
    }
    m_lst1->setCurrentIndex(m_model.index(row));
    m_lst1->scrollTo(m_model.index(row));
}

void TCatalogueBox::imgbtn1Click()
{
    // The button toggles; opening first reloads the edit's text from the settings, so it shows the
    // stored profile.
    if (m_lst1->isVisible()) {
        m_lst1->hide();
        return;
    }
    m_edt1->setText(StoredName());
    Highlight(m_edt1->text());
    FitCatalogue();
    m_lst1->show();
    m_lst1->raise();
    m_lst1->setFocus();
}

void TCatalogueBox::edt1DblClick()
{
    if (m_lst1->isVisible()) {
        m_lst1->hide();
        return;
    }
    m_edt1->setText(StoredName());
    Highlight(m_edt1->text());
    m_lst1->show();
    m_lst1->raise();
    m_lst1->setFocus();
}

void TCatalogueBox::edt1Click()
{
    if (m_lst1->isVisible()) {
        m_lst1->hide();
        return;
    }
    // Only the highlight follows the stored name here; the edit's text is left as it is.
    Highlight(StoredName());
    // Sized before the pointer moves, so the pointer lands on the row where it ends up.
    FitCatalogue();
    m_lst1->show();
    m_lst1->raise();
    const QModelIndex current = m_lst1->currentIndex();
    if (current.isValid()) {
        m_lst1->scrollTo(current);
        // Because hover makes the row under the pointer current, the pointer is moved onto the
        // current row so the stored profile stays highlighted.
        QCursor::setPos(m_lst1->viewport()->mapToGlobal(m_lst1->visualRect(current).center()));
    }
    m_lst1->setFocus();
}

// A press toggles a header when it lands on its expand sign, and picks a profile at once, before
// the release.
void TCatalogueBox::lst1MouseDown(QPoint pos)
{
    const QModelIndex index = m_lst1->indexAt(pos);
    if (!index.isValid())
        return;
    const int row = index.row();
    // x below 20 covers the sign: the delegate draws it 3 + 1 pixels in from the row's left edge,
    // 16 pixels wide.
    if (m_model.Info(row).IsCategory && pos.x() < 20 && pos.y() <= m_lst1->visualRect(index).bottom())
        m_model.Toggle(row);
    if (m_model.Info(row).IsProfile)
        Pick(row);
}

// Anywhere on a header row, a double click toggles the header and refits the list.
void TCatalogueBox::lst1DblClick(QPoint pos)
{
    const QModelIndex index = m_lst1->indexAt(pos);
    if (!index.isValid() || !m_model.Info(index.row()).IsCategory)
        return;
    m_model.Toggle(index.row());
    FitCatalogue();
}

void TCatalogueBox::lst1Click()
{
    FitCatalogue();
}

// A category row toggles and refits; a row that is neither a profile nor a category does nothing.
void TCatalogueBox::lst1Enter()
{
    const QModelIndex index = m_lst1->currentIndex();
    if (!index.isValid())
        return;
    if (m_model.Info(index.row()).IsProfile) {
        Pick(index.row());
    } else if (m_model.Info(index.row()).IsCategory) {
        m_model.Toggle(index.row());
        FitCatalogue();
    }
}

// Focus returns to the edit, so the keyboard stays in the profile box after the list closes.
void TCatalogueBox::lst1Escape()
{
    m_lst1->hide();
    m_edt1->setFocus();
}

void TCatalogueBox::Pick(int row)
{
    // The code is category * 100 + index, as text: category 3, index 7 gives "307". Both values
    // are stored before OnPick runs, so its handler already reads the new choice from the
    // settings.
    const QString name = m_model.Text(row);
    const QString code = QString::number(m_model.Info(row).Code);
    TIniFile settings(m_settingsPath());
    settings.WriteString(settings::kSection, settings::kFormatName, name);
    settings.WriteString(settings::kSection, settings::kFormatCode, code);
    if (OnPick)
        OnPick(name, code);
    m_edt1->setText(name);
    m_lst1->hide();
}

void TCatalogueBox::ApplicationDeactivate()
{
    m_lst1->hide();
}

namespace {

// The widget or one of its parents is one of the profile box's three controls.
bool IsProfileBoxControl(const QWidget* widget)
{
    // Walks up through the parents, so a press on a child of the list, such as its viewport or
    // scroll bar, counts as inside; names are compared without regard to case.
    for (; widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        for (const char* own : {"lst1", "imgbtn1", "edt1"})
            if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

} // namespace

bool TCatalogueBox::eventFilter(QObject* watched, QEvent* event)
{
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                         || event->type() == QEvent::MouseButtonDblClick;
    if (!mouseEvent)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // m_edt1Pressed records a left press that began on the edit. A release counts as a click only
    // if it is a left release inside the edit's rect, so dragging off the box cancels the click.
    if (watched == m_edt1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_edt1Pressed = mouse->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonRelease:
            if (m_edt1Pressed && mouse->button() == Qt::LeftButton
                && m_edt1->rect().contains(mouse->position().toPoint())) {
                m_edt1Pressed = false;
                edt1Click();
            }
            break;
        case QEvent::MouseButtonDblClick:
            // Clearing the flag stops the release that follows a double click from counting as
            // another click.
            m_edt1Pressed = false;
            if (mouse->button() == Qt::LeftButton)
                edt1DblClick();
            break;
        default:
            break;
        }
    }
    // An application-wide filter also sees objects that are not widgets, so the type is checked
    // before the cast; any left press outside the three controls closes the open list.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        if (mouse->button() == Qt::LeftButton && m_lst1->isVisible()
            && !IsProfileBoxControl(static_cast<QWidget*>(watched)))
            m_lst1->hide();
    }
    // Always false, so every event still reaches its target and the edit and the button keep their
    // own handling.
    return false;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "profiles/CatalogueModel.h"

#include <QListView>
#include <QObject>

#include <functional>

class QLineEdit;
class QToolButton;

// Height and placement of the catalogue list for n rows of 20 pixels. The list grows
// upwards from a fixed bottom edge; the fill places it 36 pixels higher than a fit.
namespace cataloguegeometry {
// After a fill: (n + 1) * 20 while n * 20 is below 363, else 362.
int FillHeight(int rows);
// FitCatalogue: n * 20 + 20 while n * 20 is at most 386, else 386.
int FitHeight(int rows);
inline int FillTop(int bottomEdge, int height) { return bottomEdge - 36 - height; }
inline int FitTop(int bottomEdge, int height) { return bottomEdge - height; }
} // namespace cataloguegeometry

// The catalogue list lst1: shows the catalogue model's rows and reports the mouse to its
// owner; hover moves the highlight. It makes no decision of its own.
class TCatalogueList : public QListView {
public:
    explicit TCatalogueList(QWidget* parent = nullptr);

    std::function<void(QPoint)> OnMouseDown; // viewport coordinates
    std::function<void(QPoint)> OnDblClick;
    std::function<void()> OnClick;           // a mouse click, or the keyboard moved the highlight
    std::function<void()> OnEnter;           // Enter or Return on the highlighted row
    std::function<void()> OnEscape;          // Escape

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The profile box: the read-only box edt1 with its drop button imgbtn1 and the floating
// catalogue list lst1. Opens and closes the list, expands and collapses headers, and on a
// pick stores the profile's name and code in the settings file. It watches the whole
// application for clicks outside its three controls and for the loss of activation.
class TCatalogueBox : public QObject {
public:
    TCatalogueBox(QLineEdit* edt1, QToolButton* imgbtn1, TCatalogueList* lst1,
                  std::function<QString()> settingsPath, QObject* parent = nullptr);
    ~TCatalogueBox() override;

    TCatalogueModel& Model() { return m_model; }
    TCatalogueList* List() const { return m_lst1; }

    // The bottom edge the list grows upwards from, in its parent's coordinates.
    void SetBottomEdge(int y) { m_bottomEdge = y; }

    // Called with the picked profile's name and code before the box shows the name.
    std::function<void(const QString& name, const QString& code)> OnPick;
    // The keyboard in the open list: Enter picks the highlighted profile (or opens and closes
    // a highlighted category), Escape closes the list with the profile unchanged.
    void lst1Enter();
    void lst1Escape();

    void FillCatalogue();
    void SaveCategoryStates();
    void FitCatalogue();

    // Handlers, public so tests drive them as the user would.
    void imgbtn1Click();
    void edt1Click();
    void edt1DblClick();
    void lst1MouseDown(QPoint pos);
    void lst1DblClick(QPoint pos);
    void lst1Click();
    void ApplicationDeactivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString StoredName() const;
    void Highlight(const QString& name);
    void Pick(int row);

    QLineEdit* m_edt1;
    QToolButton* m_imgbtn1;
    TCatalogueList* m_lst1;
    std::function<QString()> m_settingsPath;
    TCatalogueModel m_model;
    int m_bottomEdge = 0;
    bool m_edt1Pressed = false;
};

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once
#include <QSlider>
// A horizontal slider that also shows a selected range of its values as a band along its
// groove (the marked part of a file).
class TSelectionSlider : public QSlider {
public:
    explicit TSelectionSlider(QWidget* parent = nullptr);
    int SelStart() const { return m_selStart; }
    int SelEnd() const { return m_selEnd; }
    void SetSelStart(int value);
    void SetSelEnd(int value);
    void SetSelection(int start, int end);
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    int m_selStart = 0;
    int m_selEnd = 0;
};

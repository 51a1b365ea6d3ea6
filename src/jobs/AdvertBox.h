// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/AdvertList.h"

#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <memory>

class TShellOpener;

// The progress window's advertisement line: the text of a random entry of the list in the
// palette's link colour (made readable on its face), another entry every 10 seconds, and a
// click opens the entry's web page when its address is an http or https one (the list comes
// from the network). Empty when the list is empty.
class TAdvertBox : public QLineEdit {
public:
    static constexpr int kChangeIntervalMs = 10000;

    TAdvertBox(std::shared_ptr<TShellOpener> shell, QWidget* parent);

    // Takes the list and shows a random entry; starts or stops the change timer.
    void ShowList(TAdvertList adverts);
    void ShowRandomEntry();
    void Stop() { m_timer.stop(); }
    int CurrentEntry() const { return m_current; }
    const TAdvertList& List() const { return m_adverts; }

    // Whether an address may be handed to the desktop: http and https only.
    static bool IsWebAddress(const QString& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowAsLink();

    std::shared_ptr<TShellOpener> m_shell;
    TAdvertList m_adverts;
    QTimer m_timer;
    int m_current = -1;
};

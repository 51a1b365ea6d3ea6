// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/AdvertBox.h"

#include "platform/PaletteTone.h"
#include "platform/Shell.h"

#include <QMouseEvent>
#include <QRandomGenerator>
#include <QUrl>

TAdvertBox::TAdvertBox(std::shared_ptr<TShellOpener> shell, QWidget* parent)
    : QLineEdit(parent)
    , m_shell(std::move(shell))
{
    setReadOnly(true);
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
    ShowAsLink();
    // The interval is set here but the timer is not started; ShowList starts it only when the list
    // has entries.
    m_timer.setInterval(kChangeIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TAdvertBox::ShowRandomEntry);
}

void TAdvertBox::ShowAsLink()
{
    // The palette's link colour, kept readable on the face under it (a dark desktop's blue on
    // its grey would not be); again whenever the palette changes.
    const QColor link = ReadableLinkColour(palette());
    // Returning when the colour already matches stops a loop: setPalette raises a PaletteChange,
    // and changeEvent would call this method again.
    if (palette().color(QPalette::Text) == link)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, link);
    setPalette(colours);
}

void TAdvertBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ShowAsLink();
}

void TAdvertBox::ShowList(TAdvertList adverts)
{
    m_adverts = std::move(adverts);
    // On an empty list this clears the text and sets the current entry to -1, which
    // mousePressEvent treats as nothing to open.
    ShowRandomEntry();
    if (m_adverts.empty())
        m_timer.stop();
    else
        m_timer.start();
}

void TAdvertBox::ShowRandomEntry()
{
    if (m_adverts.empty()) {
        m_current = -1;
        clear();
        return;
    }
    // bounded(n) gives 0 to n-1, so with 3 entries the index is 0, 1 or 2; the same entry can come
    // up twice in a row.
    m_current = static_cast<int>(QRandomGenerator::global()->bounded(static_cast<quint32>(m_adverts.size())));
    setText(m_adverts[m_current].Text);
    // Puts the cursor at the start so a text longer than the box shows its beginning.
    setCursorPosition(0);
}

bool TAdvertBox::IsWebAddress(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

void TAdvertBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // The index check also covers an empty list, where the current entry is -1.
    if (event->button() != Qt::LeftButton || m_current < 0 || m_current >= int(m_adverts.size()))
        return;
    const QString& url = m_adverts[m_current].Url;
    if (m_shell && IsWebAddress(url))
        m_shell->OpenUrl(url.trimmed());
}

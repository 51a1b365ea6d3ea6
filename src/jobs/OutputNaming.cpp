// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/OutputNaming.h"

#include "core/GlobalObject.h"
#include "core/Settings.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What the reserved set keeps of a name.
size_t NameKey(const QString& name)
{
    // The fixed seed gives a name the same key on every call, so a name passed to Reserve is found
    // again when FreeName checks the same string.
    return qHash(name, size_t(0));
}

} // namespace

TOutputNamer::TOutputNamer(TIniFile& settings, TMessageBoxes& messages, QWidget* parent)
    : m_settings(&settings)
    , m_messages(&messages)
    , m_parent(parent)
{
}

TOutputNamer::TOutputNamer(QString folder)
    : m_folder(std::move(folder))
{
}

QString TOutputNamer::OutputFolder() const
{
    // Without settings the fixed folder is made, with its parents when missing, on every call
    // before it is returned.
    if (!m_settings) {
        MakeFolderPath(m_folder);
        return m_folder;
    }
    const QString folder = settings::ReadFolder(*m_settings, settings::kOutPutDir);
    // The folder returned is the one read; a fallback only changes what the next read of
    // "OutPutDir" gives.
    EnsureFolderOrFallback(*m_settings, settings::kOutPutDir, folder, *m_messages, m_parent);
    return folder;
}

QString TOutputNamer::MakeOutputFileName(const QString& source, const QString& suffix)
{
    // The lock keeps FreeName's look at m_reserved from overlapping a Reserve on another thread;
    // the name is not reserved, so a later call can return it again.
    std::lock_guard<std::mutex> lock(m_reserving);
    return FreeName(source, suffix);
}

void TOutputNamer::Reserve(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_reserving);
    m_reserved.insert(NameKey(name));
}

QString TOutputNamer::ReserveOutputFileName(const QString& source, const QString& suffix)
{
    std::lock_guard<std::mutex> lock(m_reserving);
    // Choosing and inserting under one lock keeps two threads from both finding the same name free
    // between the check and the insert.
    const QString name = FreeName(source, suffix);
    m_reserved.insert(NameKey(name));
    return name;
}

QString TOutputNamer::FreeName(const QString& source, const QString& suffix)
{
    QString folder = OutputFolder();
    // Ends the folder with a slash so the base name is not glued onto the folder's last part.
    if (TGlobalObject::RightText(folder, 1) != QStringLiteral("/"))
        folder += u'/';
    // A template name skips the taken check entirely: "{base}.{ext}" for source "a.b.mkv" and
    // suffix ".mp4" gives "a.b.mp4" even when that file exists.
    if (!m_template.isEmpty()) {
        QString name = m_template;
        name.replace(QStringLiteral("{base}"), QFileInfo(source).completeBaseName());
        name.replace(QStringLiteral("{ext}"), suffix.startsWith(u'.') ? suffix.mid(1) : suffix);
        return folder + name;
    }
    const QString base = folder + QFileInfo(source).completeBaseName();
    // The base name keeps the source's bytes, and the check looks for exactly those bytes.
    auto taken = [this](const QString& name) { return FileNameExists(name) || m_reserved.contains(NameKey(name)); };
    // With "clip_(new).mp4" taken the loop tries "clip_(new_1).mp4", then "clip_(new_2).mp4",
    // stopping at the first name that neither exists on disk nor was reserved.
    QString name = base + QStringLiteral("_(new)") + suffix;
    for (int n = 1; taken(name); ++n)
        name = base + QStringLiteral("_(new_%1)").arg(n) + suffix;
    return name;
}

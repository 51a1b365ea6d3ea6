// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "profiles/CatalogueModel.h"

#include "core/IniFile.h"

TCatalogueModel::TCatalogueModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void TCatalogueModel::Fill(const TIniFile& settings)
{
    // A full reset, because every row may change; views drop their indexes and their current row.
    beginResetModel();
    m_rows.clear();
    // Clearing the table keeps names from an earlier fill from surviving in categories that no
    // longer name them.
    for (auto& row : m_names)
        row.fill(QString());

    // Both editions write their names into the one table first, the MOV-to-FLV edition
    // overwriting the entries of categories 0 to 2 it names. Profile rows are inserted only
    // afterwards, so a header expanded here shows the same names, with the same codes, as
    // one expanded later by a click: a shown name always belongs to its code's profile.
    // The categories that follow both editions come last and leave the icon list alone.
    std::vector<TRow> headers;
    for (const TCatalogueEdition* edition :
         {&VideoConverterCatalogue(), &MovFlvCatalogue(), &ModernFormatsCatalogue()}) {
        for (const TCatalogueCategory& category : edition->Categories) {
            TRow header;
            header.Text = category.Header;
            header.Info.IsCategory = true;
            header.Info.GroupName = category.Header;
            header.Info.Code = category.Number;
            // The stored state is keyed by the category number; a category with no stored state
            // starts collapsed.
            header.Info.Collapsed = settings.ReadBool(kCategoryStateSection,
                                                      QString::number(category.Number), true);
            header.Icon = category.Icon;
            headers.push_back(header);
            // Category numbers index the table directly and must lie in 0 to 50; names past index
            // 50 are dropped.
            for (int i = 0; i < category.Profiles.size() && i < kTableSize; ++i)
                m_names[category.Number][i] = category.Profiles[i];
        }
        // m_iconCount ends as the category count of the last edition before the modern formats.
        if (edition != &ModernFormatsCatalogue())
            m_iconCount = static_cast<int>(edition->Categories.size());
    }
    // Each edition's category gets its own header, so a number present in two editions has two
    // headers, both listing the table's final names.
    for (TRow& header : headers) {
        std::vector<TRow> profiles = ProfileRows(header.Info.Code);
        // A header with no profiles is forced collapsed, whatever state was stored for it.
        if (profiles.empty())
            header.Info.Collapsed = true;
        m_rows.push_back(header);
        if (!header.Info.Collapsed)
            m_rows.insert(m_rows.end(), profiles.begin(), profiles.end());
    }
    endResetModel();
}

std::vector<TCatalogueModel::TRow> TCatalogueModel::ProfileRows(int category) const
{
    std::vector<TRow> rows;
    if (category < 0 || category >= kTableSize)
        return rows;
    // Empty slots are skipped, but codes keep the slot's index: names at 0 and 3 in category 12
    // give codes 1200 and 1203.
    for (int c = 0; c < kTableSize; ++c) {
        const QString& name = m_names[category][c];
        if (name.isEmpty())
            continue;
        TRow row;
        row.Text = name;
        row.Info.IsProfile = true;
        row.Info.Code = category * 100 + c;
        rows.push_back(row);
    }
    return rows;
}

void TCatalogueModel::SaveCategoryStates(TIniFile& settings) const
{
    // Headers sharing a code each write it, so the later row's flag is the one left in the file.
    for (const TRow& row : m_rows)
        if (row.Info.IsCategory)
            settings.WriteBool(kCategoryStateSection, QString::number(row.Info.Code), row.Info.Collapsed);
}

bool TCatalogueModel::Expand(int row)
{
    if (row < 0 || row >= Count() || !m_rows[row].Info.IsCategory)
        return false;
    if (!m_rows[row].Info.Collapsed)
        return true;
    const std::vector<TRow> profiles = ProfileRows(m_rows[row].Info.Code);
    if (profiles.empty())
        return true; // nothing to show: the header stays collapsed
    // Example: a header at row 4 with 3 profiles inserts rows 5 to 7.
    beginInsertRows(QModelIndex(), row + 1, row + static_cast<int>(profiles.size()));
    m_rows.insert(m_rows.begin() + row + 1, profiles.begin(), profiles.end());
    m_rows[row].Info.Collapsed = false;
    endInsertRows();
    // Repaints the header's sign, which the insertion alone does not refresh.
    emit dataChanged(index(row), index(row));
    return true;
}

bool TCatalogueModel::Collapse(int row)
{
    if (row < 0 || row >= Count() || !m_rows[row].Info.IsCategory)
        return false;
    int last = row;
    // The header's profiles are the run of profile rows right after it, which ends at the next
    // header or at the end.
    while (last + 1 < Count() && m_rows[last + 1].Info.IsProfile)
        ++last;
    if (last == row)
        return true;
    // Example: a header at row 4 with profiles at rows 5 to 7 gives last = 7; the erase ends at
    // begin + 8.
    beginRemoveRows(QModelIndex(), row + 1, last);
    m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + last + 1);
    m_rows[row].Info.Collapsed = true;
    endRemoveRows();
    emit dataChanged(index(row), index(row));
    return true;
}

bool TCatalogueModel::Toggle(int row)
{
    if (row < 0 || row >= Count() || !m_rows[row].Info.IsCategory)
        return false;
    return m_rows[row].Info.Collapsed ? Expand(row) : Collapse(row);
}

int TCatalogueModel::FindRow(const QString& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_rows[i].Text == text)
            return i;
    return -1;
}

QString TCatalogueModel::ProfileName(int category, int index) const
{
    if (category < 0 || category >= kTableSize || index < 0 || index >= kTableSize)
        return QString();
    return m_names[category][index];
}

int TCatalogueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TCatalogueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return QVariant();
    const TRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.Text;
    case kIsCategoryRole:
        return row.Info.IsCategory;
    case kCollapsedRole:
        return row.Info.Collapsed;
    case kIconIndexRole:
        // A header's own picture comes first; otherwise its number is used while it is below the
        // icon count. With a count of 3, category 1 gets icon 1 and category 5 gets -1.
        if (!row.Info.IsCategory)
            return -1;
        if (row.Icon >= 0)
            return row.Icon;
        return row.Info.Code < m_iconCount ? row.Info.Code : -1;
    default:
        return QVariant();
    }
}

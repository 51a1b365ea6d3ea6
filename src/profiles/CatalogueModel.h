// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "profiles/CatalogueEditions.h"

#include <QAbstractListModel>

#include <array>
#include <vector>

class TIniFile;

// The object attached to every row of the catalogue.
struct TItemInfo {
    bool IsProfile = false;
    bool IsCategory = false;
    QString GroupName;      // nothing reads it
    bool Collapsed = false; // headers: the category's profiles are not shown below it
    int Code = 0;           // header: category number; profile: category * 100 + index
};

// Section of the settings file that keeps one collapsed flag per category number.
inline const QString kCategoryStateSection = QStringLiteral("lstformat");

// The rows of the profile catalogue: category headers, each followed by its profiles while
// it is expanded. Fills itself from both editions' catalogues and the stored category
// states, expands and collapses headers, and saves the states. It draws nothing and knows
// no window; the list view shows it and the catalogue box handles the mouse.
class TCatalogueModel : public QAbstractListModel {
public:
    static constexpr int kTableSize = 51; // categories 0..50, indexes 0..50

    // Data roles the row drawing reads besides the text.
    static constexpr int kIsCategoryRole = Qt::UserRole + 1;
    static constexpr int kCollapsedRole = Qt::UserRole + 2;
    static constexpr int kIconIndexRole = Qt::UserRole + 3; // -1: no icon

    explicit TCatalogueModel(QObject* parent = nullptr);

    // Rebuilds every row: the video-converter edition's categories, then the MOV-to-FLV
    // edition's, then the modern formats. Headers take their state from section "lstformat"
    // (default collapsed).
    void Fill(const TIniFile& settings);
    // Writes every header's collapsed flag under its code, in row order.
    void SaveCategoryStates(TIniFile& settings) const;

    // Header rows only; false when row is not a header.
    bool Expand(int row);
    bool Collapse(int row);
    bool Toggle(int row);

    int Count() const { return static_cast<int>(m_rows.size()); }
    const TItemInfo& Info(int row) const { return m_rows.at(row).Info; }
    const QString& Text(int row) const { return m_rows.at(row).Text; }
    // The first row whose text equals text, or -1.
    int FindRow(const QString& text) const;
    // The profile name of the table, empty when there is no such profile.
    QString ProfileName(int category, int index) const;
    // Header icons come from the edition filled last: categories below this count have one
    // (besides a category with a picture of its own).
    int IconCount() const { return m_iconCount; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct TRow {
        QString Text;
        TItemInfo Info;
        int Icon = -1; // headers: a picture of the category's own, else -1
    };

    std::vector<TRow> ProfileRows(int category) const;

    std::vector<TRow> m_rows;
    std::array<std::array<QString, kTableSize>, kTableSize> m_names;
    int m_iconCount = 0;
};

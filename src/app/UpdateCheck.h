// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/AdvertList.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace update {
inline constexpr int kReadTimeoutMs = 15000;           // no byte for this long ends a download
inline constexpr int kTotalTimeoutMs = 60000;          // the whole check gives up after this long
inline constexpr qint64 kMaxDownloadBytes = 1 << 20;   // a larger answer is refused
inline constexpr int kMaxAdvertRows = 1000;            // a larger "count" is cut to this
inline const QString kRemotePath = QStringLiteral("/quobo/quobonet.xml");
inline const QString kFreshFile = QStringLiteral("quobonet.xml");
inline const QString kKeptFile = QStringLiteral("quobo.xml");

// The list used when no update file was ever fetched.
TAdvertList BuiltInAdverts();

// A decimal number with "." as the decimal point, blanks around it ignored.
std::optional<double> ReadDecimal(const QString& text);
// A whole number, blanks around it ignored.
std::optional<int> ReadWhole(const QString& text);
// announced > own, both read as decimal numbers; nullopt when either is not a number.
std::optional<bool> IsNewerVersion(const QString& announced, const QString& own);
} // namespace update

// An XML file loaded once, read along element paths ("XMLPackage.row3"): the root must carry
// the first name, every further name takes the first child element of that name.
class TXmlFile {
public:
    explicit TXmlFile(const QString& fileName);
    bool Loaded() const { return m_loaded; }
    // The file was read and its root element is named name.
    bool HasRoot(const QString& name) const;
    // The attribute's value, or the element's text when attribute is blank; empty when the
    // root name differs or an element is missing; "error" when the file could not be read.
    QString Value(const QString& path, const QString& attribute) const;

private:
    QDomDocument m_document;
    bool m_loaded = false;
};

// The same for one value, loading the file for it.
QString ReadXmlValue(const QString& fileName, const QString& path, const QString& attribute);

// Fetches one address into memory with an HTTP GET and saves the whole body to a local file.
// A connection failure, a read time-out, the deadline, an HTTP error, an answer above the size
// limit or a body the caller's check refuses gives false and writes no file. Asynchronous:
// the caller's event loop keeps running.
class TFileDownload : public QObject {
public:
    TFileDownload(QNetworkAccessManager& network, int readTimeoutMs, qint64 maxBytes, QObject* parent = nullptr);
    ~TFileDownload() override;

    // done is called once on this object's thread, unless Abort() came first. The download
    // ends after deadlineMs in all (0: no deadline); accept, when given, must pass the body
    // before it replaces localFile.
    void DownloadFile(const QUrl& address, const QString& localFile, std::function<void(bool)> done,
                      int deadlineMs = 0, std::function<bool(const QByteArray&)> accept = {});
    void Abort();

private:
    void Finished();
    // Closes every connection the network object keeps, the one of an aborted reply with them.
    void EndConnections();

    QNetworkAccessManager& m_network;
    int m_readTimeoutMs;
    qint64 m_maxBytes;
    QPointer<QNetworkReply> m_reply;
    QString m_localFile;
    std::function<void(bool)> m_done;
    std::function<bool(const QByteArray&)> m_accept;
    QTimer m_deadline;
    bool m_tooLarge = false;
};

struct TUpdateConfig {
    QUrl Address;       // the update file on the maker's server; empty: no check, built-in list
    QString Folder;     // where the fetched and the kept copy live
    QString OwnVersion; // the program's version text (" 1.200 ")
    int ReadTimeoutMs = update::kReadTimeoutMs;
    qint64 MaxBytes = update::kMaxDownloadBytes;
    int TotalTimeoutMs = update::kTotalTimeoutMs; // for both fetches together
};

// The update check run once when the main window is shown: fetches the update file, asks
// about a newer version, keeps a copy for starts without a connection, and builds the
// advertisement list from the fresh file, the kept copy or the built-in entries. A file that
// is not XML, has another root than "XMLPackage" or carries a "count" or "videoversion" that
// is not a number is logged and treated as missing; the kept copy is replaced only by a file
// that reads. The fetches end together after the total time-out. It asks and reports through its callbacks; it shows no window itself.
// Main thread only.
class TUpdateCheck : public QObject {
public:
    explicit TUpdateCheck(TUpdateConfig config, QObject* parent = nullptr);
    ~TUpdateCheck() override;

    // The fresh file announces a newer version: true when the user accepted, which ends the check.
    std::function<bool(const QString& announcedVersion)> AskUpgrade;
    // The list is ready (not called after an accepted upgrade).
    std::function<void(const TAdvertList&)> OnFinished;
    // A line for the log: why a file was ignored.
    std::function<void(const QString&)> Log;

    void Start();
    bool Running() const { return m_running; }
    bool Done() const { return m_done; }
    const QString& AnnouncedVersion() const { return m_announcedVersion; }
    const TAdvertList& Adverts() const { return m_adverts; }
    QString FreshPath() const;
    QString KeptPath() const;

private:
    void FreshDownloaded(bool ok);
    void KeptDownloaded(bool ok);
    void UseKeptCopy();
    // count and version of file, or false after logging why the file is unusable.
    bool ReadHeader(const TXmlFile& file, const QString& name, int& count, QString& version);
    static TAdvertList ReadRows(int count, const TXmlFile& texts, const TXmlFile& addresses);
    void Finish(TAdvertList adverts);
    void WriteLog(const QString& line);
    // What is left of the total time-out (0: none set).
    int RemainingMs() const;

    TUpdateConfig m_config;
    std::unique_ptr<QNetworkAccessManager> m_network;
    TFileDownload* m_download = nullptr; // child
    QElapsedTimer m_clock; // since Start, for the total time-out
    QString m_announcedVersion;
    int m_count = 0;
    TAdvertList m_adverts;
    bool m_running = false;
    bool m_done = false;
};

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/UpdateCheck.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

namespace update {

// Fetches the update file, reads its version and advert rows, and falls back to a kept copy or to
// the built-in adverts. Start downloads to the fresh file, and FreshDownloaded checks its header.
// If the version is newer and the user accepts the upgrade, the check ends there. Otherwise the
// same address is downloaded again into the kept file, and KeptDownloaded reads the rows and calls
// Finish. Any failure goes through UseKeptCopy, and every path apart from an accepted upgrade ends
// in Finish. TFileDownload runs one request at a time, with a read time-out, an overall deadline,
// a byte limit and an optional content check.
TAdvertList BuiltInAdverts()
{
    const QString host = QStringLiteral("https://www.quobo.example");
    return {
        {QStringLiteral("Quobo Video Converter: every format, every device."), host + QStringLiteral("/video-converter.htm")},
        {QStringLiteral("Quobo DVD Ripper: your discs on your phone in minutes."), host + QStringLiteral("/dvd-ripper.htm")},
        {QStringLiteral("Quobo Audio Converter: MP3, AAC, OGG and more."), host + QStringLiteral("/audio-converter.htm")},
        {QStringLiteral("Quobo Video Joiner: many clips, one file."), host + QStringLiteral("/video-joiner.htm")},
        {QStringLiteral("Quobo Video Splitter: cut long videos without loss."), host + QStringLiteral("/video-splitter.htm")},
        {QStringLiteral("Quobo Screen Recorder: record your desktop as video."), host + QStringLiteral("/screen-recorder.htm")},
        {QStringLiteral("Quobo Slideshow Maker: photos and music to video."), host + QStringLiteral("/slideshow-maker.htm")},
    };
}

// Uses the C locale, so "1.5" reads the same in every user locale, while "1,5" fails. Surrounding
// blanks are ignored.
std::optional<double> ReadDecimal(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Base 10 only: " 12 " gives 12, while "12a" and "" give nullopt.
std::optional<int> ReadWhole(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// Versions are compared as decimal numbers, so "2.5" against "2.41" is newer because 2.5 > 2.41.
// If either text does not read as a number, the result is nullopt and not false.
std::optional<bool> IsNewerVersion(const QString& announced, const QString& own)
{
    const std::optional<double> a = ReadDecimal(announced);
    const std::optional<double> b = ReadDecimal(own);
    if (!a || !b)
        return std::nullopt;
    return *a > *b;
}

} // namespace update

TXmlFile::TXmlFile(const QString& fileName)
{
    // By the name's bytes: the settings folder's name need not be UTF-8.
    QByteArray data;
    // m_loaded is true only if the file was read and parsed as XML.
    if (ReadFileBytes(fileName, data))
        m_loaded = static_cast<bool>(m_document.setContent(data));
}

// A path such as "XMLPackage.row3" names the root first, then the first child element with each
// following name. An unloaded file gives "error" and a missing element gives an empty string. An
// empty or blank attribute returns the element's text.
QString TXmlFile::Value(const QString& path, const QString& attribute) const
{
    if (!m_loaded)
        return QStringLiteral("error");
    const QStringList names = path.split(u'.');
    QDomElement element = m_document.documentElement();
    if (element.isNull() || element.tagName() != names.first())
        return QString();
    for (qsizetype i = 1; i < names.size(); ++i) {
        element = element.firstChildElement(names[i]);
        if (element.isNull())
            return QString();
    }
    if (attribute.trimmed().isEmpty())
        return element.text();
    return element.attribute(attribute);
}

bool TXmlFile::HasRoot(const QString& name) const
{
    return m_loaded && m_document.documentElement().tagName() == name;
}

// Reads and parses the whole file on every call.
QString ReadXmlValue(const QString& fileName, const QString& path, const QString& attribute)
{
    return TXmlFile(fileName).Value(path, attribute);
}

TFileDownload::TFileDownload(QNetworkAccessManager& network, int readTimeoutMs, qint64 maxBytes, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_readTimeoutMs(readTimeoutMs)
    , m_maxBytes(maxBytes)
{
}

TFileDownload::~TFileDownload()
{
    // Aborting here means no done callback can run once the object is gone.
    Abort();
}

void TFileDownload::DownloadFile(const QUrl& address, const QString& localFile, std::function<void(bool)> done,
                                 int deadlineMs, std::function<bool(const QByteArray&)> accept)
{
    // Any download still running is dropped without its callback being called.
    Abort();
    m_localFile = localFile;
    m_done = std::move(done);
    m_accept = std::move(accept);
    m_tooLarge = false;
    QNetworkRequest request(address);
    // A read time-out: the clock restarts with every byte that arrives.
    request.setTransferTimeout(m_readTimeoutMs);
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    // The limit is checked against both the bytes received and the announced total. Aborting makes
    // the reply finish with an error, and Finished then sees m_tooLarge.
    auto refuseLarge = [this, reply](qint64 received, qint64 total) {
        if (received > m_maxBytes || total > m_maxBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuseLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            refuseLarge(0, length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, refuseLarge);
    connect(reply, &QNetworkReply::finished, this, &TFileDownload::Finished);
    // A server that sends a byte now and then never trips the read time-out: the deadline
    // ends the download all the same.
    if (deadlineMs > 0) {
        m_deadline.setSingleShot(true);
        // Removes the timeout connection to an earlier reply, so the timer aborts only this one.
        disconnect(&m_deadline, nullptr, nullptr, nullptr);
        connect(&m_deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        m_deadline.start(deadlineMs);
    }
}

void TFileDownload::Abort()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // m_reply and m_done are cleared and the reply is disconnected before the abort. The finished
    // signal that the abort raises therefore never reaches Finished or the old callback.
    m_reply = nullptr;
    m_done = nullptr;
    m_deadline.stop();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    EndConnections();
}

void TFileDownload::EndConnections()
{
    // An aborted reply leaves its connection to the network object's cache, and one still in
    // its secure handshake stays open there as long as the server keeps quiet: a limit that
    // passed must end the connection too.
    m_network.clearConnectionCache();
}

void TFileDownload::Finished()
{
    QNetworkReply* reply = m_reply;
    // A reply that was aborted through Abort has already been cleared, so there is nothing to
    // report.
    if (!reply)
        return;
    m_reply = nullptr;
    m_deadline.stop();
    reply->deleteLater();
    bool ok = reply->error() == QNetworkReply::NoError && !m_tooLarge;
    if (ok) {
        const QByteArray body = reply->readAll();
        // The size is checked again on the body itself. The local file is replaced only if the
        // body passes the limit and accept allows it. Otherwise the old file stays.
        ok = body.size() <= m_maxBytes && (!m_accept || m_accept(body)) && ReplaceFileBytes(m_localFile, body);
    } else {
        EndConnections();
    }
    // m_done is emptied before the callback runs, so the callback may start a new download that
    // sets its own m_done.
    if (auto done = std::move(m_done)) {
        m_done = nullptr;
        done(ok);
    }
}

TUpdateCheck::TUpdateCheck(TUpdateConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
{
}

TUpdateCheck::~TUpdateCheck()
{
    // The download goes before the network object it uses.
    delete m_download;
    // QObject deletes its children only after the members are destroyed, so m_download would
    // otherwise still exist after m_network was gone.
    m_download = nullptr;
}

QString TUpdateCheck::FreshPath() const
{
    return QDir(m_config.Folder).filePath(update::kFreshFile);
}

QString TUpdateCheck::KeptPath() const
{
    return QDir(m_config.Folder).filePath(update::kKeptFile);
}

void TUpdateCheck::WriteLog(const QString& line)
{
    if (Log)
        Log(line);
    else
        qWarning().noquote() << line;
}

void TUpdateCheck::Start()
{
    m_running = true;
    m_done = false;
    m_announcedVersion.clear();
    m_adverts.clear();
    // An empty address means no network is used at all, and the built-in adverts are used.
    if (m_config.Address.isEmpty()) {
        Finish(update::BuiltInAdverts());
        return;
    }
    m_clock.start();
    // The network object and the download are made on the first Start that has an address, and
    // later checks reuse them.
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_download = new TFileDownload(*m_network, m_config.ReadTimeoutMs, m_config.MaxBytes, this);
    }
    m_download->DownloadFile(m_config.Address, FreshPath(), [this](bool ok) { FreshDownloaded(ok); },
                             RemainingMs());
}

int TUpdateCheck::RemainingMs() const
{
    if (m_config.TotalTimeoutMs <= 0)
        return 0;
    // Zero means no deadline. Otherwise the result is at least 1, so a used-up budget still ends
    // the next download at once: a total of 10000 ms with 10500 elapsed gives 1.
    return static_cast<int>(std::max<qint64>(1, m_config.TotalTimeoutMs - m_clock.elapsed()));
}

bool TUpdateCheck::ReadHeader(const TXmlFile& file, const QString& name, int& count, QString& version)
{
    // Another page (a sign-in page of a hotel's network, say) is not the update file.
    if (!file.Loaded() || !file.HasRoot(QStringLiteral("XMLPackage"))) {
        WriteLog(QStringLiteral("Update file %1 ignored: it is not an update file.").arg(name));
        return false;
    }
    const QString countText = file.Value(QStringLiteral("XMLPackage.count"), QStringLiteral("number"));
    version = file.Value(QStringLiteral("XMLPackage.videoversion"), QStringLiteral("number"));
    // An empty or missing count means no rows; an empty version announces nothing.
    const std::optional<int> whole = countText.isEmpty() ? std::optional<int>(0) : update::ReadWhole(countText);
    // A count of "abc" or a version of "v2" rejects the file. An empty version is accepted.
    if (!whole || (!version.isEmpty() && !update::ReadDecimal(version))) {
        WriteLog(QStringLiteral("Update file %1 ignored: count \"%2\", videoversion \"%3\".")
                     .arg(name, countText.left(40), version.left(40)));
        return false;
    }
    // The number of rows is capped at update::kMaxAdvertRows, whatever count the file announces.
    count = std::min(*whole, update::kMaxAdvertRows);
    return true;
}

void TUpdateCheck::FreshDownloaded(bool ok)
{
    if (!ok || !FileNameExists(FreshPath())) {
        UseKeptCopy();
        return;
    }
    const TXmlFile fresh(FreshPath());
    QString version;
    if (!ReadHeader(fresh, FreshPath(), m_count, version)) {
        UseKeptCopy();
        return;
    }
    m_announcedVersion = version;
    // An accepted upgrade ends the check without calling Finish, so OnFinished is not called and
    // the adverts stay empty.
    if (update::IsNewerVersion(version, m_config.OwnVersion).value_or(false) && AskUpgrade
        && AskUpgrade(version)) {
        m_running = false;
        m_done = true;
        return;
    }
    // The kept copy is replaced only by an answer that reads as the fresh one did.
    m_download->DownloadFile(
        m_config.Address, KeptPath(), [this](bool kept) { KeptDownloaded(kept); }, RemainingMs(),
        [](const QByteArray& body) {
            QDomDocument document;
            return static_cast<bool>(document.setContent(body))
                   && document.documentElement().tagName() == QStringLiteral("XMLPackage");
        });
}

void TUpdateCheck::KeptDownloaded(bool ok)
{
    const TXmlFile fresh(FreshPath());
    // The texts come from the kept copy just written; when that second fetch failed, the
    // fresh file serves for both, so texts and addresses never come from different files.
    const TXmlFile kept(ok ? KeptPath() : FreshPath());
    Finish(ReadRows(m_count, kept, fresh));
}

void TUpdateCheck::UseKeptCopy()
{
    // A kept file that is missing or unreadable leaves only the built-in list.
    if (!FileNameExists(KeptPath())) {
        Finish(update::BuiltInAdverts());
        return;
    }
    const TXmlFile kept(KeptPath());
    QString version;
    if (!ReadHeader(kept, KeptPath(), m_count, version)) {
        Finish(update::BuiltInAdverts());
        return;
    }
    m_announcedVersion = version;
    Finish(ReadRows(m_count, kept, kept));
}

TAdvertList TUpdateCheck::ReadRows(int count, const TXmlFile& texts, const TXmlFile& addresses)
{
    TAdvertList adverts;
    for (int n = 0; n < count; ++n) {
        // Rows are read as row0 to row(count-1). A missing row still adds an entry, with empty
        // text and address.
        const QString path = QStringLiteral("XMLPackage.row") + QString::number(n);
        adverts.push_back({texts.Value(path, QStringLiteral("info")), addresses.Value(path, QStringLiteral("url"))});
    }
    return adverts;
}

void TUpdateCheck::Finish(TAdvertList adverts)
{
    // The check is over: no connection to the server stays open behind it.
    if (m_network)
        m_network->clearConnectionCache();
    m_adverts = std::move(adverts);
    m_running = false;
    m_done = true;
    if (OnFinished)
        OnFinished(m_adverts);
}

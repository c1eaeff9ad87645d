#include "qorparse/bases/BaseUpdater.h"

#include "common/IniFile.h"
#include "common/StringList.h"
#include "common/TextFile.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

// Serves both as the name requested from the source and as the local file name in Base/.
const QString kVersionList = QStringLiteral("Update.txt");
// Base files are a few megabytes at most; anything far larger is not a base.
constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;

// Why a received body cannot become a base file; empty when it can.
QString notTextReason(const QNetworkReply& reply, const QByteArray& body)
{
    // A missing content type is accepted. Comparing only the start lets a type with parameters
    // through, such as "text/plain; charset=utf-8".
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    if (!type.isEmpty() && !type.startsWith(QLatin1String("text/"))
        && !type.startsWith(QLatin1String("application/octet-stream")))
        return analyserText(AnalyserText::NotTextType, type);
    // A zero character in the decoded text marks the body as binary, whatever type the server
    // declared.
    if (TextFile::decode(body).contains(QChar(0)))
        return analyserText(AnalyserText::NotText);
    return QString();
}

QString networkErrorText(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::RemoteHostClosedError:
        return analyserText(AnalyserText::ServerClosed);
    case QNetworkReply::HostNotFoundError:
        return analyserText(AnalyserText::HostNotFound);
    case QNetworkReply::ConnectionRefusedError:
        return analyserText(AnalyserText::ConnectionRefused);
    case QNetworkReply::SslHandshakeFailedError:
        return analyserText(AnalyserText::SslFailed, reply.errorString());
    default:
        return reply.errorString();
    }
}

// The body as the lines a base file holds, in the encoding it came in.
bool writeBaseFile(const QString& path, const QByteArray& body, QString* error)
{
    // The encoding found while decoding is used again for writing, so only the line breaks are
    // normalised.
    TextFile::Encoding encoding;
    const QString text = TextFile::decode(body, &encoding);
    const QByteArray bytes = TextFile::encode(StringList(StringList::splitLines(text)).text(), encoding);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = analyserText(AnalyserText::WriteFailed, path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

// The source is taken from the ini file unchecked at this point; start() validates it before the
// first request.
BaseUpdater::BaseUpdater(const QString& appDir)
    : m_appDir(appDir.endsWith(QLatin1Char('/')) ? appDir : appDir + QLatin1Char('/'))
    , m_source(configuredSource(appDir))
{
}

BaseUpdater::~BaseUpdater()
{
    // The callbacks are cleared before cancel(), because cancel() ends in finish(), which would
    // otherwise call into an owner that may itself be going away.
    onFileStarted = nullptr;
    onFileUpdated = nullptr;
    onFinished = nullptr;
    cancel();
}

const QStringList& BaseUpdater::baseFileNames()
{
    static const QStringList names = {
        QString(),
        QStringLiteral("Malware.txt"),
        QStringLiteral("HashBase.txt"),
        QStringLiteral("BlackService.txt"),
        QStringLiteral("LegalService.txt"),
        QStringLiteral("SystemFile.txt"),
        QStringLiteral("IgnoreFiles.txt"),
        QStringLiteral("Recommendations.txt"),
    };
    return names;
}

QUrl BaseUpdater::defaultSource()
{
    // A reserved name that never resolves: the real folder is set in
    // Base/Update.ini by whoever publishes the bases.
    return QUrl(QStringLiteral("https://bases.qortoolkit.invalid/qorparse/"));
}

QUrl BaseUpdater::configuredSource(const QString& appDir)
{
    // cleanPath removes a trailing slash, so the folder may be given with or without one.
    const IniFile ini(QDir::cleanPath(appDir) + QStringLiteral("/Base/Update.ini"));
    const QString value = ini.readString(QStringLiteral("Update"), QStringLiteral("Source"));
    return value.isEmpty() ? defaultSource() : QUrl(value);
}

bool BaseUpdater::updateMenuShown(const QString& appDir)
{
    const IniFile ini(QDir::cleanPath(appDir) + QStringLiteral("/Base/Update.ini"));
    return ini.readBool(QStringLiteral("Update"), QStringLiteral("ShowMenuItem"), false);
}

bool BaseUpdater::setSource(const QUrl& url, QString* error)
{
    const QString scheme = url.scheme().toLower();
    // A refused address leaves m_source unchanged.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        if (error)
            *error = analyserText(AnalyserText::UpdateSourceRefused, url.toString());
        return false;
    }
    m_source = url;
    // Resolving a relative name replaces whatever follows the last slash: "/bases" with
    // "Malware.txt" gives "/Malware.txt", while "/bases/" gives "/bases/Malware.txt".
    if (!m_source.path().endsWith(QLatin1Char('/')))
        m_source.setPath(m_source.path() + QLatin1Char('/'));
    return true;
}

QString BaseUpdater::baseDir() const
{
    return m_appDir + QStringLiteral("Base/");
}

void BaseUpdater::start()
{
    // A second call during a run is ignored and does not lead to a second onFinished.
    if (m_running)
        return;
    m_running = true;
    m_remote.clear();
    m_remoteBody.clear();
    m_pending.clear();
    m_updated.clear();
    QString error;
    // Passing the current source through setSource checks an address that came from the ini file
    // and adds its slash. On refusal onFinished is called before start() returns.
    if (!setSource(m_source, &error)) {
        finish(UpdateOutcome::Failed, error);
        return;
    }
    // Created on the first run and reused later. NoProxy makes its requests connect directly,
    // whatever proxy the application has set.
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
    fetch(kVersionList, [this](const QByteArray& body, const QString& err) { onVersionList(body, err); });
}

void BaseUpdater::fetch(const QString& fileName, std::function<void(const QByteArray&, const QString&)> done)
{
    const QUrl url = m_source.resolved(QUrl(fileName));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // Redirects may stay at the same security level or go from http to https. A step from https to
    // http ends in the InsecureRedirectError handled below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_maxRedirects);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBodyBytes) {
            // The mark must be set before abort(), which emits finished at once; the handler uses
            // it to tell an oversized body from a timeout, as both end in OperationCanceledError.
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url, done] {
        reply->deleteLater();
        // A reply that is no longer the current one must not drive the chain any further.
        if (m_reply != reply)
            return;
        // Cleared before done() runs, because done() may start the next fetch and store a new
        // reply here.
        m_reply = nullptr;
        const auto failed = [&](const QString& reason) {
            done({}, analyserText(AnalyserText::DownloadFailed, url.toString(), reason));
        };
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->property("tooLarge").toBool()) {
            failed(analyserText(AnalyserText::FileTooLarge));
            return;
        }
        // The transfer timeout aborts the request; a cancel by the user never gets here.
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            failed(analyserText(AnalyserText::ServerTimeout).arg(m_timeoutMs / 1000.0));
            return;
        }
        if (reply->error() == QNetworkReply::TooManyRedirectsError) {
            failed(analyserText(AnalyserText::TooManyRedirects));
            return;
        }
        if (reply->error() == QNetworkReply::InsecureRedirectError) {
            failed(analyserText(AnalyserText::InsecureRedirect));
            return;
        }
        // Status 0 means that no HTTP answer arrived, as with an unknown host, and is left to the
        // network error check below. Testing the status first makes a 404 appear with its number
        // and phrase instead of as a general network error.
        if (status != 0 && status != 200) {
            failed(analyserText(AnalyserText::ServerStatus, QString::number(status),
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            failed(networkErrorText(*reply));
            return;
        }
        const QByteArray body = reply->readAll();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Detects a body shorter or longer than announced. Without a length header there is
        // nothing to compare, and the body is accepted as received.
        if (length.isValid() && length.toLongLong() != body.size()) {
            failed(analyserText(AnalyserText::ResponseCut));
            return;
        }
        const QString notText = notTextReason(*reply, body);
        if (!notText.isEmpty()) {
            failed(notText);
            return;
        }
        // An empty error string is the sign of success that both callbacks test for.
        done(body, QString());
    });
}

void BaseUpdater::onVersionList(const QByteArray& body, const QString& error)
{
    if (!error.isEmpty()) {
        finish(UpdateOutcome::Failed, error);
        return;
    }
    m_remoteBody = body;
    m_remote = StringList::splitLines(TextFile::decode(body));
    StringList local;
    const QString localPath = baseDir() + kVersionList;
    if (QFileInfo(localPath).isFile() && !local.loadFromFile(localPath)) {
        finish(UpdateOutcome::Failed, analyserText(AnalyserText::ReadFailed, localPath));
        return;
    }
    // Lines past the file table name no base. A server list that ends early
    // stops the update where it ends: the bases before that line are fetched
    // and kept, and the local list stays as it was, so the next update asks
    // for the rest again.
    const int lines = qMin(local.count(), int(baseFileNames().size()));
    for (int i = 1; i < qMin(lines, int(m_remote.size())); ++i)
        if (QString::compare(local.at(i), m_remote.at(i), Qt::CaseSensitive) < 0)
            m_pending.append(i);
    m_remoteEndsEarly = m_remote.size() < lines ? analyserText(AnalyserText::VersionListShorter,
                            QString::number(m_remote.size()), QString::number(local.count()))
                                                : QString();
    fetchNext();
}

void BaseUpdater::fetchNext()
{
    if (m_pending.isEmpty()) {
        if (!m_remoteEndsEarly.isEmpty()) {
            finish(UpdateOutcome::Failed, m_remoteEndsEarly);
            return;
        }
        if (m_updated.isEmpty()) {
            finish(UpdateOutcome::NoUpdates, analyserText(AnalyserText::NoUpdates));
            return;
        }
        QString error;
        if (!writeBaseFile(baseDir() + kVersionList, m_remoteBody, &error)) {
            finish(UpdateOutcome::Failed, error);
            return;
        }
        finish(UpdateOutcome::Updated, analyserText(AnalyserText::BasesUpdated));
        return;
    }
    const int index = m_pending.takeFirst();
    const QString name = baseFileNames().at(index);
    if (onFileStarted)
        onFileStarted(index, name);
    if (!m_running)
        return; // cancelled from the callback
    fetch(name, [this, index, name](const QByteArray& body, const QString& error) {
        QString writeError;
        if (!error.isEmpty() || !writeBaseFile(baseDir() + name, body, &writeError)) {
            finish(UpdateOutcome::Failed, error.isEmpty() ? writeError : error);
            return;
        }
        m_updated.append(name);
        if (onFileUpdated)
            onFileUpdated(index, name);
        if (m_running)
            fetchNext();
    });
}

void BaseUpdater::cancel()
{
    if (!m_running)
        return;
    if (QNetworkReply* reply = m_reply) {
        // The pointer is cleared and the signals are disconnected before abort(), which emits
        // finished at once; otherwise the handler would report this cancel as a server timeout.
        m_reply = nullptr;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
    finish(UpdateOutcome::Cancelled, analyserText(AnalyserText::UpdateCancelled));
}

void BaseUpdater::finish(UpdateOutcome outcome, const QString& message)
{
    // The run is closed before the callback, so onFinished may call start() again. m_updated is
    // left alone, which lets the receiver read the replaced files until the next start.
    m_running = false;
    m_pending.clear();
    if (onFinished)
        onFinished(outcome, message);
}

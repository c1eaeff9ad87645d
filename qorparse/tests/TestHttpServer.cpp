/*
 * Collects the bytes of each connection until a request's header block is complete, logs path and
 * headers, and writes the answer set up for that path. Everything after listen is driven by Qt
 * signals, so an event loop must run before a client gets an answer. Unfinished input is kept on
 * the socket itself, which keeps parallel connections apart.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

TestHttpServer::TestHttpServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onReadyRead(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TestHttpServer::~TestHttpServer()
{
    // A client may have hung up already and its socket been deleted; the QPointer is null then.
    for (const QPointer<QTcpSocket>& s : m_silent)
        if (s)
            s->abort();
}

bool TestHttpServer::listen()
{
    // Port 0 lets the system pick a free port, so baseUrl is meaningful only after this call
    // succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/base/").arg(m_server.serverPort());
}

void TestHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", buffer.mid(end + 4));
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    QString path = QString::fromLatin1(requestLine.value(1));
    // Cutting five characters keeps the slash: "/base/Update.txt" becomes "/Update.txt", the form
    // used for routes and the request log.
    if (path.startsWith(QLatin1String("/base/")))
        path = path.mid(5);
    m_lastHeaders.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the first colon splits, so a value such as "host:80" stays whole; trimming also
        // removes the carriage return left by the split.
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            m_lastHeaders.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // Logged before answering, so silent and unknown paths are recorded too.
    m_requests.append(path);
    answer(socket, path);
}

void TestHttpServer::answer(QTcpSocket* socket, const QString& path)
{
    const auto it = m_routes.constFind(path);
    Route route = it == m_routes.constEnd() ? Route { 404, "not found" } : it.value();
    if (route.mode == Mode::Silent) {
        m_silent.append(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
    if (route.mode == Mode::Redirect)
        head += "Location: " + route.location + "\r\n";
    if (!route.contentType.isEmpty())
        head += "Content-Type: " + route.contentType + "\r\n";
    if (!route.encoding.isEmpty())
        head += "Content-Encoding: " + route.encoding + "\r\n";
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
    // The length sent above is that of the full body: for 11 bytes the header says 11 and 5
    // follow, which the client sees as a broken transfer.
    const QByteArray body = route.mode == Mode::CutOff ? route.body.left(route.body.size() / 2) : route.body;
    socket->write(head + body);
    socket->flush();
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

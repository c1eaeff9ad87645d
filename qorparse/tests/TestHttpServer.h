#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the base update tests: each path
// answers as set up (a body, an error status, a body cut off half-way, a
// redirect, or no answer at all), and every request is logged.
class TestHttpServer {
public:
    enum class Mode { Body, CutOff, Silent, Redirect };
    struct Route {
        Route(int status = 200, QByteArray body = {}, Mode mode = Mode::Body, QByteArray location = {},
            QByteArray contentType = "text/plain")
            : status(status)
            , body(body)
            , mode(mode)
            , location(location)
            , contentType(contentType)
        {
        }
        int status;
        QByteArray body;
        Mode mode;
        QByteArray location; // for Redirect
        QByteArray contentType; // empty: no Content-Type header
        QByteArray encoding; // Content-Encoding of body, if any
    };

    TestHttpServer();
    ~TestHttpServer();

    bool listen();
    // The folder address the updater is pointed at, ending in a slash.
    QString baseUrl() const;

    void setBody(const QString& path, const QByteArray& body) { m_routes[path] = Route { 200, body }; }
    void setRoute(const QString& path, const Route& route) { m_routes[path] = route; }

    // Paths requested, in order ("/Update.txt", ...).
    const QStringList& requests() const { return m_requests; }
    // Header lines of the last request, keys in lower case.
    const QHash<QByteArray, QByteArray>& lastHeaders() const { return m_lastHeaders; }

private:
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
    QHash<QByteArray, QByteArray> m_lastHeaders;
    QList<QPointer<QTcpSocket>> m_silent;
};

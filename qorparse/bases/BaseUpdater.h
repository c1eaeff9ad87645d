#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The base update, free of widgets: fetches the server's version list
// Update.txt, compares it line by line with the local one (line i is the
// stamp of base file i; the local list decides how many lines are looked
// at), fetches each file whose stamp is newer and writes the new version list
// last. Runs on the caller's event loop and never blocks it.
//
// A base file is replaced only by a complete answer: status 200, the whole
// body, and text. It goes to a temporary file in Base/ and is renamed over the
// old one. The local Update.txt is rewritten only when every newer file was
// replaced, so a failed or cancelled update is simply repeated next time.
//
// Source: Base/Update.ini, section [Update], key Source (an http:// or
// https:// folder address); without it the built-in https:// address.

enum class UpdateOutcome { Updated, NoUpdates, Failed, Cancelled };

class BaseUpdater {
public:
    explicit BaseUpdater(const QString& appDir);
    ~BaseUpdater();
    BaseUpdater(const BaseUpdater&) = delete;
    BaseUpdater& operator=(const BaseUpdater&) = delete;

    // Row i names the base file of version line i; row 0 is empty.
    static const QStringList& baseFileNames();
    static QUrl defaultSource();
    // The source set in Base/Update.ini, else the default.
    static QUrl configuredSource(const QString& appDir);
    // Whether Base/Update.ini asks for the "Обновить базы..." menu item.
    static bool updateMenuShown(const QString& appDir);

    // Only http and https; the address gets a trailing slash if it lacks one.
    bool setSource(const QUrl& url, QString* error = nullptr);
    QUrl source() const { return m_source; }
    // Milliseconds without any data after which a request fails.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    void setMaxRedirects(int n) { m_maxRedirects = n; }

    // Called as each newer file starts downloading and once it replaced the
    // local copy (index: the row of baseFileNames).
    std::function<void(int index, const QString& fileName)> onFileStarted;
    std::function<void(int index, const QString& fileName)> onFileUpdated;
    // Called once per start(); message is the text to show the user.
    std::function<void(UpdateOutcome outcome, const QString& message)> onFinished;

    void start();
    // Stops at once: the running request is dropped, nothing more is written,
    // onFinished gets Cancelled.
    void cancel();
    bool isRunning() const { return m_running; }

    // The files replaced by the last run, in order.
    const QStringList& updatedFiles() const { return m_updated; }

private:
    void fetch(const QString& fileName, std::function<void(const QByteArray&, const QString&)> done);
    void onVersionList(const QByteArray& body, const QString& error);
    void fetchNext();
    void finish(UpdateOutcome outcome, const QString& message);
    QString baseDir() const;

    QString m_appDir;
    QUrl m_source;
    int m_timeoutMs = 30000;
    int m_maxRedirects = 5;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    bool m_running = false;
    QStringList m_remote;
    QByteArray m_remoteBody;
    QList<int> m_pending;
    QString m_remoteEndsEarly; // the error once the fetches before it are done
    QStringList m_updated;
};

#pragma once

#include "qorparse/session/AnalysisSession.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A throw-away analyser folder: Base/ and Script/ under a temporary dir, with
// the bases a test writes, and sessions started on it.
class TestApp {
public:
    TestApp();

    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    // Writes Base/<name> as UTF-8 (no BOM).
    void writeBase(const QString& name, const QString& content);
    void writeFile(const QString& relativePath, const QByteArray& content);
    // A started session (FormCreate done) on this folder.
    std::unique_ptr<AnalysisSession> session(UserInterface* ui = nullptr);

private:
    QTemporaryDir m_dir;
};

// Header attributes of an ordinary report: QOR 4.43, console, admin, XP.
QString defaultHeader();
// A whole report: declaration, the leading comment, the root with the header
// attributes and the given section elements.
QByteArray reportXml(const QString& sections, const QString& header = defaultHeader());

// Loads a report given as text into the session as a file of that folder,
// runs ValueLogs, and points the pass state at the named section (if any).
void loadReport(AnalysisSession& s, const QByteArray& xml, const QString& section = QString());

// A fixture file of tests/data as bytes (the test fails when it is missing).
QByteArray fixture(const char* name);
// A list's lines, for comparing with a literal list.
inline QStringList lines(const StringList& l)
{
    return l.lines();
}

// Records message boxes for assertions.
class RecordingUi : public UserInterface {
public:
    void messageBox(const QString& caption, const QString& text, MessageIcon) override
    {
        messages.append(caption + QStringLiteral(": ") + text);
    }
    void progressChanged(int, int maximum) override
    {
        if (progressMaxima.isEmpty() || progressMaxima.last() != maximum)
            progressMaxima.append(maximum);
    }
    QStringList messages;
    QList<int> progressMaxima; // each new maximum the bar was sized to
};

#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>

// The standard input, output and error of a command line, replaceable so that
// tests run a command in-process on buffers and compare exact bytes. A failed
// write to the output is remembered: a program whose output was lost must not
// report success.
class CommandStreams {
public:
    // The process's own streams (file descriptors 0, 1 and 2).
    CommandStreams();
    // Caller-owned devices, already open.
    CommandStreams(QIODevice* in, QIODevice* out, QIODevice* err);
    CommandStreams(const CommandStreams&) = delete;
    CommandStreams& operator=(const CommandStreams&) = delete;

    // Null when the command was given no input.
    QIODevice* in() { return m_in; }
    bool writeOut(const QByteArray& data);
    void writeErr(const QByteArray& data);
    void writeErr(const QString& text) { writeErr(text.toUtf8()); }
    // True once a write to the output failed.
    bool outputFailed() const { return m_outFailed; }

    // Progress is shown only when the error stream is a terminal.
    bool errIsTerminal = false;

private:
    std::unique_ptr<QFile> m_ownIn, m_ownOut, m_ownErr;
    QIODevice* m_in = nullptr;
    QIODevice* m_out = nullptr;
    QIODevice* m_err = nullptr;
    bool m_outFailed = false;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

// Kept for the editor window's script save until it moves to QSaveFile, as
// every other save has; nothing new should use it.
//
// A file written to a temporary name in the target's folder and renamed over
// the target on commit, so a crash never leaves half a base or report. The
// data is flushed to disk before the rename unless durable writes are off
// (tests and fuzzers turn them off for speed).
class AtomicFile {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile();

    bool open();
    bool write(const char* data, qint64 size);
    bool commit();
    void cancel();
    QString errorString() const { return m_error; }

    static void setDurable(bool durable);

private:
    QString m_target;
    QString m_error;
    std::unique_ptr<QTemporaryFile> m_temp;
};

bool writeFileAtomic(const QString& path, const QByteArray& data);

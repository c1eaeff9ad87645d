/*
 * Replaces a file in one step, by way of a temporary file. open() creates that file, write()
 * appends to it and commit() renames it over the target; cancel() or the destructor drops whatever
 * was not committed. write() and commit() return false unless open() has succeeded first.
 */
#include "common/AtomicFile.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {
std::atomic<bool> g_durable{true};
}

void AtomicFile::setDurable(bool durable) { g_durable = durable; }

AtomicFile::AtomicFile(const QString& target) : m_target(target) {}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::open()
{
    const QFileInfo info(m_target);
    // Placed in the target's own folder, since rename() cannot move a file between file systems.
    // QTemporaryFile replaces the X's to get a unique name.
    m_temp = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                              + QStringLiteral(".XXXXXX"));
    if (!m_temp->open()) {
        m_error = m_temp->errorString();
        m_temp.reset();
        return false;
    }
    return true;
}

bool AtomicFile::write(const char* data, qint64 size)
{
    if (!m_temp || m_temp->write(data, size) != size) {
        m_error = m_temp ? m_temp->errorString() : QStringLiteral("not open");
        return false;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!m_temp)
        return false;
    if (!m_temp->flush() || (g_durable && ::fdatasync(m_temp->handle()) != 0)) {
        m_error = m_temp->errorString();
        cancel();
        return false;
    }
    // Keep the permissions an existing target had.
    if (QFileInfo::exists(m_target))
        m_temp->setPermissions(QFile::permissions(m_target));
    else
        m_temp->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
    const QByteArray from = QFile::encodeName(m_temp->fileName());
    const QByteArray to = QFile::encodeName(m_target);
    m_temp->close();
    if (std::rename(from.constData(), to.constData()) != 0) {
        m_error = QStringLiteral("cannot replace ") + m_target;
        cancel();
        return false;
    }
    // The temporary name is gone after the rename, so the object must not try to remove it.
    m_temp->setAutoRemove(false);
    m_temp.reset();
    return true;
}

void AtomicFile::cancel()
{
    m_temp.reset(); // removes the temporary file
}

bool writeFileAtomic(const QString& path, const QByteArray& data)
{
    // The chain stops at the first failure, and the destructor then removes the temporary file.
    AtomicFile f(path);
    return f.open() && f.write(data.constData(), data.size()) && f.commit();
}

/*
 * Gives a command its input, output and error either as unbuffered files on the process's own
 * descriptors or as devices the caller owns; the rest of the class sees only raw pointers. Output
 * and error share one write helper, but only an output failure is kept, in a flag that no later
 * write clears.
 */
#include "common/CommandStreams.h"

#include <unistd.h>

namespace {

std::unique_ptr<QFile> openDescriptor(int fd, QIODevice::OpenMode mode)
{
    auto f = std::make_unique<QFile>();
    // Unbuffered: a write error (a full disk, a closed pipe) shows at the write.
    f->open(fd, mode | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    return f;
}

bool writeAll(QIODevice* device, const QByteArray& data)
{
    if (!device || !device->isWritable())
        return false;
    if (device->write(data) != data.size())
        return false;
    // Only file devices need the extra flush; for other devices a full-length write is already
    // success.
    auto* file = qobject_cast<QFileDevice*>(device);
    return !file || file->flush();
}

} // namespace

CommandStreams::CommandStreams()
    : m_ownIn(openDescriptor(STDIN_FILENO, QIODevice::ReadOnly))
    , m_ownOut(openDescriptor(STDOUT_FILENO, QIODevice::WriteOnly))
    , m_ownErr(openDescriptor(STDERR_FILENO, QIODevice::WriteOnly))
    , m_in(m_ownIn.get())
    , m_out(m_ownOut.get())
    , m_err(m_ownErr.get())
{
    errIsTerminal = ::isatty(STDERR_FILENO);
}

CommandStreams::CommandStreams(QIODevice* in, QIODevice* out, QIODevice* err)
    : m_in(in)
    , m_out(out)
    , m_err(err)
{
}

bool CommandStreams::writeOut(const QByteArray& data)
{
    // Touches no device, so it just reports whether an earlier write failed.
    if (data.isEmpty())
        return !m_outFailed;
    if (!writeAll(m_out, data))
        m_outFailed = true;
    return !m_outFailed;
}

void CommandStreams::writeErr(const QByteArray& data)
{
    // Nowhere left to report a failure of the error stream itself.
    writeAll(m_err, data);
}

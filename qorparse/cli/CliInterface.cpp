/*
 * Remembers the last percentage drawn, so that the terminal is redrawn only on a change and
 * cleared only if something was drawn.
 */
#include "qorparse/cli/CliInterface.h"

#include "common/CommandStreams.h"

void CliInterface::messageBox(const QString& caption, const QString& text, MessageIcon)
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_streams.writeErr(caption + QStringLiteral(": ") + flat + QLatin1Char('\n'));
}

void CliInterface::progressChanged(int position, int maximum)
{
    if (!m_streams.errIsTerminal || maximum <= 0)
        return;
    // Widened to 64 bits before multiplying, which would overflow int from position 21474837 on;
    // 50 of 200 gives 25.
    const int pct = int(qint64(position) * 100 / maximum);
    if (pct != m_lastPct) {
        m_lastPct = pct;
        m_streams.writeErr(QStringLiteral("\r%1%").arg(qMin(pct, 100), 3));
    }
}

void CliInterface::finishProgress()
{
    if (m_lastPct >= 0)
        m_streams.writeErr(QByteArray("\r     \r"));
}

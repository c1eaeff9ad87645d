#pragma once

#include <QString>

#include <stdexcept>

// A real error inside a pass (a pattern that does not compile, a date that
// does not parse, an attribute that cannot be read). It ends the pass; the
// driver records the reason so a partial analysis never reads as clean.
class PassError : public std::runtime_error {
public:
    explicit PassError(const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_reason(reason)
    {
    }
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

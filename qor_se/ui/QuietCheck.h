#pragma once

#include "qor_se/check/ScriptChecker.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>

// The quiet syntax check that runs while the user types (beyond the F9 check):
// the check runs on a worker thread of its own, never on the window's
// thread, so a keystroke is never kept waiting by it. Every change of the
// text bumps a generation counter; a result is delivered only when no change
// happened since its text was taken, otherwise it is dropped. At most one
// check runs at a time: a request while one runs replaces any waiting
// request and starts when the running one ends.
class QuietCheck : public QObject {
    Q_OBJECT
public:
    explicit QuietCheck(std::shared_ptr<const qorcheck::ScriptChecker> checker, QObject* parent = nullptr);
    // Waits for a running check (its result is dropped).
    ~QuietCheck() override;

    // The text changed: results of checks already started are stale.
    void Invalidate() { ++m_generation; }
    // Checks text (the pane's text at this moment) off the window's thread.
    void Start(const QString& text);
    bool IsRunning() const { return m_running; }
    // Blocks until no check runs (tests).
    void WaitForIdle();

signals:
    // The verdict on the text given to the latest Start, when it is still current.
    void Finished(const qorcheck::CheckResult& result);

private:
    void launch(const QString& text, quint64 generation);
    void done(const qorcheck::CheckResult& result, quint64 generation);

    std::shared_ptr<const qorcheck::ScriptChecker> m_checker;
    QThreadPool m_pool;
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_pending = false;
    QString m_pendingText;
    quint64 m_pendingGeneration = 0;
};

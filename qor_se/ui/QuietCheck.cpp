/*
 * Hands script texts one at a time to a single pool thread and brings each result back to the
 * object's own thread as a queued call. The flags and the pending text have no lock, because the
 * worker only runs the checker and posts the result; Start must therefore be called on the
 * object's thread.
 */
#include "qor_se/ui/QuietCheck.h"

#include <QCoreApplication>

QuietCheck::QuietCheck(std::shared_ptr<const qorcheck::ScriptChecker> checker, QObject* parent)
    : QObject(parent)
    , m_checker(std::move(checker))
{
    m_pool.setMaxThreadCount(1);
    // The check's nesting limit (CheckLimits.h) keeps its recursion far below this.
    m_pool.setStackSize(32 * 1024 * 1024);
    m_pool.setExpiryTimeout(-1);
}

QuietCheck::~QuietCheck()
{
    // The worker's job uses this object, so it must end before the members go.
    m_pool.waitForDone();
}

void QuietCheck::Start(const QString& text)
{
    const quint64 generation = ++m_generation;
    if (m_running) {
        m_pending = true;
        m_pendingText = text;
        m_pendingGeneration = generation;
        return;
    }
    launch(text, generation);
}

void QuietCheck::launch(const QString& text, quint64 generation)
{
    m_running = true;
    m_pending = false;
    m_pendingText.clear();
    std::shared_ptr<const qorcheck::ScriptChecker> checker = m_checker;
    m_pool.start([this, checker, text, generation] {
        const qorcheck::CheckResult r = checker->check(text);
        QMetaObject::invokeMethod(
            this, [this, r, generation] { done(r, generation); }, Qt::QueuedConnection);
    });
}

void QuietCheck::done(const qorcheck::CheckResult& result, quint64 generation)
{
    m_running = false;
    if (m_pending) {
        // A newer text waits; this result is stale by construction.
        launch(m_pendingText, m_pendingGeneration);
        return;
    }
    if (generation == m_generation)
        emit Finished(result);
}

void QuietCheck::WaitForIdle()
{
    // m_running is cleared in done, which arrives as a posted event and may launch the waiting
    // text, hence the loop.
    while (m_running) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}

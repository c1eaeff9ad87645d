/*
 * Looks up why the script line under the caret was written, using a copy of a finished run's lines
 * and a list of reasons with the same indexes. Caret moves, edits and a new script go through
 * CaretMoved, which refreshes the pane's tooltip and the status label. The menu item goes through
 * WhyText into a modal box. Both paths rest on ReasonsAtCaret, which tries the caret's line number
 * first and then searches by text.
 */
#include "qorparse/ui/ScriptReasonsView.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/output/ScriptExplanation.h"
#include "qorparse/session/PanesModel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>

ScriptReasonsView::ScriptReasonsView(QTextEdit* pane, QStatusBar* bar, QMenu* menu, QWidget* boxParent)
    : QObject(pane)
    , m_pane(pane)
    , m_boxParent(boxParent)
{
    setObjectName(QStringLiteral("ScriptReasonsView"));
    ReasonLabel = new QLabel(bar);
    ReasonLabel->setObjectName(QStringLiteral("ScriptReasonLabel"));
    // Permanent, so that it never hides the nine panels.
    bar->addPermanentWidget(ReasonLabel);
    // A long reason must not push the panels aside; the tooltip has it whole.
    ReasonLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    WhyAction = menu->addAction(analyserText(AnalyserText::WhyThisLine));
    WhyAction->setObjectName(QStringLiteral("pmWhyThisLine"));
    connect(WhyAction, &QAction::triggered, this, &ScriptReasonsView::WhyClick);
    connect(pane, &QTextEdit::cursorPositionChanged, this, &ScriptReasonsView::CaretMoved);
    connect(pane, &QTextEdit::textChanged, this, &ScriptReasonsView::CaretMoved);
}

void ScriptReasonsView::SetScript(const PanesModel& panes)
{
    // The window fills the pane before it calls this, so CaretMoved has already run against the
    // previous copies; the call at the end replaces that result.
    m_script = panes.script;
    m_reasons = panes.scriptReasons;
    CaretMoved();
}

ReasonList ScriptReasonsView::ReasonsAtCaret() const
{
    const QTextBlock block = m_pane->textCursor().block();
    const int at = block.blockNumber();
    const QString text = block.text();
    // The unedited case: same number, same text, no search. m_reasons may be shorter than
    // m_script, and a line past its end has no reasons.
    if (at < m_script.size() && m_script.at(at) == text)
        return at < m_reasons.size() ? m_reasons.at(at) : ReasonList();
    // Lines inserted or deleted above move the line: the nearest line of
    // the run's script with the same text is taken as this one.
    int best = -1;
    for (int i = 0; i < m_script.size(); ++i)
        if (m_script.at(i) == text && (best < 0 || qAbs(i - at) < qAbs(best - at)))
            best = i;
    return best >= 0 && best < m_reasons.size() ? m_reasons.at(best) : ReasonList();
}

QString ScriptReasonsView::WhyText() const
{
    const ReasonList reasons = ReasonsAtCaret();
    if (reasons.isEmpty())
        return analyserText(AnalyserText::LineNotFromAnalysis);
    QStringList out;
    for (const Reason& r : reasons) {
        QString text = r.rule;
        if (!r.source.isEmpty())
            text += QStringLiteral(" (") + r.source + QLatin1Char(')');
        // Section, record and fields are written only under a pass; a reason without one shows
        // just its rule and source. A negative record number means there is none to print.
        if (!r.pass.isEmpty()) {
            text += QStringLiteral("\n") + r.pass + QStringLiteral(", ") + r.section;
            if (r.record >= 0)
                text += analyserText(AnalyserText::ReasonRecord, QString::number(r.record));
            for (const auto& [name, value] : r.fields)
                text += QStringLiteral("\n    ") + name + QStringLiteral(" = ") + value;
        }
        out.append(text);
    }
    return out.join(QStringLiteral("\n\n"));
}

void ScriptReasonsView::CaretMoved()
{
    const ReasonList reasons = ReasonsAtCaret();
    QStringList lines;
    for (const Reason& r : reasons)
        lines.append(reasonText(r));
    m_pane->setToolTip(lines.join(QLatin1Char('\n')));
    // The label has one line, so it shows the first reason only; the tooltips list them all.
    ReasonLabel->setText(lines.isEmpty() ? QString() : lines.first());
    ReasonLabel->setToolTip(lines.join(QLatin1Char('\n')));
}

void ScriptReasonsView::WhyClick()
{
    QMessageBox box(
        QMessageBox::Information, analyserText(AnalyserText::WhyThisLine), WhyText(), QMessageBox::Ok, m_boxParent);
    box.setObjectName(QStringLiteral("WhyThisLineBox"));
    // Repeats the script line itself, so the box can be read without the pane.
    box.setDetailedText(m_pane->textCursor().block().text());
    box.exec();
}

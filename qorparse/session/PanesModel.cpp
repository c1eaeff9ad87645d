/*
 * Fills the texts and coloured lines that a front end reads from the model; findings grow by one
 * entry per line and are not removed here.
 */
#include "qorparse/session/PanesModel.h"

#include "common/StringList.h"
#include "qorparse/common/AnalyserTexts.h"

PanesModel::PanesModel()
{
    status = { QString(), QString(), analyserText(AnalyserText::AccountPanel), analyserText(AnalyserText::QorKindPanel),
        analyserText(AnalyserText::AnalysisTimePanel), analyserText(AnalyserText::WindowsPanel),
        analyserText(AnalyserText::MalwarePanel), analyserText(AnalyserText::HashPanel),
        analyserText(AnalyserText::ServicePanel) };
}

void PanesModel::addFinding(const QString& text, const QString& color)
{
    findings.append({ text, color });
}

void PanesModel::addFindingText(const QString& text, const QString& color)
{
    for (const QString& line : StringList::splitLines(text))
        findings.append({ line, color });
}

void PanesModel::addFindingLines(const StringList& list, const QString& color)
{
    for (const QString& item : list) {
        // An item with a line break inside is given the closing break it would have in the list's
        // joined text, then split, so its lines all take the item's colour.
        if (item.contains(QLatin1Char('\r')) || item.contains(QLatin1Char('\n')))
            addFindingText(item + QStringLiteral("\r\n"), color);
        else
            findings.append({ item, color });
    }
}

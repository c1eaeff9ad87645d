#include "qorparse/session/PanesModel.h"

#include "common/StringList.h"

PanesModel::PanesModel()
{
    status = { QString(), QString(), QStringLiteral("Учётная запись"), QStringLiteral("Тип и версия QOR"),
        QStringLiteral("Время анализа"), QStringLiteral("Вер. Windows, Service Pack, x86\\x64"),
        QStringLiteral("Malware:"), QStringLiteral("Hash:"), QStringLiteral("Service:") };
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

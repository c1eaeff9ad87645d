/*
 * Builds Russian warning sentences from pass errors and a snippet's file name.
 */
#include "qorparse/output/OutputTexts.h"

QString OutputTexts::incompleteAnalysisWarning(const QStringList& passErrors)
{
    QStringList passes;
    for (const QString& e : passErrors) {
        // The pass name ends at the first ": ", so "A: x" and "A: y" list A once; an entry without
        // it counts whole.
        const QString name = e.section(QStringLiteral(": "), 0, 0);
        if (!passes.contains(name))
            passes.append(name);
    }
    return QStringLiteral("Внимание: анализ неполный, проходы завершились с ошибкой: ")
        + passes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString OutputTexts::brokenSnippetWarning(const QString& fileName)
{
    return QStringLiteral("Заготовка скрипта Script\\") + fileName
        + QStringLiteral(" не соответствует своей разметке и не вставлена в скрипт.");
}

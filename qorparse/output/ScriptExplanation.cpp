/*
 * Renders the script pane and its parallel list of reasons in two forms: a JSON array, and the
 * script text with comment lines in between. Both walk the script by index and fetch reasons
 * through the same lookup, so they agree on what belongs to a line. The text form flattens each
 * reason to one line, while the JSON keeps the parts separate and leaves control characters in
 * place.
 */
#include "qorparse/output/ScriptExplanation.h"

#include <QJsonObject>

namespace {

const ReasonList& reasonsOfLine(const PanesModel& panes, int line)
{
    // The reason list can be shorter than the script; lines past its end get this empty list,
    // static so that the returned reference stays valid.
    static const ReasonList none;
    return line < panes.scriptReasons.size() ? panes.scriptReasons.at(line) : none;
}

// A comment ends at the line's end: report text with a line break or another
// control character in it must not spill into the script.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QJsonArray scriptExplanationJson(const PanesModel& panes)
{
    QJsonArray out;
    for (int i = 0; i < panes.script.size(); ++i) {
        QJsonArray reasons;
        for (const Reason& r : reasonsOfLine(panes, i)) {
            QJsonObject fields;
            for (const auto& [name, value] : r.fields)
                fields.insert(name, value);
            QJsonObject o;
            o.insert(QStringLiteral("pass"), r.pass);
            o.insert(QStringLiteral("section"), r.section);
            o.insert(QStringLiteral("record"), r.record);
            o.insert(QStringLiteral("fields"), fields);
            o.insert(QStringLiteral("rule"), r.rule);
            o.insert(QStringLiteral("source"), r.source);
            reasons.append(o);
        }
        QJsonObject entry;
        entry.insert(QStringLiteral("line"), i + 1);
        entry.insert(QStringLiteral("reasons"), reasons);
        out.append(entry);
    }
    return out;
}

QString reasonText(const Reason& r)
{
    QString text;
    // Fixed and snippet reasons carry no pass, so their text starts at the rule, as in "snippet
    // (DelServiceSFC.txt:3)".
    if (!r.pass.isEmpty()) {
        text = r.pass;
        if (!r.section.isEmpty())
            text += QStringLiteral(", ") + r.section;
        // Record 0 is a real index; -1 means no record.
        if (r.record >= 0)
            text += QStringLiteral(" record ") + QString::number(r.record);
        QStringList fields;
        for (const auto& [name, value] : r.fields)
            fields.append(name + QStringLiteral("=\"") + value + QLatin1Char('"'));
        if (!fields.isEmpty())
            text += QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        text += QStringLiteral(" - ");
    }
    text += r.rule;
    if (!r.source.isEmpty())
        text += QStringLiteral(" (") + r.source + QLatin1Char(')');
    // Cleaned after assembly, so every part is covered, field values included.
    return oneLine(text);
}

QStringList explainedScript(const PanesModel& panes)
{
    QStringList out;
    for (int i = 0; i < panes.script.size(); ++i) {
        const QString& line = panes.script.at(i);
        out.append(line);
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        // Two deeper than the script line: " ClearLog;" has one leading space, so its comments get
        // three.
        const QString lead = QString(indent + 2, QLatin1Char(' ')) + QStringLiteral("// ");
        for (const Reason& r : reasonsOfLine(panes, i))
            out.append(lead + reasonText(r));
    }
    return out;
}

/*
 * Loads a folder of template files into memory and turns a chosen body into ready text, with
 * static functions that keep no state. Read fills a list, and SortedByTitle and SelectProfile
 * answer with indexes into that list, so it must stay unchanged while those indexes are in use. A
 * chosen body then goes through ApplyProfile or UseTemplate, and the last choice is kept between
 * runs as a bare file name in an ini file.
 */
#include "qor_se/wizards/TemplateFolder.h"

#include "common/IniFile.h"

#include "common/StringList.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool TemplateFolder::Read(const QString& folder, const QString& pattern, QList<TemplateInfo>& out, QString* error)
{
    out.clear();
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create folder %1").arg(folder);
        return false;
    }
    const QStringList names = dir.entryList({ pattern }, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        TextFile file;
        if (!file.read(path)) {
            if (error)
                *error = QStringLiteral("Cannot open file \"%1\".").arg(QDir::toNativeSeparators(path));
            return false;
        }
        const QStringList lines = StringList::splitLines(file.text);
        // Skipping here also protects first() below, which needs at least one line. A file with
        // only a title passes and gets an empty body.
        if (lines.isEmpty())
            continue;
        TemplateInfo info;
        info.path = path;
        info.title = lines.first().trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i)
            info.body += lines[i] + QStringLiteral("\r\n");
        out.append(info);
    }
    return true;
}

QList<int> TemplateFolder::SortedByTitle(const QList<TemplateInfo>& list)
{
    QList<int> order;
    for (int i = 0; i < list.size(); ++i)
        order << i;
    // Indexes are sorted instead of records, so the caller's list keeps its order: titles "b",
    // "A", "a" give 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return list[a].title.compare(list[b].title, Qt::CaseInsensitive) < 0; });
    return order;
}

QString TemplateFolder::ApplyProfile(const QString& body, const QString& script)
{
    QString out = body;
    return out.replace(QStringLiteral("$SCRIPT$"), script.trimmed(), Qt::CaseInsensitive);
}

int TemplateFolder::SelectProfile(const QList<TemplateInfo>& list, const QString& lastTemplate)
{
    for (int i = 0; i < list.size(); ++i)
        if (QFileInfo(list[i].path).fileName().compare(lastTemplate, Qt::CaseInsensitive) == 0)
            return i;
    // A stored name that matches no file, such as one since deleted, falls back to index 0.
    return list.isEmpty() ? -1 : 0;
}

QString TemplateFolder::UseTemplate(const QString& body)
{
    QStringList lines = StringList::splitLines(body.trimmed());
    for (QString& line : lines)
        if (line.trimmed() == QLatin1String("|")) {
            // Replacing the single character keeps the blanks around it: a line of two blanks and
            // "|" becomes three blanks.
            line.replace(line.indexOf(QLatin1Char('|')), 1, QLatin1Char(' '));
            break;
        }
    return lines.join(QStringLiteral("\r\n"));
}

QString TemplateFolder::ReadLastTemplate(const QString& iniPath)
{
    return IniFile(iniPath).readString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate"));
}

bool TemplateFolder::WriteLastTemplate(const QString& iniPath, const QString& fileName)
{
    IniFile ini(iniPath);
    ini.writeString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate"),
        fileName.isEmpty() ? QStringLiteral("-") : fileName);
    return ini.save(iniPath);
}

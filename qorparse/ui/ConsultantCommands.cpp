/*
 * Supplies the script text that the consultant's commands put into the script pane: a fixed table
 * of call templates with captions and shortcuts, and a block built around a selected file path.
 */
#include "qorparse/ui/ConsultantCommands.h"

// The table is built at the first call and lives until the program ends, so the reference may be
// kept. Its size is fixed by kInsertCount: a row too many does not compile, while a row too few
// leaves an empty one at the end. The two captions of a row can differ in where the ampersand
// marks the access key, as in "Del&CLSID()" and "DelC&LSID()". Rows with several calls quarantine
// before they delete, because a deleted file can no longer be copied.
const std::array<ConsultantCommands::Insert, ConsultantCommands::kInsertCount>& ConsultantCommands::Inserts()
{
    // In menu order; "\n" is a single line feed, as the script pane keeps it.
    static const std::array<Insert, kInsertCount> inserts = { {
        { "TerminateProcessByName1", TopLevel, "Вставить - &TerminateProcessByName()",
            "Вставить - &TerminateProcessByName()", "Ctrl+P", "\n TerminateProcessByName('');" },
        { "DelBHO1", TopLevel, "Вставить - Del&BHO()", "Вставить - Del&BHO()", "Ctrl+B", "\n DelBHO('');" },
        { "DelCLSID1", TopLevel, "Вставить - Del&CLSID()", "Вставить - DelC&LSID()", "Ctrl+L", "\n DelCLSID('');" },
        { "ExecuteRepair1", TopLevel, "Вставить - &ExecuteRepair()", "Вставить - Execute&Repair()", "Ctrl+R",
            "\n ExecuteRepair();" },
        { "N11", Registry, "Удаление ключа реестра RegKeyDel()", "Удаление ключа реестра RegKeyDel()", "Ctrl+K",
            "\n RegKeyDel('', '');" },
        { "RegKeyParamDel1", Registry, "Удаление параметра из ключа реестра RegKeyParamDel()",
            "Удаление параметра из ключа реестра RegKeyParamDel()", "Ctrl+E", "\n RegKeyParamDel('', '', '');" },
        { "QuarantineFileDeleteFile1", FilesAndFolders, "Вставить \"пару\" - QuarantineFile &и DeleteFile",
            "Вставить \"пару\" - QuarantineFile &и DeleteFile", "Ctrl+T",
            "\n QuarantineFile('', '');\n DeleteFile('');" },
        { "QuarantineFile1", FilesAndFolders, "Вставить - &QuarantineFile()", "Вставить - &QuarantineFile()", "Ctrl+Q",
            "\n QuarantineFile('', '');" },
        { "DeleteFile1", FilesAndFolders, "Вставить - Delete&File()", "Вставить - &DeleteFile()", "Ctrl+F",
            "\n DeleteFile('');" },
        { "QuarantineFileF1", FilesAndFolders, "Вставить - QuarantineFileF()", "Вставить - QuarantineFileF()", "Ctrl+W",
            "\n QuarantineFileF('', '*', true, '', 0, 0);" },
        { "DeleteFileMask1", FilesAndFolders, "Вставить - DeleteFile&Mask()", "Вставить - DeleteFile&Mask()", "Ctrl+M",
            "\n DeleteFileMask('', '*', true);" },
        { "DeleteDirectory1", FilesAndFolders, "Вставить - Delete&Directory()", "Вставить - Delete&Directory()",
            "Ctrl+D", "\n DeleteDirectory('');" },
        { "QuqrantinFDelFileMaskDelFolder", FilesAndFolders, "Карантин и удаление файлов и папки",
            "Карантин и удаление папки", "Ctrl+Del",
            "\n QuarantineFileF('', '*', true, '', 0, 0);\n DeleteFileMask('', '*', true);\n DeleteDirectory('');" },
    } };
    return inserts;
}

// Returns the extension with its dot and in its own case: "setup.tar.gz" gives ".gz", and a name
// ending in a dot gives ".".
QString ConsultantCommands::FileExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    // A separator after the last dot means that the dot belongs to a folder: "C:\a.b\file" has no
    // extension.
    for (qsizetype i = dot + 1; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return QString();
    }
    return path.mid(dot);
}

// Builds whole lines that start with a space and end in a line feed, unlike the table's texts,
// which start with the line feed. For "C:\a.exe" it gives three calls: terminate, quarantine,
// delete.
QString ConsultantCommands::FormattedFileBlock(const QString& selection)
{
    QString p = selection;
    // Only carriage returns are dropped, in keeping with a pane that uses single line feeds.
    p.remove(QLatin1Char('\r'));
    QString block;
    // The process has to end first, since Windows does not delete the file of a running program.
    // The comparison is exact, so ".EXE" gets only the other two calls.
    if (FileExtension(p) == QLatin1String(".exe"))
        block = QStringLiteral(" TerminateProcessByName('") + p + QStringLiteral("');\n");
    block += QStringLiteral(" QuarantineFile('") + p + QStringLiteral("', '');\n DeleteFile('") + p
        + QStringLiteral("');\n");
    return block;
}

#include "qorparse/ui/ConsultantCommands.h"

const std::array<ConsultantCommands::Insert, ConsultantCommands::kInsertCount>& ConsultantCommands::Inserts()
{
    // In menu order; "\n" is a single line feed, as the script pane keeps it.
    static const std::array<Insert, kInsertCount> inserts = { {
        { "TerminateProcessByName1", TopLevel, AnalyserText::InsertTerminateProcessByName,
            AnalyserText::InsertTerminateProcessByName, "Ctrl+P", "\n TerminateProcessByName('');" },
        { "DelBHO1", TopLevel, AnalyserText::InsertDelBho, AnalyserText::InsertDelBho, "Ctrl+B", "\n DelBHO('');" },
        { "DelCLSID1", TopLevel, AnalyserText::InsertDelClsid, AnalyserText::InsertDelClsidPopup, "Ctrl+L",
            "\n DelCLSID('');" },
        { "ExecuteRepair1", TopLevel, AnalyserText::InsertExecuteRepair, AnalyserText::InsertExecuteRepairPopup,
            "Ctrl+R", "\n ExecuteRepair();" },
        { "N11", Registry, AnalyserText::InsertRegKeyDel, AnalyserText::InsertRegKeyDel, "Ctrl+K",
            "\n RegKeyDel('', '');" },
        { "RegKeyParamDel1", Registry, AnalyserText::InsertRegKeyParamDel, AnalyserText::InsertRegKeyParamDel, "Ctrl+E",
            "\n RegKeyParamDel('', '', '');" },
        { "QuarantineFileDeleteFile1", FilesAndFolders, AnalyserText::InsertQuarantineAndDelete,
            AnalyserText::InsertQuarantineAndDelete, "Ctrl+T", "\n QuarantineFile('', '');\n DeleteFile('');" },
        { "QuarantineFile1", FilesAndFolders, AnalyserText::InsertQuarantineFile, AnalyserText::InsertQuarantineFile,
            "Ctrl+Q", "\n QuarantineFile('', '');" },
        { "DeleteFile1", FilesAndFolders, AnalyserText::InsertDeleteFile, AnalyserText::InsertDeleteFilePopup, "Ctrl+F",
            "\n DeleteFile('');" },
        { "QuarantineFileF1", FilesAndFolders, AnalyserText::InsertQuarantineFileF, AnalyserText::InsertQuarantineFileF,
            "Ctrl+W", "\n QuarantineFileF('', '*', true, '', 0, 0);" },
        { "DeleteFileMask1", FilesAndFolders, AnalyserText::InsertDeleteFileMask, AnalyserText::InsertDeleteFileMask,
            "Ctrl+M", "\n DeleteFileMask('', '*', true);" },
        { "DeleteDirectory1", FilesAndFolders, AnalyserText::InsertDeleteDirectory, AnalyserText::InsertDeleteDirectory,
            "Ctrl+D", "\n DeleteDirectory('');" },
        { "QuqrantinFDelFileMaskDelFolder", FilesAndFolders, AnalyserText::InsertQuarantineFolder,
            AnalyserText::InsertQuarantineFolderPopup, "Ctrl+Del",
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

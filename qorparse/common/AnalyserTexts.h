#pragma once

#include <QString>
#include <QStringList>

// Every text the analyser shows that it composes itself: message boxes and
// their captions, status panel texts, progress formats, advice lines, findings
// headings and warnings, and the windows' own titles, buttons, labels, menus
// and file filters. The texts are in one table in AnalyserTexts.cpp; a text
// with a varying part carries %1-style markers, filled in one pass so report
// text that holds "%1" is never taken for a marker. A text several windows
// show alike is one value, so the copies cannot drift apart.
//
// Not here: fragments that are matched against report or base text (they stay
// beside their matchers), the analysis log's tags (beside the passes that
// write them), and what a window uses but does not show as text: objectNames,
// shortcuts, file names, and the script text its menus insert.
enum class AnalyserText {
    // Captions of message boxes.
    ErrorCaption,
    TemplateErrorCaption,
    PlainErrorCaption,
    MessageCaption,
    LoadErrorCaption,

    // Loading a report.
    LoadNestedTooDeep,
    FileNotFound, // %1 = path
    FileUnreadable, // %1 = path
    PathError, // %1 = path, %2 = reason
    XmlEntitiesRefused,
    XmlOutOfMemory,
    LoadErrorId, // %1 = the parser's error code
    RepairCopyElsewhere, // %1 = path of the repaired copy
    ZipRefused, // %1 = why a member was refused
    ZipUnreadableEntry,
    ZipEncryptedEntry,
    ZipEntryTooLarge,
    ZipOverBudget,
    ZipEntryLonger,
    ZipCrcError,
    ZipEntryShorter,
    ZipOverlap, // %1 = member name
    ZipPathEscapes, // %1 = member name
    ZipTooManyMembers, // %1 = member name

    // The run.
    LoadLogsFirst,
    OlderQorAdvice, // %1 = version of the report, %2 = download address, %3 = current version
    UnsupportedQorVersion, // %1 = version of the report
    RedoAsAdministrator,
    RedoFromConsole,

    // Status panels.
    AccountPanel,
    QorKindPanel,
    AnalysisTimePanel,
    WindowsPanel,
    MalwarePanel,
    HashPanel,
    ServicePanel,
    AdministratorAccount,
    UserAccount,
    ElapsedTime, // %1 = seconds in the user's locale
    StandardQor, // %1 = version
    PolymorphicQor, // %1 = version
    UnknownWindows,

    // Advice lines and findings.
    BaseAndScanDates, // %1 = base date, %2 = scan date
    OutdatedBasesAdvice, // %1 = base date, %2 = version of the report
    WrongSystemDateAdvice, // %1 = scan date
    SafeModeAdvice,
    SafeModeNetworkAdvice,
    UnknownBootModeAdvice,
    QorpmAdvice,
    CheckDnsAnswer, // %1 = host name, %2 = answer
    UnknownNationalName,
    FileInfectionAdvice,
    KidoInfectionAdvice,
    LinkInfectionAdvice,
    ManualReboot,
    ImagePathAdvice,
    PrintMonitorLogs,

    // Findings headings.
    RecommendationsHeading,
    AutorunFilesHeading,
    RecentFilesHeading, // %1 = day count
    SuspiciousObjectsHeading,
    SystemFileDatesHeading,
    DebuggersHeading,
    NoCopyrightHeading,
    DnsInfoHeading,
    ImagePathHeading,
    PrintMonitorHeading,

    // Script pane.
    CleanVerdict,
    SfcRecoverLine,

    // Warnings of an incomplete result.
    IncompleteAnalysis, // %1 = names of the passes that failed
    BrokenSnippet, // %1 = file name under Script

    // Base manager.
    BaseNamePanel,
    TotalPanel,
    AddedPanel,
    DuplicatesPanel,
    SaveBaseFailed, // %1 = path, %2 = reason

    // Base update.
    BasesUpdated,
    NoUpdates,
    UpdateCancelled,
    UpdateSourceRefused, // %1 = address
    DownloadFailed, // %1 = address, %2 = reason
    FileTooLarge,
    ServerTimeout, // %1 = seconds
    TooManyRedirects,
    InsecureRedirect,
    ServerStatus, // %1 = status code, %2 = reason phrase
    ResponseCut,
    NotText,
    NotTextType, // %1 = content type
    ServerClosed,
    HostNotFound,
    ConnectionRefused,
    SslFailed, // %1 = reason
    WriteFailed, // %1 = path, %2 = reason
    ReadFailed, // %1 = path
    VersionListShorter, // %1 = lines on the server, %2 = local lines
    Downloading, // %1 = file name

    // Windows.
    UnknownError,
    TemplateExists,
    ConfirmDeleteTemplate,
    WhyThisLine,
    LineNotFromAnalysis,
    ReasonRecord, // %1 = record number
    CannotCreateFolder, // %1 = folder
    FolderNotFound, // %1 = folder

    // Commands several windows show alike.
    FileMenu,
    ExitCommand,
    UndoCommand,
    CutCommand,
    CopyCommand,
    PasteCommand,
    ClearCommand,
    SelectAllCommand,

    // Main window.
    MainWindowCaption,
    OpenLogsFilter,
    AnalyseButton,
    CopyScriptButton,
    ShowAnalysisLogButton,
    TempServicesCheck,
    Md5SearchCheck,
    RecentFilesCheck,
    VirusTotalCheck,
    PidCountLabel,
    DaysLabel,
    HtmIndicator,
    XmlIndicator,
    LoadLogsCommand,
    ConsultantMenu,
    RegistryMenu,
    FilesAndFoldersMenu,
    TemplateAnswersMenu,
    BaseManagerMenu,
    SortBasesCommand,
    UpdateBasesCommand,
    UserScriptsMenu,
    AboutMenu,
    HelpMenu,
    DeleteLineCommand,
    FormatFileCommand,
    SaveLogCommand,

    // The consultant's inserts; a Popup value is the script pane's item where
    // its accelerator differs from the main menu's.
    InsertTerminateProcessByName,
    InsertDelBho,
    InsertDelClsid,
    InsertDelClsidPopup,
    InsertExecuteRepair,
    InsertExecuteRepairPopup,
    InsertRegKeyDel,
    InsertRegKeyParamDel,
    InsertQuarantineAndDelete,
    InsertQuarantineFile,
    InsertDeleteFile,
    InsertDeleteFilePopup,
    InsertQuarantineFileF,
    InsertDeleteFileMask,
    InsertDeleteDirectory,
    InsertQuarantineFolder,
    InsertQuarantineFolderPopup,

    // Answer templates window.
    TemplatesWindowCaption,
    RefreshAnswerButton,
    CreateTemplateButton,
    DeleteTemplateButton,
    EditModeOnCommand,
    EditModeOffCommand,
    TemplatesExitCommand,

    // Base manager window.
    BaseManagerCaption,
    MalwareListItem,
    HashListItem,
    BlackServiceListItem,
    FileVirusServicesRadio,
    OrdinaryServicesRadio,
    SortAndSaveButton,
    CloseButton,
    BaseUndoCommand,
    BaseCutCommand,
    BaseCopyCommand,
    BasePasteCommand,
    BaseClearCommand,
    BaseListSelectAllCommand,
    DuplicatesSelectAllCommand,

    // About window.
    AboutCaption,
    AboutPurpose,
    AboutVersion,
    AboutSupportedBy,
    AboutLinkSeparator,
    AboutContactAuthor,
    AboutAuthor,
    AboutForumThread,
    CleanMachineLink,
    CureTogetherLink,
    EmailLink,
    AuthorLink,
    ForumThreadLink,
    AboutContributors,
    AboutOkButton,

    // Base update window.
    UpdateWindowCaption,
    MalwareBaseLine,
    HashBaseLine,
    BlackServiceBaseLine,
    LegalServiceBaseLine,
    SystemFileBaseLine,
    IgnoreFilesBaseLine,
    RecommendationsBaseLine,
    BaseUpdatedMark,
    UpdateBasesButton,

    // Command line.
    CliUsageError, // %1 = what was wrong
    CliDaysRange,
    CliPidCountRange,
    CliNoReport,
    CliNoSuchFile, // %1 = path
    CliNotAReport, // %1 = path
    CliFileMessage, // %1 = path, %2 = message
    CliCannotWrite, // %1 = target, %2 = reason
    CliStandardOutput,
    CliWriteError,
    CliSortBaseChoice,
    CliNoSuchBase, // %1 = path
    CliNoSuchFolder, // %1 = folder
    CliDuplicate, // %1 = the line

    // The window's command line.
    WindowCliDescription,
    WindowCliAppDir,
    WindowCliFiles,

    Count // not a text: the number of texts, for walking the table
};

// The text, markers unfilled.
QString analyserText(AnalyserText text);

// The text with its markers filled, all in one pass.
template <typename... Args> QString analyserText(AnalyserText text, const Args&... args)
{
    return analyserText(text).arg(args...);
}

// The first line of the findings and, in place of the clean verdict, the
// script pane of a run in which some pass ended on an error.
QString incompleteAnalysisWarning(const QStringList& passErrors);
// A prepared script file that exists but does not fit its layout.
QString brokenSnippetWarning(const QString& fileName);

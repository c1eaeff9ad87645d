/*
 * Turns one macro table into named key constants and an array of them. A constant holds the key,
 * not the words: code passes it on, and TTranslate::Translate later swaps it for the text of the
 * loaded language. A new entry therefore needs a line in the table and a text under the same
 * number in each language file. Every table line but the last ends in a backslash, and a "//"
 * comment must not stand inside, because the lines are joined before comments are removed and the
 * rest of the table would vanish with it.
 */
#pragma once

// The keys the editor's windows and engine pass to the language texts, one
// name each, so a mistyped key is a compile error rather than a "[?n?]" on
// screen. What each key says is in Base/lang_*.qor (sources in data/source).
//
// The list is written once; it gives both the named constants and kAll, the
// list a test walks to check that every key has a text in every language.
#define QOR_TEXT_KEYS(X)                                                                                               \
    X(Developer, "$QOR0021")                                                                                           \
    X(All, "$QOR0154")                                                                                                 \
    X(SelectAll, "$QOR0173")                                                                                           \
    X(Exit, "$QOR0195")                                                                                                \
    X(Contacts, "$QOR0228")                                                                                            \
    X(Close, "$QOR0266")                                                                                               \
    X(FileName, "$QOR0307")                                                                                            \
    X(Group, "$QOR0331")                                                                                               \
    X(Copy, "$QOR0359")                                                                                                \
    X(MadeForNewerEditor, "$QOR0477")                                                                                  \
    X(SearchRootkits, "$QOR0499")                                                                                      \
    X(About, "$QOR0529")                                                                                               \
    X(UpdateAntivirusBases, "$QOR0550")                                                                                \
    X(Cancel, "$QOR0612")                                                                                              \
    X(CleanHostsFile, "$QOR0629")                                                                                      \
    X(ScriptError, "$QOR0630")                                                                                         \
    X(RestartComputer, "$QOR0703")                                                                                     \
    X(DamagedOrWrongFormat, "$QOR0721")                                                                                \
    X(Email, "$QOR0743")                                                                                               \
    X(CheckSyntax, "$QOR0809")                                                                                         \
    X(FreeOfCharge, "$QOR0897")                                                                                        \
    X(AboutText, "$QOR0931")                                                                                           \
    X(Version, "$QOR0935")                                                                                             \
    X(SupportForum, "$QOR0937")                                                                                        \
    X(Tools, "$QOR0945")                                                                                               \
    X(ScriptFilesFilter, "$QOR0988")                                                                                   \
    X(Documentation, "$QOR1025")                                                                                       \
    X(SaveWorkLog, "$QOR1027")                                                                                         \
    X(Save, "$QOR1029")                                                                                                \
    X(Help, "$QOR1041")                                                                                                \
    X(TextFilesFilter, "$QOR1058")                                                                                     \
    X(WebSite, "$QOR1061")                                                                                             \
    X(DeleteServiceOrDriver, "$QOR1079")                                                                               \
    X(DeleteFile, "$QOR1081")                                                                                          \
    X(Saved, "$QOR1102")                                                                                               \
    X(File, "$QOR1109")                                                                                                \
    X(Filter, "$QOR1131")                                                                                              \
    X(RunSystemCleanup, "$QOR1144")                                                                                    \
    X(ProgramTitle, "$QOR1248")                                                                                        \
    X(ProgramPurpose, "$QOR1249")                                                                                      \
    X(InsertComment, "$QOR1251")                                                                                       \
    X(Commands, "$QOR1252")                                                                                            \
    X(Text, "$QOR1253")                                                                                                \
    X(ScriptWizard, "$QOR1254")                                                                                        \
    X(AddCommand, "$QOR1255")                                                                                          \
    X(ForumText, "$QOR1256")                                                                                           \
    X(CommandHelp, "$QOR1257")                                                                                         \
    X(OpenWebHelp, "$QOR1258")                                                                                         \
    X(NewScript, "$QOR1259")                                                                                           \
    X(NewFromTemplate, "$QOR1260")                                                                                     \
    X(Open, "$QOR1261")                                                                                                \
    X(Edit, "$QOR1262")                                                                                                \
    X(Undo, "$QOR1263")                                                                                                \
    X(Cut, "$QOR1264")                                                                                                 \
    X(Paste, "$QOR1265")                                                                                               \
    X(BootCleaner, "$QOR1267")                                                                                         \
    X(BootTakeDeletedList, "$QOR1268")                                                                                 \
    X(BootActivate, "$QOR1269")                                                                                        \
    X(BootKeepLog, "$QOR1270")                                                                                         \
    X(BootTakeQuarantineList, "$QOR1271")                                                                              \
    X(BootQuarantineFile, "$QOR1272")                                                                                  \
    X(BootDeleteFile, "$QOR1273")                                                                                      \
    X(BootQuarantineService, "$QOR1274")                                                                               \
    X(BootDeleteService, "$QOR1275")                                                                                   \
    X(GeneralActions, "$QOR1276")                                                                                      \
    X(QorGuardOn, "$QOR1277")                                                                                          \
    X(RepairSpiErrors, "$QOR1278")                                                                                     \
    X(Removal, "$QOR1279")                                                                                             \
    X(DeleteByClsid, "$QOR1280")                                                                                       \
    X(DeleteWinlogonNotify, "$QOR1281")                                                                                \
    X(TerminateProcess, "$QOR1282")                                                                                    \
    X(AddComments, "$QOR1283")                                                                                         \
    X(Quarantine, "$QOR1284")                                                                                          \
    X(AutomaticQuarantine, "$QOR1285")                                                                                 \
    X(ClearQuarantine, "$QOR1286")                                                                                     \
    X(QuarantineFile, "$QOR1287")                                                                                      \
    X(CreateQuarantineArchive, "$QOR1288")                                                                             \
    X(Profile, "$QOR1291")                                                                                             \
    X(CopyToClipboard, "$QOR1292")                                                                                     \
    X(AvailableSinceQor, "$QOR1295")                                                                                   \
    X(CaretHint, "$QOR1296")                                                                                           \
    X(CloseEditorQuestion, "$QOR1297")                                                                                 \
    X(ScriptName, "$QOR1298")                                                                                          \
    X(NoSyntaxErrors, "$QOR1299")                                                                                      \
    X(RestartNeededQuestion, "$QOR1303")                                                                               \
    X(Of, "$QOR1304")                                                                                                  \
    X(NotInCatalogue, "$QOR1305")                                                                                      \
    X(ButtonYes, "$QOR1585")                                                                                           \
    X(ButtonNo, "$QOR1586")                                                                                            \
    X(ButtonOk, "$QOR1587")                                                                                            \
    X(ButtonAbort, "$QOR1588")                                                                                         \
    X(ButtonRetry, "$QOR1589")                                                                                         \
    X(ButtonIgnore, "$QOR1590")                                                                                        \
    X(ButtonHelp, "$QOR1593")                                                                                          \
    X(WarningCaption, "$QOR1594")                                                                                      \
    X(ErrorCaption, "$QOR1595")                                                                                        \
    X(InformationCaption, "$QOR1596")                                                                                  \
    X(ConfirmationCaption, "$QOR1597")                                                                                 \
    X(AssociateQorFiles, "$QOR1808")                                                                                   \
    X(RemoveQorAssociation, "$QOR1809")                                                                                \
    X(CannotReadFile, "$QOR2501")                                                                                      \
    X(CannotWriteFile, "$QOR2502")                                                                                     \
    X(FileTooLargeForScript, "$QOR2503")                                                                               \
    X(FileIsBinary, "$QOR2504")                                                                                        \
    X(Line, "$QOR2505")                                                                                                \
    X(CharacterNotInCodePage, "$QOR2506")                                                                              \
    X(SaveAsUtf8Question, "$QOR2507")                                                                                  \
    X(ScriptNotSaved, "$QOR2508")

namespace TextKey {

// Turns a table row into a definition: X(Developer, "$QOR0021") becomes inline constexpr char
// Developer[] = "$QOR0021"; with the semicolon supplied here, since the table has no separators.
// The array has 9 elements, eight characters and the closing zero, matching the eight characters
// Translate replaces for a full key. "inline" lets several source files include the header and
// share one object per name. A name must be a valid identifier and unique in the table, or the
// build fails; the same key under two names compiles without complaint.
#define QOR_TEXT_KEY_CONSTANT(name, key) inline constexpr char name[] = key;
// This expansion must come before the one that builds kAll, because the array's rows refer to the
// constants by name. The elements of kAll are pointers to these same arrays in table order, not
// copies, and its length follows from the table, so a new row needs no count to be changed. The
// helper macros are undefined after use and do not reach the including files, while QOR_TEXT_KEYS
// stays defined and can be expanded again with another X.
QOR_TEXT_KEYS(QOR_TEXT_KEY_CONSTANT)
#undef QOR_TEXT_KEY_CONSTANT

#define QOR_TEXT_KEY_ENTRY(name, key) name,
inline constexpr const char* kAll[] = { QOR_TEXT_KEYS(QOR_TEXT_KEY_ENTRY) };
#undef QOR_TEXT_KEY_ENTRY

} // namespace TextKey

// The check against an independent compiler: every fixture script is also
// compiled by Free Pascal (Delphi mode) with the catalogue and the editor's
// fixed names as stubs in a unit of their own, and the two must agree on the
// verdict and, for errors, on the line. Fixtures where the languages differ
// say so on their second line ("{ oracle: skip <why> }", or "{ oracle: verdict }"
// where only the line differs). Skipped where fpc is not installed.
#include "CheckFixtures.h"

#include "qor_se/check/Lexer.h"
#include "qor_se/check/ScriptChecker.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using namespace qorcheck;
using namespace checkfixtures;

namespace {

// Names the editor declares that Free Pascal's own units lack (its dialogs need
// a GUI library), written to behave as the check declares them; of the common
// dialogs only what the fixtures use.
const char* kFixedStubs = R"(
const
  AScriptName = '$QOR1298';
  AFileName = '$QOR0307';
  mrNone = 0; mrOk = 1; mrCancel = 2; mrYes = 6; mrNo = 7;
type
  DWord = Variant;
  TMsgDlgType = (mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
  TMsgDlgBtn = (mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp);
  TMsgDlgButtons = set of TMsgDlgBtn;
  TFileSearch = class(TComponent)
  private
    FFound, FISDir: Boolean;
    FFileName: string;
    FFileAttr: Integer;
    FTime: Variant;
  published
    property Found: Boolean read FFound;
    property ISDir: Boolean read FISDir;
    property FileName: string read FFileName;
    property FileAttr: Integer read FFileAttr;
    property FileTime: Variant read FTime;
    property FileLastWriteTime: Variant read FTime;
    property FileLastAccessTime: Variant read FTime;
  public
    function FindFirst(AFileMask : string) : boolean;
    function FindNext : boolean;
    function FindClose : boolean;
  end;
  TColor = Integer;
  TOpenOption = (ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
    ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
    ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden);
  TOpenOptions = set of TOpenOption;
  TCommonDialog = class(TComponent)
  public
    function Execute: Boolean;
  end;
  TOpenDialog = class(TCommonDialog)
  private
    FFileName, FFilter, FInitialDir, FDefaultExt, FTitle: string;
    FFilterIndex: Integer;
    FFiles: TStrings;
    FOptions: TOpenOptions;
  public
    property FileName: string read FFileName write FFileName;
    property Files: TStrings read FFiles;
    property Filter: string read FFilter write FFilter;
    property FilterIndex: Integer read FFilterIndex write FFilterIndex;
    property InitialDir: string read FInitialDir write FInitialDir;
    property DefaultExt: string read FDefaultExt write FDefaultExt;
    property Title: string read FTitle write FTitle;
    property Options: TOpenOptions read FOptions write FOptions;
  end;
  TSaveDialog = class(TOpenDialog)
  end;
  TColorDialog = class(TCommonDialog)
  private
    FColor: TColor;
  public
    property Color: TColor read FColor write FColor;
  end;
procedure ShowMessage(const Msg: string);
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Integer): Integer;
function InputBox(const ACaption, APrompt, ADefault: string): string;
function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean;
)";

const char* kFixedBodies = R"(
function TFileSearch.FindFirst(AFileMask : string) : boolean; begin Result := False; end;
function TFileSearch.FindNext : boolean; begin Result := False; end;
function TFileSearch.FindClose : boolean; begin Result := False; end;
function TCommonDialog.Execute: Boolean; begin Result := False; end;
procedure ShowMessage(const Msg: string); begin end;
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Integer): Integer; begin Result := 0; end;
function InputBox(const ACaption, APrompt, ADefault: string): string; begin Result := ''; end;
function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean; begin Result := False; end;
)";

QString stubUnit(const QList<DeclaredCommand>& commands)
{
    QString iface, impl;
    for (const DeclaredCommand& c : commands) {
        if (c.kind >= 2)
            continue;
        const QString heading = declarationText(c.declaration);
        iface += heading + QStringLiteral(";\n");
        impl += heading + QStringLiteral("; begin end;\n");
    }
    return QStringLiteral("unit qorstubs;\ninterface\nuses SysUtils, Classes;\n") + QString::fromLatin1(kFixedStubs)
        + iface + QStringLiteral("implementation\n") + QString::fromLatin1(kFixedBodies) + impl
        + QStringLiteral("end.\n");
}

// The script with the units it needs named on a line it already has, so that
// the compilers' line numbers stay the same. Empty when the script has a uses
// clause of its own (the two would clash).
QString withStubUnits(const QString& script)
{
    const std::vector<Token> tokens = Lexer(script).tokenize();
    size_t i = 0;
    if (tokens[0].kind == TokenKind::KwProgram) {
        while (i < tokens.size() && tokens[i].kind != TokenKind::Semicolon && tokens[i].kind != TokenKind::EndOfFile)
            ++i;
        if (tokens[i].kind == TokenKind::Semicolon)
            ++i;
    }
    if (tokens[i].kind == TokenKind::KwUses)
        return QString();
    QString s = script;
    s.insert(tokens[i].offset, QStringLiteral("uses SysUtils, Classes, qorstubs; "));
    return s;
}

struct FpcVerdict {
    bool ok = false;
    int line = 0;
    QString text;
};

std::unique_ptr<QProcess> startFpc(const QString& dir, const QString& file)
{
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(dir);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral("fpc"),
        { QStringLiteral("-Mdelphi"), QStringLiteral("-s"), QStringLiteral("-vew"), QStringLiteral("-Fu") + dir,
            QStringLiteral("-FU") + dir, file });
    return p;
}

FpcVerdict finishFpc(QProcess& p, const QString& file)
{
    p.waitForFinished(120000);
    FpcVerdict v;
    v.text = QString::fromLocal8Bit(p.readAll());
    v.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    static const QRegularExpression pos(
        QStringLiteral("^(\\S+)\\((\\d+)(?:,\\d+)?\\) (?:Error|Fatal):"), QRegularExpression::MultilineOption);
    auto it = pos.globalMatch(v.text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1) == file) {
            v.line = m.captured(2).toInt();
            break;
        }
    }
    return v;
}

} // namespace

TEST(FpcOracle, AgreesOnEveryFixtureWhereTheLanguagesAgree)
{
    if (QStandardPaths::findExecutable(QStringLiteral("fpc")).isEmpty())
        GTEST_SKIP() << "fpc is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<DeclaredCommand> catalogue = testCatalogue();
    {
        QFile f(dir.filePath(QStringLiteral("qorstubs.pas")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stubUnit(catalogue).toUtf8());
    }
    const FpcVerdict stubs
        = finishFpc(*startFpc(dir.path(), QStringLiteral("qorstubs.pas")), QStringLiteral("qorstubs.pas"));
    ASSERT_TRUE(stubs.ok) << stubs.text.toStdString();

    struct Job {
        QString name, file, secondLine;
        CheckResult ours;
        FpcVerdict theirs;
    };
    const ScriptChecker checker(catalogue);
    std::vector<Job> jobs;
    for (const QString& name : scriptFixtures()) {
        const QString script = readUtf8(dataDir() + QStringLiteral("/scripts/") + name);
        Job job;
        job.name = name;
        job.secondLine = script.section(QLatin1Char('\n'), 1, 1);
        if (job.secondLine.startsWith(QLatin1String("{ oracle: skip")))
            continue;
        const QString wrapped = withStubUnits(script);
        if (wrapped.isEmpty())
            continue;
        job.file = QStringLiteral("s%1.pas").arg(jobs.size());
        QFile f(dir.filePath(job.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wrapped.toUtf8());
        job.ours = checker.check(script);
        jobs.push_back(job);
    }
    // One compiler run takes a good fraction of a second; run a few at once.
    const size_t width = size_t(std::max(4, 2 * QThread::idealThreadCount()));
    for (size_t first = 0; first < jobs.size(); first += width) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (size_t i = first; i < std::min(jobs.size(), first + width); ++i)
            running.push_back(startFpc(dir.path(), jobs[i].file));
        for (size_t i = 0; i < running.size(); ++i)
            jobs[first + i].theirs = finishFpc(*running[i], jobs[first + i].file);
    }
    for (const Job& job : jobs) {
        const CheckResult& ours = job.ours;
        const FpcVerdict& theirs = job.theirs;
        EXPECT_EQ(ours.ok, theirs.ok) << job.name.toStdString() << "\nours: " << ours.position().toStdString() << ' '
                                      << ours.message.toStdString() << "\nfpc:\n"
                                      << theirs.text.toStdString();
        if (!ours.ok && !theirs.ok && !job.secondLine.startsWith(QLatin1String("{ oracle: verdict"))) {
            EXPECT_EQ(ours.line, theirs.line) << job.name.toStdString() << "\nfpc:\n" << theirs.text.toStdString();
        }
    }
    const size_t compared = jobs.size();
    EXPECT_GT(compared, 30u);
}

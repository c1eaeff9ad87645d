// Prints how long the check of a generated 10,000-line script takes (the
// editor checks on a key press, so this must stay well under a tenth of a
// second), and how long reading the declarations takes.
#include "qor_se/check/ScriptChecker.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace qorcheck;

namespace {

// The four named commands are the ones script() calls by name. The generated ones alternate: an
// even number gives a procedure whose B is a required boolean, an odd number a function whose B is
// an optional integer. script() picks its arguments by the same parity, so the two must be changed
// together.
QList<DeclaredCommand> catalogue()
{
    QList<DeclaredCommand> c;
    c << DeclaredCommand { QStringLiteral("quarantinefile"), 0,
        QStringLiteral("procedure QuarantineFile(FileName : string; Comment : string);") }
      << DeclaredCommand { QStringLiteral("deletefile"), 1,
             QStringLiteral("function DeleteFile(AFileName : string) : boolean;") }
      << DeclaredCommand { QStringLiteral("regkeyparamdel"), 1,
             QStringLiteral("function RegKeyParamDel(ARoot, AKey, AParam : string) : boolean;") }
      << DeclaredCommand { QStringLiteral("rebootwindows"), 0,
             QStringLiteral("procedure RebootWindows(AForce : boolean)") };
    // A catalogue of realistic size.
    for (int i = 0; i < 300; ++i)
        c << DeclaredCommand { QStringLiteral("command%1").arg(i), i % 2,
            i % 2 ? QStringLiteral("function Command%1(A : string; B : integer = 0) : boolean;").arg(i)
                  : QStringLiteral("procedure Command%1(A : string; B : boolean);").arg(i) };
    return c;
}

// The text must pass the check, since main() returns failure otherwise. The count of lines has to
// be above 25, so that at least one routine is written before the calls below take a remainder by
// their number.
QString script(int lines)
{
    QString s;
    QTextStream out(&s);
    out << "var\n  I, N: Integer;\n  L: TStringList;\n  FS: TFileSearch;\n\n";
    int written = 5;
    int routine = 0;
    // Each pass writes exactly 20 lines, the amount added to the counter. For 10,000 lines the
    // counter goes from 5 to 9985 in 499 routines. As 300 is even, the remainder keeps the parity
    // of the routine number: routine 301 calls Command1 with an integer, which is what Command1
    // takes.
    while (written < lines - 20) {
        out << "function Check" << routine << "(const APath: string; ALimit: Integer = 10): Boolean;\n"
            << "var\n  K: Integer;\n  S: string;\nbegin\n  Result := False;\n"
            << "  for K := 0 to ALimit - 1 do begin\n"
            << "    S := APath + '\\file' + IntToStr(K) + '.exe';\n"
            << "    if FileExists(S) and (Pos('evil', LowerCase(S)) > 0) then begin\n"
            << "      QuarantineFile(S, '');\n      DeleteFile(S);\n      Result := True;\n    end\n"
            << "    else if K mod 3 = 0 then\n      Command" << (routine % 300) << "(S"
            << ((routine % 2) ? ", 1" : ", true") << ")\n"
            << "    else\n      RegKeyParamDel('HKEY_LOCAL_MACHINE', 'Software\\Run', S);\n  end;\nend;\n\n";
        written += 20;
        ++routine;
    }
    out << "begin\n  L := TStringList.Create;\n  N := 0;\n";
    written += 3;
    // Fills up to two lines short of the total, leaving room for the closing pair. For 10,000
    // lines that is ten calls, from 9988 to 9998.
    for (int i = 0; written < lines - 2; ++i, ++written)
        out << "  if Check" << (i % routine) << "('c:\\dir" << i << "') then Inc(N);\n";
    out << "  RebootWindows(N > 0);\nend.\n";
    return s;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    QElapsedTimer t;
    t.start();
    // The time taken here includes building the catalogue list as well as reading its
    // declarations.
    const ScriptChecker checker(catalogue());
    const double buildMs = double(t.nsecsElapsed()) / 1e6;

    const QString source = script(10000);
    const int lines = int(source.count(QLatin1Char('\n')));
    std::vector<double> runs;
    bool ok = true;
    for (int i = 0; i < 15; ++i) {
        // Restarting on each pass keeps the generation of the script and the earlier runs out of
        // the figure.
        t.restart();
        const CheckResult r = checker.check(source);
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
        ok = ok && r.ok;
        if (!r.ok)
            out << "unexpected: " << r.position() << ' ' << r.message << '\n';
    }
    // Once the 15 times are sorted, index 7 is the median and the front is the fastest run.
    std::sort(runs.begin(), runs.end());
    out << "declarations (stdlib + " << catalogue().size() << " commands): " << QString::number(buildMs, 'f', 2)
        << " ms\n";
    out << "check of a " << lines << "-line script: median " << QString::number(runs[runs.size() / 2], 'f', 2)
        << " ms, best " << QString::number(runs.front(), 'f', 2) << " ms, verdict " << (ok ? "OK" : "ERROR") << '\n';
    // The exit code tells only whether every run accepted the script; a slow check does not fail
    // the program.
    return ok ? 0 : 1;
}

/*
 * Gives the tests a temporary analyser folder, sessions started on it, and report text to load
 * into them. A test writes its bases with writeBase, takes a session, and passes report bytes from
 * reportXml or fixture to loadReport, which leaves the session ready for a single pass to be
 * called.
 */
#include "TestSupport.h"

#include "qorparse/bases/ScriptFiles.h"
#include "qorparse/session/LogHeader.h"
#include "qorparse/session/ReportLoader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TestApp::TestApp()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Base"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Script"));
}

void TestApp::writeFile(const QString& relativePath, const QByteArray& content)
{
    const QString full = path() + relativePath;
    // Creates missing parent folders first, since opening a file for writing does not.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

void TestApp::writeBase(const QString& name, const QString& content)
{
    writeFile(QStringLiteral("Base/") + name, content.toUtf8());
}

std::unique_ptr<AnalysisSession> TestApp::session(UserInterface* ui)
{
    auto s = std::make_unique<AnalysisSession>(path(), ui);
    s->FormCreate();
    return s;
}

QString defaultHeader()
{
    // WinDir ends in a backslash while ProfileDir does not; expected paths in the tests build on
    // these values.
    return QStringLiteral("Version=\"4.43\" LogDate=\"15.03.2012 10:20:30\" MainDBDate=\"14.03.2012\" "
                          "OS_ProductName=\"Windows XP Professional\" OS_CSDV=\"Service Pack 3\" "
                          "WinDir=\"C:\\WINDOWS\\\" ProfileDir=\"C:\\Documents and Settings\\User\" "
                          "IsAdmin=\"True\" IsWow64=\"False\" Session=\"Console\" BootMode=\"0\"");
}

QByteArray reportXml(const QString& sections, const QString& header)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- QOR XML Report -->\n<QOR ") + header
        + QStringLiteral(">\n") + sections + QStringLiteral("\n</QOR>\n"))
        .toUtf8();
}

void loadReport(AnalysisSession& s, const QByteArray& xml, const QString& section)
{
    // The name is fixed, so a second load on the same folder overwrites the first report.
    const QString file = s.AppDir + QStringLiteral("report.xml");
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(xml);
        // Closing flushes the buffered bytes; ReadFile opens the file by name and would otherwise
        // find it incomplete.
        f.close();
    }
    ReadFile(s, file, 0);
    ValueLogs(s);
    // What the run driver reads before the passes.
    s.Snippets = ScriptFiles::read(s.AppDir + QStringLiteral("Script/"));
    // Without a section name the session's current section stays as loading left it.
    if (!section.isEmpty()) {
        s.CurrentSection = section;
        s.CurrentSectionNode = s.RootNode.findChild(section);
    }
}

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(QOR_TEST_DATA_DIR "/") + QLatin1String(name));
    // A failed expectation does not stop the function, so a missing file is reported by name and
    // yields empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

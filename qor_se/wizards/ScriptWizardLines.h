#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>

class TVSEData;

// The script wizard's engine: one fixed script line per standard action, in
// a fixed output order, each optionally preceded by the catalogue's comment
// for its command. The wizard window holds one check box per action and
// hands their states here.
class ScriptWizardLines {
public:
    // In output order.
    enum Action {
        ClearQuarantine,
        Rootkit,
        QORGuard,
        AVUpdate,
        QuarantineFile,
        Autoquarantine,
        TerminateProcess,
        DeleteFile,
        LSPFix,
        ClearHosts,
        DelByCLSID,
        DelDriver,
        DelWinlogon,
        BCLog,
        BCImportDeletedList,
        BCImportQuarantineList,
        QrFile,
        BCDeleteFile,
        BCQrSvc,
        BCDeleteSvc,
        BCActivate,
        ExecuteSysClean,
        CreateQuarantineArchive,
        SaveLog,
        Reboot,
        ActionCount
    };

    struct Line {
        Action action;
        const char* checkBox; // object name of the window's check box
        const char* captionKey; // its caption
        const char* text; // the script line, exactly as written
    };
    static const std::array<Line, ActionCount>& Lines();

    void setTicked(Action action, bool ticked) { m_ticked.set(size_t(action), ticked); }
    bool isTicked(Action action) const { return m_ticked.test(size_t(action)); }
    void setAddComment(bool on) { m_addComment = on; }
    bool addComment() const { return m_addComment; }

    // Clears lines and fills it: "begin", the ticked actions' lines indented
    // by one blank, "end.", each after its comment line when comments are on.
    void GenerateScript(QStringList& lines, const TVSEData& catalogue) const;

    // The comment for a script line: its command's comment (or translated
    // description for "*"); empty when the command is not in the catalogue.
    static QString CommentFor(const QString& line, const TVSEData& catalogue);

    // Ticking the rootkit, guard or boot-cleaner box while reboot is unticked
    // asks whether to add the reboot.
    static bool AsksForReboot(Action clicked, bool nowTicked, bool rebootTicked);

private:
    std::bitset<ActionCount> m_ticked;
    bool m_addComment = true;
};

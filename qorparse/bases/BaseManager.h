#pragma once

#include "common/TextFile.h"

#include <QString>
#include <QStringList>

// The base manager's logic, free of widgets: it loads one of the three
// hand-kept bases (Malware, HashBase, BlackService) for editing, normalises
// and de-duplicates what the consultant typed, writes the file back and keeps
// the counts of the status panels. The window (TForm3) and the command line
// only show what this class returns.
//
// Pane content travels as a list of lines. A save that cannot write its file
// changes nothing here, so the pane the user typed into stays as it was.

enum class ManagedBase { None, Malware, Hash, BlackService };

// The two sections of the service base, chosen by RadioButton1 and RadioButton2.
enum class ServiceSection { FileViruses, Ordinary };

// The result of a normalising pass over the pane: the lines to keep (and
// write) and the duplicates for the right pane.
struct SortedLines {
    QStringList retained;
    QStringList duplicates;
};

struct BaseSaveResult {
    bool written = false;
    QString error; // the file error when written is false
    QStringList pane; // the left pane after the save
    QStringList duplicates; // the right pane after the save
};

class BaseManager {
public:
    // appDir: the analyser's folder, holding Base/ (ManagerDir).
    explicit BaseManager(const QString& appDir);

    static const QString FileVirusesHeading;
    static const QString OrdinaryHeading;

    // Malware: lower-case, trim, sort without case, first of equal lines kept.
    static SortedLines sortMalwareLines(const QStringList& pane);
    // Hash: lower-case (untrimmed), sort, a line whose trimmed text or whose
    // own text is already kept is a duplicate; kept lines in upper case.
    static SortedLines sortHashLines(const QStringList& pane);
    // Service base: the file's lines built around the edited section;
    // retained holds the whole file, duplicates the dropped edited lines.
    static SortedLines buildServiceBase(const QStringList& edited, const QStringList& other, ServiceSection section);
    // The section the radio button edits and the other one, split at
    // "[Обычные вредные службы]".
    static void splitServiceBase(
        const QStringList& fileLines, ServiceSection section, QStringList* edited, QStringList* other);

    // A pane's text as lines (no line for text after the last line break)
    // and back, so that lines -> text -> lines gives the same lines.
    static QStringList linesFromPaneText(const QString& text);
    static QString paneTextFromLines(const QStringList& lines);

    static QString fileName(ManagedBase base);

    // ComboBox1Select. False when the base's file does not exist: then
    // nothing changed. ManagedBase::None clears the pane and always succeeds.
    bool chooseBase(ManagedBase base);
    // RadioButton1Click / RadioButton2Click: re-splits the service base as
    // last loaded or saved; edits not saved are dropped.
    void chooseSection(ServiceSection section);
    // mbMalwareClick / mbHashClick / mbBlackServiceClick for the chosen base.
    BaseSaveResult save(const QStringList& pane);

    ManagedBase base() const { return m_base; }
    ServiceSection section() const { return m_section; }
    bool sectionsEnabled() const { return m_base == ManagedBase::BlackService; }
    // What the left pane shows after the last choice, split or save.
    const QStringList& pane() const { return m_pane; }
    // The right pane after the last save.
    const QStringList& duplicates() const { return m_duplicates; }
    const QStringList& serviceBaseLines() const { return m_serviceBaseLines; }
    int linesAtLoad() const { return m_linesAtLoad; }
    // The texts of the status panels 0 to 4.
    const QStringList& statusPanels() const { return m_panels; }
    QString basePath(ManagedBase base) const;

private:
    bool writeLines(ManagedBase base, const QStringList& lines, QString* error);
    void setCounts(int total, int added, int duplicates);

    QString m_managerDir;
    ManagedBase m_base = ManagedBase::None;
    ServiceSection m_section = ServiceSection::Ordinary;
    TextFile::Encoding m_encoding = TextFile::Encoding::Ansi;
    QStringList m_serviceBaseLines;
    QStringList m_editedSection;
    QStringList m_otherSection;
    QStringList m_pane;
    QStringList m_duplicates;
    int m_linesAtLoad = 0;
    QStringList m_panels;
};

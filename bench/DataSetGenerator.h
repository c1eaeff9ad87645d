#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

// What to generate. The defaults are the benchmark's target size.
struct DataSetOptions {
    std::uint64_t seed = 1;
    int records = 10000; // report records across the file sections
    int malware = 50000; // Malware.txt lines, regexp# lines included
    int regex = 2000; // of which regexp# lines
    int hashes = 200000; // HashBase.txt lines
    int sysfiles = 5000; // SystemFile.txt lines
    int ignore = 2000; // IgnoreFiles.txt lines
    int cmdline = 1000; // CmdLineBase.txt lines, both groups and headers
    int blackServices = 300;
    int legalServices = 400;
    double hitRate = 0.03; // share of records planted to hit a base

    // One line per option, "name=value": stored beside the data set so a
    // later run can tell whether it may reuse it.
    QString describe() const;
};

// One record made to hit a base, for the manifest.
struct PlantedRecord {
    QString kind; // malware, folder, folder-below, extension, regexp, hash, system-file, ...
    QString section; // report section
    QString file; // the File attribute as written
};

// Builds a synthetic QOR report and knowledge bases from a seed: the same
// options give the same bytes. Paths look like a real machine's (Windows
// folders, Program Files, profiles, Cyrillic and apostrophes, mixed case);
// a small share of records is planted to hit the bases, the rest must not.
class DataSetGenerator {
public:
    explicit DataSetGenerator(const DataSetOptions& options);
    ~DataSetGenerator();
    DataSetGenerator(const DataSetGenerator&) = delete;
    DataSetGenerator& operator=(const DataSetGenerator&) = delete;

    // File name under the analyser folder ("Base/Malware.txt", "report.xml",
    // "planted.txt", "dataset.txt") to its bytes.
    const std::map<QString, QByteArray>& files() const { return m_files; }
    const QList<PlantedRecord>& planted() const { return m_planted; }
    int recordCount() const { return m_recordCount; }

    // Writes every file below dir (created when missing); false with a
    // reason when a file cannot be written.
    bool writeTo(const QString& dir, QString* error = nullptr) const;

    // True when dir holds a complete data set made with these options.
    static bool isUpToDate(const QString& dir, const DataSetOptions& options);

private:
    class Builder;
    std::map<QString, QByteArray> m_files;
    QList<PlantedRecord> m_planted;
    int m_recordCount = 0;
};

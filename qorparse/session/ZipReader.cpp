#include "qorparse/session/ZipReader.h"

#include "common/CodePage.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <vector>

namespace {

// Without Zip64 no member is larger than this.
constexpr zip_uint64_t kMaxMemberSize = 0xFFFFFFFFull - 1;

// The indexes of central directory entries whose data starts inside the data
// of another entry: a crafted archive points many entries at one member to
// multiply what it makes us write. libzip does not tell where an entry's data
// lies, so the central directory is read here; an archive whose directory
// cannot be read this way is left to libzip's own checks.
std::vector<bool> overlappingEntries(const QString& zipPath, zip_int64_t count)
{
    std::vector<bool> overlapping(size_t(std::max<zip_int64_t>(count, 0)), false);
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly) || count <= 0)
        return overlapping;
    const qint64 size = f.size();
    const uchar* map = f.map(0, size);
    if (!map)
        return overlapping;
    // End of central directory record: 22 bytes and a comment of up to 64 KiB.
    const qint64 earliest = std::max<qint64>(0, size - 22 - 0xFFFF);
    qint64 eocd = -1;
    for (qint64 at = size - 22; at >= earliest; --at)
        if (qFromLittleEndian<quint32>(map + at) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (eocd < 0)
        return overlapping;
    const quint32 cdSize = qFromLittleEndian<quint32>(map + eocd + 12);
    const quint32 cdOffset = qFromLittleEndian<quint32>(map + eocd + 16);
    // A prefix before the archive (a self-extractor) shifts every offset.
    const qint64 shift = eocd - qint64(cdOffset) - qint64(cdSize);
    if (shift < 0)
        return overlapping;
    struct Extent {
        quint64 start, end;
        size_t index;
    };
    std::vector<Extent> extents;
    qint64 at = qint64(cdOffset) + shift;
    for (size_t i = 0; i < size_t(count); ++i) {
        if (at + 46 > size || qFromLittleEndian<quint32>(map + at) != 0x02014b50)
            return overlapping;
        const quint64 compressed = qFromLittleEndian<quint32>(map + at + 20);
        const quint64 nameLength = qFromLittleEndian<quint16>(map + at + 28);
        const quint64 extraLength = qFromLittleEndian<quint16>(map + at + 30);
        const quint64 commentLength = qFromLittleEndian<quint16>(map + at + 32);
        const quint64 local = qFromLittleEndian<quint32>(map + at + 42) + quint64(shift);
        // The local header (30 bytes and the name) and the data after it.
        extents.push_back({ local, local + 30 + nameLength + compressed, i });
        at += qint64(46 + nameLength + extraLength + commentLength);
    }
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
    quint64 reached = 0;
    for (const Extent& e : extents) {
        if (e.start < reached)
            overlapping[e.index] = true;
        reached = std::max(reached, e.end);
    }
    return overlapping;
}

QString memberName(zip_t* za, zip_uint64_t index)
{
    const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return QString();
    const char* strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
    const QByteArray rawBytes(raw);
    // Strict decoding leaves a UTF-8-flagged name untouched and converts any
    // other name from the legacy code page, so equal texts mean UTF-8 (or
    // plain ASCII, the same either way).
    if (strict && rawBytes == QByteArray(strict))
        return QString::fromUtf8(rawBytes);
    return decodeCodePage(rawBytes, CodePage::Cp866);
}

QString extractMember(zip_t* za, zip_uint64_t index, const QString& target, ZipBudget& budget)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0)
        return analyserText(AnalyserText::ZipUnreadableEntry);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return analyserText(AnalyserText::ZipEncryptedEntry);
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxMemberSize)
        return analyserText(AnalyserText::ZipEntryTooLarge);
    if (st.size > budget.bytesLeft)
        return analyserText(AnalyserText::ZipOverBudget);
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return QString::fromUtf8(zip_error_strerror(zip_get_error(za)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Written beside the target and renamed over it only when whole: a
    // refused member leaves nothing behind.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        zip_fclose(zf);
        return out.errorString();
    }
    char buf[65536];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            const QString err = QString::fromUtf8(zip_error_strerror(zip_file_get_error(zf)));
            zip_fclose(zf);
            return err;
        }
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        // The header's size is what the budget was charged for; data beyond it is a lie.
        if (total > st.size) {
            zip_fclose(zf);
            return analyserText(AnalyserText::ZipEntryLonger);
        }
        if (out.write(buf, n) != n) {
            zip_fclose(zf);
            return out.errorString();
        }
    }
    // Closing reports a CRC mismatch found at the end of the data.
    if (zip_fclose(zf) != 0)
        return analyserText(AnalyserText::ZipCrcError);
    if (total != st.size)
        return analyserText(AnalyserText::ZipEntryShorter);
    if (!out.commit())
        return out.errorString();
    budget.bytesLeft -= total;
    return QString();
}

} // namespace

QString safeMemberPath(const QString& storedName)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return QString();
    QString out = parts.join(QLatin1Char('/'));
    if (name.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

ZipResult extractZip(const QString& zipPath, const QString& destDir, ZipBudget& budget,
    const std::function<void(const QString&)>& onExtracted)
{
    ZipResult result;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        // Some writers leave small inconsistencies; try once more leniently.
        za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    }
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        result.openError = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return result;
    }
    result.opened = true;
    QString dest = destDir;
    if (!dest.endsWith(QLatin1Char('/')))
        dest += QLatin1Char('/');
    const zip_int64_t count = zip_get_num_entries(za, 0);
    const std::vector<bool> overlapping = overlappingEntries(zipPath, count);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString stored = memberName(za, zip_uint64_t(i));
        if (overlapping[size_t(i)]) {
            result.refused.append(analyserText(AnalyserText::ZipOverlap, stored));
            continue;
        }
        const QString safe = safeMemberPath(stored);
        if (safe.isEmpty()) {
            result.refused.append(analyserText(AnalyserText::ZipPathEscapes, stored));
            continue;
        }
        if (safe.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(dest + safe);
            continue;
        }
        if (budget.membersLeft <= 0) {
            result.refused.append(analyserText(AnalyserText::ZipTooManyMembers, stored));
            continue;
        }
        --budget.membersLeft;
        const QString target = dest + safe;
        const QString problem = extractMember(za, zip_uint64_t(i), target, budget);
        if (!problem.isEmpty()) {
            result.refused.append(stored + QStringLiteral(": ") + problem);
            continue;
        }
        onExtracted(target);
    }
    zip_discard(za);
    return result;
}

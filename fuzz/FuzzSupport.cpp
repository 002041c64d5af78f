/*
 * Gives fuzz targets one process-wide Qt application and one temporary work folder, and turns raw
 * input bytes into flash images. StartApplication comes first, as it points the program's global
 * paths into that folder. ClearRunFiles then empties it between inputs, so one input's files
 * cannot affect the next. Setup and write failures end in Fail, which aborts.
 */
#include "FuzzSupport.h"

#include "core/DumpImage.h"
#include "core/Globals.h"
#include "core/TextResources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

namespace {

constexpr int kAddressBytes = 3;
constexpr int kLengthBytes = 2;

QTemporaryDir &workDir()
{
    static QTemporaryDir folder;
    return folder;
}

QString dataFolder()
{
    return QDir(WorkFolder()).filePath(QStringLiteral("Data"));
}

quint32 littleEndian(const QByteArray &bytes, qsizetype at, int count)
{
    // The cast to quint8 stops a byte of 0x80 or more from being sign-extended over the higher
    // bits. Bytes 05 00 10 give 0x100005.
    quint32 value = 0;
    for (int k = 0; k < count; ++k)
        value |= quint32(quint8(bytes.at(at + k))) << (8 * k);
    return value;
}

} // namespace

void StartApplication()
{
    // Made once and never destroyed: the run ends with the process, after Qt's own globals.
    static QApplication *application = nullptr;
    if (application)
        return;
    // Qt picks its platform while QApplication is constructed, so this must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "kvdorin-fuzz";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    if (!workDir().isValid())
        Fail(QStringLiteral("No work folder"));
    modMain::setTextLanguage(modMain::TextLanguage::English);
    Globals::StartFolder = Globals::DataLocation = WorkFolder();
    Globals::DataFolder = dataFolder();
    QDir().mkpath(Globals::DataFolder);
}

QString WorkFolder()
{
    return workDir().path();
}

void ClearRunFiles()
{
    const QDir work(WorkFolder());
    QDir(dataFolder()).removeRecursively();
    QDir(work.filePath(QStringLiteral("ErrorLogs"))).removeRecursively();
    QFile::remove(work.filePath(QStringLiteral("SerialLog.log")));
    // The image and the stamped copies an import keeps of it.
    for (const QString &image : work.entryList({QStringLiteral("KVDorin.DAT*")}, QDir::Files))
        QFile::remove(work.filePath(image));
    // removeRecursively deletes the data folder itself too, so it is made again for the next
    // input.
    QDir().mkpath(dataFolder());
}

QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QByteArray ImageFromChunks(const QByteArray &input)
{
    QByteArray image(DumpImage::kSize, char(DumpImage::kErased));
    qsizetype at = 0;
    // Fewer than five bytes left over hold no full header and are ignored. Later chunks overwrite
    // earlier ones where they overlap.
    while (at + kAddressBytes + kLengthBytes <= input.size()) {
        const qsizetype address = littleEndian(input, at, kAddressBytes) % DumpImage::kSize;
        const qsizetype length = littleEndian(input, at + kAddressBytes, kLengthBytes);
        at += kAddressBytes + kLengthBytes;
        const QByteArray chunk = input.mid(at, qMin(length, DumpImage::kSize - address));
        image.replace(address, chunk.size(), chunk);
        // Skips the declared length, not the part that fitted: a 4-byte chunk at the image's last
        // byte writes one byte but consumes four, so the next header is read after its data.
        at += qMin(length, input.size() - at);
    }
    return image;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail(QStringLiteral("Cannot write %1").arg(path));
}

void Fail(const QString &message)
{
    std::fprintf(stderr, "FINDING: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzzsupport

#include "platform/DialogMemory.h"

#include "platform/WholeFile.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QStringList>

namespace dialogmemory {

namespace {

// The file's lines: "<key>=<value>".
constexpr char kFileDialogKey[] = "FileDialog";       // QFileDialog::saveState, in base64
constexpr char kCustomColoursKey[] = "CustomColours"; // the colour dialog's custom colours, #AARRGGBB each
// Far larger than anything the program writes there: a larger file is no file of its own.
constexpr qint64 kLargestFile = 1 << 16;

struct Remembered
{
    QByteArray fileDialog;
    QList<QRgb> customColours;

    bool operator==(const Remembered &) const = default;
};

struct Memory
{
    QString file;          // where it is kept; empty: nowhere
    Remembered kept;       // as the file holds it
    QByteArray fileDialog; // as the last file dialog left it
};

Memory &memory()
{
    static Memory theRun;
    return theRun;
}

// The custom colours as the colour dialog holds them now.
QList<QRgb> customColours()
{
    QList<QRgb> colours;
    for (int k = 0; k < QColorDialog::customCount(); ++k)
        colours << QColorDialog::customColor(k).rgba();
    return colours;
}

QByteArray bytesOf(const Remembered &remembered)
{
    QStringList colours;
    for (const QRgb colour : remembered.customColours)
        colours << QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0'));
    return kFileDialogKey + QByteArray("=") + remembered.fileDialog.toBase64() + '\n' + kCustomColoursKey + '='
           + colours.join(QLatin1Char(',')).toLatin1() + '\n';
}

// What the file at `path` holds of what the dialogs remember; what it cannot be read as is passed
// over.
Remembered read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return {};
    Remembered remembered;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == kFileDialogKey) {
            const auto decoded = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                remembered.fileDialog = *decoded;
        } else if (key == kCustomColoursKey) {
            QList<QRgb> colours;
            for (const QByteArray &colour : value.split(',')) {
                bool number = false;
                const uint rgba = colour.startsWith('#') && colour.size() == 9 ? colour.mid(1).toUInt(&number, 16) : 0;
                if (!number)
                    break;
                colours << rgba;
            }
            if (colours.size() == QColorDialog::customCount())
                remembered.customColours = colours;
        }
    }
    return remembered;
}

} // namespace

void InstallToolkitSettings()
{
    // The toolkit makes the folder of its settings file where it is missing before it writes it:
    // under a device, where no folder can be, it writes none, and finds none to read.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

QString File()
{
    return memory().file;
}

void KeepIn(const QString &own)
{
    Memory &theRun = memory();
    theRun.file = own.isEmpty() ? QString() : QDir(own).filePath(QStringLiteral("kvdorin-dialogs"));
    Remembered kept;
    if (!theRun.file.isEmpty()) {
        wholefile::removeLeftTemporaries(theRun.file);
        kept = read(theRun.file);
    }
    theRun.fileDialog = kept.fileDialog;
    for (int k = 0; k < int(kept.customColours.size()); ++k)
        QColorDialog::setCustomColor(k, QColor::fromRgba(kept.customColours.at(k)));
    kept.customColours = customColours();
    theRun.kept = kept;
}

QByteArray FileDialogState()
{
    return memory().fileDialog;
}

void RememberFileDialog(const QByteArray &state)
{
    memory().fileDialog = state;
}

bool Write(QString *error)
{
    Memory &theRun = memory();
    const Remembered now{theRun.fileDialog, customColours()};
    if (theRun.file.isEmpty() || now == theRun.kept)
        return true;
    if (!wholefile::replace(theRun.file, bytesOf(now), error))
        return false;
    theRun.kept = now;
    return true;
}

} // namespace dialogmemory

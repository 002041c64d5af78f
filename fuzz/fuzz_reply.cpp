// One reply frame of the instrument through the reply parser, with its frame checks (checksum,
// length, head) and every handler of its table. The input's first byte is a switch: when its
// lowest bit is set the checksum digits of the frame that follows are made right, so that the
// handlers behind the check are reached as often as the check itself.

#include "FuzzSupport.h"

#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "link/CommandFrame.h"
#include "link/uclKvif.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr int kTailLength = 3; // two checksum digits and the terminator

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::StartApplication();
    // The communication log is not written: its folder does not exist.
    Globals::StartFolder = QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("no log"));
    uclKvif &link = fuzzsupport::Kept<uclKvif>();
    clsInstrument &instrument = fuzzsupport::Kept<clsInstrument>();
    if (size < 1)
        return 0;
    QByteArray reply = fuzzsupport::Bytes(data + 1, size - 1);
    if ((data[0] & 1) != 0 && reply.size() >= kTailLength) {
        const qsizetype checked = reply.size() - kTailLength;
        reply.replace(checked, 2, commandframe::ChecksumDigits(QByteArrayView(reply).first(checked)));
    }
    instrument.ClearDatas();
    link.setInstrument(&instrument);
    link.ParseReply(reply);
    // The events the reply posted (a connection, live readings) are delivered and dropped.
    QCoreApplication::processEvents();
    return 0;
}

#pragma once

// A dump image with records in every region the download reads: power events, ten alarm trends,
// every snapshot block, an interval ring used to its last block but one (eight logs), and the first
// halves of the event, history and setting regions. For the benchmarks of the whole download and of
// its imports.

#include <QByteArray>

namespace fulldownloadimage {

QByteArray build();

} // namespace fulldownloadimage

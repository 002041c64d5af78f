#include "print/GraphBand.h"

#include "platform/Failure.h"
#include "print/PrintJob.h"

// Waits for the trend graph control and its print filling (SetGraphData): until they are built a
// graph job fails before the printer is chosen, with its message.
GraphBand::GraphBand(const PrintJob &)
{
    throw Failure(Failure::Kind::Invalid, QStringLiteral("Printing a trend as a graph is not available yet"));
}

GraphBand::~GraphBand() = default;

void GraphBand::Draw(TwipsSurface &) {}

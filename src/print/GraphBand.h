#pragma once

#include <memory>

class TwipsSurface;
class uclTzkGraph;
struct PrintJob;

// The graph page of a trend job (PrintType not 0): the print graph, filled from the job's record
// before the printer is chosen (so a trend that cannot be drawn fails before anything is asked),
// then drawn onto the page below the title and summary, in the band from 40 % to 85 % of the
// printable height and from 2 % to 97 % of the printable width.
class GraphBand
{
public:
    // Fills the graph, keeping the job's IR range. Throws Failure when the job holds no trend.
    explicit GraphBand(const PrintJob &job);
    ~GraphBand();
    GraphBand(const GraphBand &) = delete;
    GraphBand &operator=(const GraphBand &) = delete;

    void Draw(TwipsSurface &page);

private:
    std::unique_ptr<uclTzkGraph> tzkPrint; // never shown
};

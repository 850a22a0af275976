// The four frame logs: FC16_RequestFlexGrid, FC16_ResponseFlexGrid,
// FC3_RequestFlexGrid and FC3_ResponseFlexGrid (tab "Write Multiple
// Register" and "Read Holding Register").
//
// Today: their header rows at load. The rows of the frames themselves (a
// pure frame -> row-texts function and the writing of the rows) join this
// module; the senders already call LogRequestRow, which is that seam.
#pragma once

#include <QByteArray>
#include <cstdint>

class FlexGrid;

class FrameLogs {
  public:
    FrameLogs(FlexGrid& FC16_RequestFlexGrid, FlexGrid& FC16_ResponseFlexGrid,
              FlexGrid& FC3_RequestFlexGrid, FlexGrid& FC3_ResponseFlexGrid);

    // Two rows each, the header row with the columns "No.", "TxID", "PID",
    // "Fld L.", "UID", "FC" and the log's own, centred, at their widths.
    void HeadColumns();

    // Seam: the request row of the frame just sent (function code 16 or 3),
    // in row r. Writes nothing yet.
    void LogRequestRow(uint8_t functionCode, int32_t r, const QByteArray& frame);

  private:
    FlexGrid& fc16Request_;
    FlexGrid& fc16Response_;
    FlexGrid& fc3Request_;
    FlexGrid& fc3Response_;
};

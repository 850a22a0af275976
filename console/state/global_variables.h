// Values that several windows share for the whole run: the settings loaded
// from Param.log at start and saved at the end, and the state of the
// firmware download and of the device library's socket.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "state/settings_record.h"

struct GlobalVariables {
    // Transfer buffer between Param.log and the values below.
    SettingsRecord ParamRecord;
    // The device address the console uses: what the connect dialog shows
    // and what the socket connects to.
    QString ServerIP;
    // Ranges of the position graph's axes.
    float GraphXmin = 0;
    float GraphXmax = 3000;
    float GraphYmin = 0;
    float GraphYmax = 3000;
    float GraphZmin = 0;
    float GraphZmax = 2000;
    // The graph's next point starts a new trace.
    bool FirstPointPending = false;
    // A firmware download is running, and the port list index it uses.
    bool DownloadBusy = false;
    uint8_t DownloadComIndex = 0;
    // The socket the device library handed out last.
    int32_t DeviceSocket = 0;

    // The six ranges in record order, and setting them.
    std::array<float, 6> GraphRanges() const;
    void SetGraphRanges(const std::array<float, 6>& ranges);
};

GlobalVariables& Globals();

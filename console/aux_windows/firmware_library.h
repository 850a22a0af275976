// The two device-library functions of a firmware download, NXK_LoadFile and
// NXK_LoadInfo, behind an interface that tests replace with a scripted one.
// The program's binding takes them from the device library loaded from the
// executable's folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class FirmwareLibrary {
  public:
    virtual ~FirmwareLibrary() = default;

    // Binds both functions: nullopt when both are there, else a description
    // naming the library or the function that is missing. Shows nothing.
    virtual std::optional<QString> Bind() = 0;

    // NXK_LoadFile(port, bootFile, firmwareFile): blocks for the whole
    // download, delivering the console's events between its steps. Only
    // after a successful Bind.
    virtual uint8_t LoadFile(uint8_t port, const QByteArray& bootFile,
                             const QByteArray& firmwareFile) = 0;

    // NXK_LoadInfo(total, current). Only after a successful Bind.
    virtual void LoadInfo(int32_t& total, int32_t& current) = 0;
};

// The binding in use: the one installed last, or the device library's.
FirmwareLibrary& FirmwareLibraryInUse();
// Installs a binding (tests); nullptr restores the device library's.
void SetFirmwareLibrary(FirmwareLibrary* library);

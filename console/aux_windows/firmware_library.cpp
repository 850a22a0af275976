/*
 * Binds NXK_LoadFile and NXK_LoadInfo from the device library on demand and serves them through
 * FirmwareLibraryInUse. That function returns the binding installed by SetFirmwareLibrary when
 * there is one, and otherwise a single device binding shared by the whole process.
 */
#include "aux_windows/firmware_library.h"

#include "platform/device_library.h"

namespace {

class DeviceFirmwareLibrary final : public FirmwareLibrary {
  public:
    std::optional<QString> Bind() override {
        QString missing;
        // A pointer once bound is kept, so a Bind after a failure looks up only what is still
        // missing. NXK_LoadInfo is tried only after NXK_LoadFile is bound.
        if (!loadFile_)
            loadFile_ =
                reinterpret_cast<LoadFileFn>(DeviceLibrary::TryBind("NXK_LoadFile", missing));
        if (!loadFile_) return missing;
        if (!loadInfo_)
            loadInfo_ =
                reinterpret_cast<LoadInfoFn>(DeviceLibrary::TryBind("NXK_LoadInfo", missing));
        if (!loadInfo_) return missing;
        return std::nullopt;
    }

    uint8_t LoadFile(uint8_t port, const QByteArray& bootFile,
                     const QByteArray& firmwareFile) override {
        if (!loadFile_) return kNotCalled;
        return loadFile_(port, bootFile.constData(), firmwareFile.constData());
    }

    void LoadInfo(int32_t& total, int32_t& current) override {
        // When unbound, total and current keep whatever values the caller had in them.
        if (loadInfo_) loadInfo_(&total, &current);
    }

  private:
    using LoadFileFn = unsigned char (*)(unsigned char, const char*, const char*);
    using LoadInfoFn = unsigned char (*)(int32_t*, int32_t*);
    // What an unbound LoadFile gives: no result of the library's.
    static constexpr uint8_t kNotCalled = 255;

    LoadFileFn loadFile_ = nullptr;
    LoadInfoFn loadInfo_ = nullptr;
};

FirmwareLibrary* g_installed = nullptr;

}  // namespace

FirmwareLibrary& FirmwareLibraryInUse() {
    static DeviceFirmwareLibrary device;
    return g_installed ? *g_installed : device;
}

void SetFirmwareLibrary(FirmwareLibrary* library) {
    g_installed = library;
}

// The controller's network settings (IP address, subnet mask, default
// gateway) and its IP filter (the range of client addresses it accepts), in
// the holding registers 20 to 30. Addresses pass as dotted decimal texts.
// These exports always address unit 1 and send their function-code-16 writes
// through SendFrame directly: the write-access gate never holds them back.
#include <cstdint>
#include <initializer_list>

#include "NX_K4720B_API.h"
#include "device_register_map.h"
#include "dotted_address.h"
#include "transport.h"

namespace nxk {
namespace {

using Map = DeviceRegisterMap;

constexpr uint8_t kSettingsUnit = 1;
constexpr uint8_t kWriteMultiple = 16;

// Writes `quantity` registers from `start`: the four octets of each text in
// order (an address takes two registers), zeros where there is no text.
int32_t WriteSettings(int32_t sock, uint16_t start, uint16_t quantity,
                      std::initializer_list<const char*> texts) {
    ResetFrame(sock);
    SetRequestHeader(kSettingsUnit, start, quantity);
    auto frame = Request();
    frame[kReqFunctionCode] = kWriteMultiple;
    std::size_t at = kReqData;
    for (const char* text : texts)
        for (uint8_t octet : ParseDottedAddress(text)) frame[at++] = octet;
    return SendFrame();
}

// Reads one address per output from `start` on; a failed read gives
// "0.0.0.0" in every output.
int32_t ReadAddresses(int32_t sock, uint16_t start, std::initializer_list<char*> outputs) {
    ResetFrame(sock);
    SetRequestHeader(kSettingsUnit, start, uint16_t(2 * outputs.size()));
    const int32_t result = SendReadHolding();
    std::size_t at = kRepData;
    for (char* out : outputs) {
        Octets octets{};
        if (result == kResultDone)
            for (uint8_t& octet : octets) octet = Reply()[at++];
        if (out) FormatDottedAddress(octets, out);
    }
    return result;
}

}  // namespace
}  // namespace nxk

using namespace nxk;

extern "C" int32_t NXK_Lock_IP(int32_t sock, const char* firstAddress, const char* lastAddress) {
    return WriteSettings(sock, Map::kIpFilterFirst, 4, {firstAddress, lastAddress});
}

extern "C" int32_t NXK_UnLock_IP(int32_t sock) {
    return WriteSettings(sock, Map::kIpFilterUnlock, 1, {});
}

extern "C" int32_t NXK_SetNET(int32_t sock, const char* ip, const char* mask, const char* gateway) {
    return WriteSettings(sock, Map::kIpAddress, 6, {ip, mask, gateway});
}

int32_t NXK_SetMask(uint32_t sock, const char* mask) {
    return WriteSettings(int32_t(sock), Map::kSubnetMask, 2, {mask});
}

int32_t NXK_SetGateway(uint32_t sock, const char* gateway) {
    return WriteSettings(int32_t(sock), Map::kDefaultGateway, 2, {gateway});
}

extern "C" int32_t NXK03_Read_LockIP(int32_t sock, char* firstAddress, char* lastAddress) {
    return ReadAddresses(sock, Map::kIpFilterFirst, {firstAddress, lastAddress});
}

extern "C" int32_t NXK03_GetNET(int32_t sock, char* ip, char* mask, char* gateway) {
    return ReadAddresses(sock, Map::kIpAddress, {ip, mask, gateway});
}

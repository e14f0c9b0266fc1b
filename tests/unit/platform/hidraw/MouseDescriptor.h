#pragma once

#include <cstdint>
#include <vector>

namespace torvik::test {

// The mouse's configuration interface: command report 0x60 (with the ID 64 bytes as shipped)
// and configuration report 0x61 (1041 bytes with the ID). A firmware that declares another
// length for report 0x60 is made by giving its data bytes.
inline std::vector<std::uint8_t> MouseDescriptor(std::uint8_t commandDataBytes = 63) {
    return {
        0x06, 0x01,
        0xFF,       // Usage Page (0xFF01)
        0x09, 0x02, // Usage (2)
        0xA1, 0x01, // Collection (Application)
        0x85, 0x60, //   Report ID (0x60)
        0x09, 0x01, //   Usage (1)
        0x15, 0x00, //   Logical Minimum (0)
        0x26, 0xFF,
        0x00,                   //   Logical Maximum (255)
        0x75, 0x08,             //   Report Size (8)
        0x95, commandDataBytes, //   Report Count
        0xB1, 0x02,             //   Feature (Data, Var, Abs)
        0x85, 0x61,             //   Report ID (0x61)
        0x09, 0x01,             //   Usage (1)
        0x96, 0x10,
        0x04,       //   Report Count (1040)
        0xB1, 0x02, //   Feature (Data, Var, Abs)
        0xC0,       // End Collection
    };
}

} // namespace torvik::test

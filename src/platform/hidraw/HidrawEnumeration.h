#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvik {

// The mouse's configuration collection.
inline constexpr std::uint32_t kMouseVendor = 0x22D4;
inline constexpr std::uint32_t kMouseProduct = 0x1316;
inline constexpr std::uint16_t kConfigUsagePage = 0xFF01;
inline constexpr std::uint16_t kConfigUsage = 0x0002;

// One hidraw node and what is needed to match it, all read from sysfs without opening the node.
struct HidrawCandidate {
    std::string node; // /dev/hidrawN
    std::uint32_t vendor = 0;
    std::uint32_t product = 0;
    std::vector<std::uint8_t> descriptor; // raw report descriptor
};

// Parses the value of the HID_ID uevent variable, "BBBB:VVVVVVVV:PPPPPPPP" in hex (hid-core
// prints it with "%04X:%08X:%08X"). False when it has another shape.
bool ParseHidId(std::string_view value, std::uint32_t& vendor, std::uint32_t& product);

// Fills vendor, product and descriptor from a hidraw device's sysfs folder: its "device" link
// leads to the hid device, whose uevent holds HID_ID and whose report_descriptor holds the raw
// descriptor. False when either is missing or HID_ID is malformed; node is left alone.
bool ReadHidrawCandidate(const std::string& hidrawSyspath, HidrawCandidate& candidate);

// True for the mouse's configuration collection: vendor and product match and one of the
// descriptor's top-level collections is the vendor page's usage 2.
//
// Unlike Windows, which gives each top-level collection its own device interface, Linux makes
// one hidraw node per HID device (one USB interface) carrying all of its top-level collections,
// so the vendor collection may share its node with, say, a keyboard collection.
bool IsMouseConfiguration(const HidrawCandidate& candidate);

// Fills vendor, product and descriptor of an open hidraw node from the node itself
// (HIDIOCGRAWINFO, HIDIOCGRDESCSIZE, HIDIOCGRDESC), for a node named by the user rather than
// found through udev. False, with errno set, when one of the calls fails.
bool ReadOpenNodeIdentity(int fd, HidrawCandidate& candidate);

// Every present hidraw node that has a readable hid parent, through libudev. Empty when udev
// cannot be reached.
std::vector<HidrawCandidate> EnumerateHidraw();

} // namespace torvik

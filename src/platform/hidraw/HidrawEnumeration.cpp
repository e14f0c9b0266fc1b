/*
 * Gathers the IDs and report descriptor of hidraw nodes and decides which node carries the mouse's
 * configuration collection. Two sources fill the same HidrawCandidate: EnumerateHidraw() walks
 * udev's list and reads sysfs without opening a node, while ReadOpenNodeIdentity() asks an already
 * open node by ioctl. Neither filters by device; that is left to IsMouseConfiguration(), which
 * works on the filled candidate alone.
 */
#include "platform/hidraw/HidrawEnumeration.h"

#include "platform/hidraw/ReportDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <libudev.h>
#include <linux/hidraw.h>
#include <memory>
#include <sys/ioctl.h>

namespace torvik {

namespace {

// HID_MAX_DESCRIPTOR_SIZE: the kernel never exposes a longer descriptor.
constexpr std::size_t kMaxDescriptorSize = HID_MAX_DESCRIPTOR_SIZE;

// The whole field must be hex digits: from_chars takes no sign, blank or 0x prefix here, stops at
// the first other character, and reports an error above 32 bits.
bool ParseHexField(std::string_view field, std::uint32_t& value) {
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, 16);
    return !field.empty() && error == std::errc{} && stop == end;
}

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

} // namespace

bool ParseHidId(std::string_view value, std::uint32_t& vendor, std::uint32_t& product) {
    const std::size_t first = value.find(':');
    // For "0003:000022D4:00001316" the colons are at 4 and 13, so the vendor is the 8 characters
    // from 5 and the product everything from 14. A third colon would fall into the product field
    // and fail there.
    const std::size_t second = value.find(':', first == std::string_view::npos ? 0 : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) {
        return false;
    }
    std::uint32_t bus = 0, parsedVendor = 0, parsedProduct = 0;
    if (!ParseHexField(value.substr(0, first), bus) ||
        !ParseHexField(value.substr(first + 1, second - first - 1), parsedVendor) ||
        !ParseHexField(value.substr(second + 1), parsedProduct)) {
        return false;
    }
    // Written only once all three fields have parsed, so a malformed value leaves the caller's
    // variables as they were.
    vendor = parsedVendor;
    product = parsedProduct;
    return true;
}

bool ReadHidrawCandidate(const std::string& hidrawSyspath, HidrawCandidate& candidate) {
    const std::string hidDevice = hidrawSyspath + "/device";
    std::ifstream uevent(hidDevice + "/uevent");
    bool haveId = false;
    std::uint32_t vendor = 0, product = 0;
    for (std::string line; std::getline(uevent, line);) {
        constexpr std::string_view key = "HID_ID=";
        if (line.starts_with(key)) {
            haveId = ParseHidId(std::string_view(line).substr(key.size()), vendor, product);
            break;
        }
    }
    if (!haveId) {
        return false;
    }

    std::ifstream file(hidDevice + "/report_descriptor", std::ios::binary);
    if (!file) {
        return false;
    }
    std::vector<std::uint8_t> descriptor(kMaxDescriptorSize);
    file.read(reinterpret_cast<char*>(descriptor.data()),
              static_cast<std::streamsize>(descriptor.size()));
    // The buffer starts at the largest size a descriptor can have; gcount() cuts it to what was
    // read, so no zero padding is later parsed as part of the descriptor.
    descriptor.resize(static_cast<std::size_t>(file.gcount()));

    candidate.vendor = vendor;
    candidate.product = product;
    candidate.descriptor = std::move(descriptor);
    return true;
}

bool IsMouseConfiguration(const HidrawCandidate& candidate) {
    if (candidate.vendor != kMouseVendor || candidate.product != kMouseProduct) {
        return false;
    }
    const std::vector<HidUsage> collections = TopLevelCollections(candidate.descriptor);
    return std::ranges::find(collections, HidUsage{kConfigUsagePage, kConfigUsage}) !=
           collections.end();
}

bool ReadOpenNodeIdentity(int fd, HidrawCandidate& candidate) {
    hidraw_devinfo info{};
    int size = 0;
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0 || ::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0) {
        return false;
    }
    // The kernel never declares more than HID_MAX_DESCRIPTOR_SIZE; a node that does is not hidraw.
    if (size < 0 || static_cast<std::size_t>(size) > kMaxDescriptorSize) {
        errno = EINVAL;
        return false;
    }
    auto descriptor = std::make_unique<hidraw_report_descriptor>();
    // HIDIOCGRDESC reads this field to know how many bytes to copy, so it must be set before the
    // call.
    descriptor->size = static_cast<std::uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, descriptor.get()) < 0) {
        return false;
    }
    // hidraw_devinfo holds the IDs as signed 16-bit fields.
    candidate.vendor = static_cast<std::uint16_t>(info.vendor);
    // Without the cast an ID such as 0x8001 would widen to 0xFFFF8001 and no longer equal the same
    // ID read through sysfs.
    candidate.product = static_cast<std::uint16_t>(info.product);
    candidate.descriptor.assign(descriptor->value, descriptor->value + size);
    return true;
}

std::vector<HidrawCandidate> EnumerateHidraw() {
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context) {
        return {};
    }
    std::unique_ptr<udev_enumerate, UdevDeleter> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return {};
    }

    std::vector<HidrawCandidate> candidates;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        const char* syspath = udev_list_entry_get_name(entry);
        std::unique_ptr<udev_device, UdevDeleter> device(
            udev_device_new_from_syspath(context.get(), syspath));
        // A device unplugged since the scan gives a null device and is skipped. The path belongs
        // to the device object, so it is copied into candidate.node before that object is released
        // at the end of the pass.
        const char* devnode = device ? udev_device_get_devnode(device.get()) : nullptr;
        HidrawCandidate candidate;
        if (devnode != nullptr && ReadHidrawCandidate(syspath, candidate)) {
            candidate.node = devnode;
            candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

} // namespace torvik

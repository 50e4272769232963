#include "tests/support/AccessDenied.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace dorvane::test {
namespace {

// The rights by which root reads, writes and lists whatever the mode says, both in the first of the words.
constexpr std::uint32_t kOverrides = 1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH;
static_assert(CAP_DAC_OVERRIDE < 32 && CAP_DAC_READ_SEARCH < 32);

using Capabilities = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;

// Of the calling thread. The C library has no wrappers for these calls; each answers whether it worked.
bool get(Capabilities& capabilities) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, capabilities.data()) == 0;
}
bool set(Capabilities& capabilities) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, capabilities.data()) == 0;
}

}  // namespace

AccessDenied::AccessDenied(std::filesystem::path path, What what)
    : path_(std::move(path)), mode_(std::filesystem::status(path_).permissions()) {
    using std::filesystem::perms;
    Capabilities capabilities{};
    if (!get(capabilities)) throw std::system_error(errno, std::system_category(), "capget");
    overrides_ = capabilities[0].effective & kOverrides;
    capabilities[0].effective &= ~kOverrides;
    if (!set(capabilities)) throw std::system_error(errno, std::system_category(), "capset");
    std::filesystem::permissions(path_,
                                 what == Listing ? perms::owner_write | perms::owner_exec : perms::none);
}

AccessDenied::~AccessDenied() {
    Capabilities capabilities{};
    if (get(capabilities)) {
        capabilities[0].effective |= overrides_;
        set(capabilities);
    }
    std::error_code gone;
    std::filesystem::permissions(path_, mode_, gone);
}

}  // namespace dorvane::test

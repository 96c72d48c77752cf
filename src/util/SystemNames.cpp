#include "SystemNames.h"

#include <cerrno>
#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string LoggedOnUserName() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings live in the buffer; a large user database entry needs a larger one.
    while (true) {
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || entry.pw_name == nullptr)
            return {};
        return entry.pw_name;
    }
}

std::string ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name) != 0)
        return {};
    // A name that filled the buffer may lack its terminator.
    name[HOST_NAME_MAX] = '\0';
    return name;
}

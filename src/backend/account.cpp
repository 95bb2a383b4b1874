// SPDX-License-Identifier: GPL-3.0-or-later
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "backend.h"

namespace backend {
namespace {

// Must be called straight after the failed call, before anything else can change errno.
std::string Reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

}  // namespace

// Returns nothing for a name out of bounds, for an unknown user, or for a lookup that fails.
std::optional<Account> FindAccount(const std::string& name) {
    // A user name CUPS passes is at most 255 bytes and holds no NUL (getpwnam would stop there).
    if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos) return {};
    // sysconf gives -1 where the system sets no size; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // On ERANGE the buffer doubles, up to 1 MiB. Any other result ends the loop, and a null
    // `found` means no entry.
    while (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found) return {};
    return Account{found->pw_uid, found->pw_gid, found->pw_name};
}

// Scans lines of login.defs text for UID_MIN, skipping leading blanks, and returns 1000 when none
// is valid. For "UID_MIN\t500 # note" it returns 500. "UID_MINIMUM 5" is skipped, since a blank
// must follow the key.
uid_t FirstUserId(std::string_view loginDefs) {
    constexpr uid_t kUsual = 1000;
    constexpr std::string_view kKey = "UID_MIN";
    constexpr std::string_view kBlank = " \t";
    uid_t found = kUsual;
    while (!loginDefs.empty()) {
        const std::size_t end = loginDefs.find('\n');
        std::string_view line = loginDefs.substr(0, end);
        // The last line may lack a newline; then the whole remainder is taken.
        loginDefs.remove_prefix(end == std::string_view::npos ? loginDefs.size() : end + 1);
        line.remove_prefix(std::min(line.find_first_not_of(kBlank), line.size()));
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        const std::size_t value = line.find_first_not_of(kBlank);
        if (value == 0 || value == std::string_view::npos) continue;
        line.remove_prefix(value);
        const std::size_t digits = line.find_first_not_of("0123456789");
        const std::string_view number = line.substr(0, digits);
        // Up to 9 digits always fit stoul's range. The number must end at a blank, a '#' or the
        // line's end.
        if (number.empty() || number.size() > 9 ||
            (digits != std::string_view::npos && kBlank.find(line[digits]) == std::string_view::npos &&
             line[digits] != '#'))
            continue;
        // The last setting counts, as for the tools that read the file; root is never a user.
        found = std::max<uid_t>(1, static_cast<uid_t>(std::stoul(std::string(number))));
    }
    return found;
}

// Groups are set before the user ids, since once the ids are dropped the process can no longer
// change its groups. All three ids of each kind are set, so the saved ids cannot bring root back.
bool BecomeUser(const Account& account, std::string& why) {
    if (account.uid == 0) {
        why = "jobs of root are not taken: the backend never writes as root";
        return false;
    }
    if (initgroups(account.name.c_str(), account.gid) != 0)
        return why = Reason("initgroups"), false;
    if (setresgid(account.gid, account.gid, account.gid) != 0)
        return why = Reason("setresgid"), false;
    if (setresuid(account.uid, account.uid, account.uid) != 0)
        return why = Reason("setresuid"), false;
    uid_t real, effective, saved;
    gid_t realGroup, effectiveGroup, savedGroup;
    // Reads the ids back and requires each of the six to match the account.
    if (getresuid(&real, &effective, &saved) != 0 ||
        getresgid(&realGroup, &effectiveGroup, &savedGroup) != 0 || real != account.uid ||
        effective != account.uid || saved != account.uid || realGroup != account.gid ||
        effectiveGroup != account.gid || savedGroup != account.gid) {
        why = "the user's ids did not take";
        return false;
    }
    // Both calls are expected to fail. Success of either means root can still be regained, so the
    // switch is refused.
    if (setuid(0) == 0 || seteuid(0) == 0) {
        why = "root could be had back after giving it up";
        return false;
    }
    return true;
}

}  // namespace backend

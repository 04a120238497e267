/*
 * Lets one process per title hold a file lock, and lets a later process ask the holder to come
 * forward. Acquire takes the lock and starts a thread that listens on a local socket; AskToRaise,
 * called in the other process, derives the same socket path from the title and sends a short
 * request. The lock alone decides who is first, so a socket that cannot be set up costs only the
 * raise request. Release undoes it all and also runs on destruction.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr char RAISE_REQUEST[] = "raise\n";

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The terminator has to fit too, so a path exactly as long as the array is refused rather than
    // cut short.
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::RuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (xdg && xdg[0] == '/' && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) return xdg;
    const std::string folder = "/tmp/tessaramune-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return folder;
}

std::string InstanceLock::BaseName(const std::string& title) {
    // Readable characters kept, the rest folded into a hash so that titles
    // that differ only in non-ASCII characters still get their own lock.
    std::string safe;
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : title) {
        hash = (hash ^ c) * 1099511628211ull;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        // The name shows at most the first 40 bytes, but the hash above takes in each byte, so
        // long titles with the same beginning still differ.
        if (safe.size() < 40) safe += plain ? char(c) : '_';
    }
    char tail[20];
    std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
    return "tessaramune-" + safe + tail;
}

// Returns false only when the lock cannot be taken. The callback runs on the listener thread, so
// it must be fit to run beside the caller's own code, and it must not call Release, which would
// join the thread it is running on.
bool InstanceLock::Acquire(const std::string& title, std::function<void()> onRaise) {
    Release();
    const std::string base = RuntimeFolder() + "/" + BaseName(title);
    const std::string lockPath = base + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // No runtime folder to lock in: run rather than refuse.
    // The kernel drops this lock when the descriptor closes, also after a crash, so a leftover
    // lock file does not block the next start.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    m_onRaise = std::move(onRaise);
    m_socketPath = base + ".sock";
    sockaddr_un addr;
    if (!FillAddress(m_socketPath, addr)) return true;
    // The lock is ours, so a socket file left behind by a crashed run is stale.
    ::unlink(m_socketPath.c_str());
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return true;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 4) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return true;
    }
    // An earlier Release may have left this set, and the new thread would then end at once.
    m_stopping = false;
    m_listener = std::thread([this] { Listen(); });
    return true;
}

void InstanceLock::Listen() {
    while (!m_stopping) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The short timeout lets the loop notice m_stopping within about 100 ms when nobody
        // connects.
        const int r = ::poll(&p, 1, 100);
        if (r <= 0) continue;
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        char buffer[16] = {};
        pollfd c{client, POLLIN, 0};
        // A client that connects and sends nothing holds up the loop for at most half a second.
        if (::poll(&c, 1, 500) > 0) {
            const ssize_t n = ::read(client, buffer, sizeof buffer - 1);
            if (n > 0 && std::strncmp(buffer, RAISE_REQUEST, sizeof RAISE_REQUEST - 1) == 0 && m_onRaise) m_onRaise();
        }
        ::close(client);
    }
}

// True means that the request was written, not that the window has come forward.
bool InstanceLock::AskToRaise(const std::string& title) {
    sockaddr_un addr;
    if (!FillAddress(RuntimeFolder() + "/" + BaseName(title) + ".sock", addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::write(fd, RAISE_REQUEST, sizeof RAISE_REQUEST - 1) == ssize_t(sizeof RAISE_REQUEST - 1);
    ::close(fd);
    return ok;
}

// The thread is joined before its socket is closed, as it still polls that descriptor. The lock
// goes last, so the socket file removed here cannot be one that a new holder has just made.
void InstanceLock::Release() {
    if (m_listener.joinable()) {
        m_stopping = true;
        m_listener.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(m_socketPath.c_str());
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

}  // namespace platform

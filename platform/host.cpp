#include "platform/host.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<Host*> g_host{nullptr};
}

Host* GetHost() { return g_host.load(std::memory_order_acquire); }
void SetHost(Host* host) { g_host.store(host, std::memory_order_release); }

}  // namespace platform

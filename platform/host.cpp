/*
 * Keeps the process-wide host pointer and asks message boxes through it: AskPlayer echoes the box,
 * tries the current host, and takes DefaultAnswer when there is no host or it returns nullopt.
 */
#include "platform/host.h"

#include <atomic>
#include <cstdio>

#include "platform/event_host.h"

namespace platform {
namespace {
std::atomic<Host*> g_host{nullptr};
std::atomic<bool> g_echo{true};
}  // namespace

// The acquire pairs with the release in SetHost, so a thread that sees the pointer also sees the
// host's construction.
Host* GetHost() { return g_host.load(std::memory_order_acquire); }
void SetHost(Host* host) { g_host.store(host, std::memory_order_release); }

MessageBoxAnswer DefaultAnswer(MessageBoxButtons buttons) {
    return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
}

const char* AnswerName(MessageBoxAnswer answer) {
    // Indexed by the enum's value, so the order must stay that of MessageBoxAnswer.
    static const char* names[] = {"OK", "Cancel", "Yes", "No"};
    return names[int(answer)];
}

void SetMessageBoxEcho(bool echo) { g_echo = echo; }

MessageBoxAnswer AskPlayer(const std::string& text, const std::string& caption, MessageBoxButtons buttons,
                           MessageBoxIcon icon) {
    const bool echo = g_echo;
    if (echo) std::fprintf(stderr, "message box: [%s] %s\n", ToDisplayText(caption).c_str(), ToDisplayText(text).c_str());
    Host* host = GetHost();
    if (auto answer = host ? host->ShowMessageBox(text, caption, buttons, icon) : std::nullopt) return *answer;
    const MessageBoxAnswer answer = DefaultAnswer(buttons);
    if (echo) std::fprintf(stderr, "message box: could not be shown; answered %s\n", AnswerName(answer));
    return answer;
}

}  // namespace platform

#include "core/system/ReadEpochs.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

namespace Modules::General {

namespace {

std::mutex& SlotsLock() {
    static std::mutex lock;
    return lock;
}

ReadEpochs::Slot*& Slots() {
    static ReadEpochs::Slot* head = nullptr;
    return head;
}

// Whether writers can fence every thread of the process; asked once.
bool ProcessBarrierAvailable() {
    static const bool available = [] {
        const long commands = syscall(__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        if (commands < 0 || !(commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
        return syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    }();
    return available;
}

}  // namespace

// Unlinks the thread's slot when the thread ends.
struct SlotOwner {
    ReadEpochs::Slot* slot = nullptr;
    ~SlotOwner() {
        if (!slot) return;
        std::lock_guard lock(SlotsLock());
        for (ReadEpochs::Slot** link = &Slots(); *link; link = &(*link)->next) {
            if (*link == slot) {
                *link = slot->next;
                break;
            }
        }
        delete slot;
        ReadEpochs::current_ = nullptr;
        ReadEpochs::slotGone_ = true;
    }
};

namespace {
thread_local SlotOwner owner;
}  // namespace

ReadEpochs::Slot* ReadEpochs::RegisterThread() noexcept {
    if (!ProcessBarrierAvailable()) readersFence_.store(true, std::memory_order_relaxed);
    auto* slot = new Slot;
    {
        std::lock_guard lock(SlotsLock());
        slot->next = Slots();
        Slots() = slot;
    }
    if (!slotGone_) owner.slot = slot;  // else it stays linked until the process ends
    current_ = slot;
    return slot;
}

std::uint64_t ReadEpochs::OldestReader() {
    if (ProcessBarrierAvailable() && syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
        // Readers that entered without a fence may not show yet: free nothing this time.
        readersFence_.store(true, std::memory_order_relaxed);
        return 0;
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::uint64_t oldest = UINT64_MAX;
    std::lock_guard lock(SlotsLock());
    for (const Slot* slot = Slots(); slot; slot = slot->next) {
        const std::uint64_t active = slot->active.load(std::memory_order_acquire);
        if (active != 0 && active < oldest) oldest = active;
    }
    return oldest;
}

}  // namespace Modules::General

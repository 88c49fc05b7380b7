#pragma once

#include <atomic>
#include <cstdint>

namespace Modules::General {

// Lets readers on any thread use shared records without a lock or a reference count while writers
// replace them. A reader marks the span in which it may hold records with a ReadSection (nestable,
// one relaxed store to a slot of its own thread on entry and one on exit, no atomic
// read-modify-write). A writer that has unpublished a record tags it with Retire() and frees it once
// OldestReader() has moved past the tag. Writers never wait for readers: a record still possibly
// held is simply freed by a later pass.
//
// The writer side makes every reader's slot store visible with one process-wide memory barrier
// (membarrier), so readers need no fence of their own; where the system refuses it, readers fence.
class ReadEpochs {
public:
    struct alignas(64) Slot {
        std::atomic<std::uint64_t> active{0};  // the epoch read on entry; 0 outside any section
        std::uint32_t depth = 0;               // touched by the owning thread only
        Slot* next = nullptr;
    };

    class ReadSection {
    public:
        ReadSection() noexcept {
            Slot* slot = current_;
            if (!slot) slot = RegisterThread();
            slot_ = slot;
            if (slot->depth++ == 0) {
                slot->active.store(epoch_.load(std::memory_order_acquire), std::memory_order_relaxed);
                if (readersFence_.load(std::memory_order_relaxed)) {
                    std::atomic_thread_fence(std::memory_order_seq_cst);
                } else {
                    std::atomic_signal_fence(std::memory_order_seq_cst);
                }
            }
        }
        ~ReadSection() {
            if (--slot_->depth == 0) slot_->active.store(0, std::memory_order_release);
        }
        ReadSection(const ReadSection&) = delete;
        ReadSection& operator=(const ReadSection&) = delete;

    private:
        Slot* slot_;
    };

    // The tag of a record just unpublished: readers that entered at this epoch or before may hold it.
    static std::uint64_t Retire() { return epoch_.fetch_add(1, std::memory_order_seq_cst); }
    // The oldest epoch any reader now in a section entered at (UINT64_MAX when none is): records
    // tagged before it can be freed.
    static std::uint64_t OldestReader();

private:
    static Slot* RegisterThread() noexcept;

    static inline std::atomic<std::uint64_t> epoch_{1};
    static inline std::atomic<bool> readersFence_{false};
    static inline thread_local Slot* current_ = nullptr;
    // Set once the thread's slot went with the thread's other objects: a reader running later in
    // the thread's end (a destructor resolving a service) gets a slot that stays for the process.
    static inline thread_local bool slotGone_ = false;
    friend struct SlotOwner;
};

}  // namespace Modules::General

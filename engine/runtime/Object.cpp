/*
 * Numbers engine objects from 1 and clears their shared life token on destruction.
 */
#include "engine/runtime/Object.h"

#include <atomic>

namespace loom {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(g_nextId.fetch_add(1)) {}

Object::~Object() { token_->alive = false; }

}  // namespace loom

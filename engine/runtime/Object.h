#pragma once

#include <cstdint>
#include <memory>

namespace loom {

// Shared between an engine object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything the engine owns and hands out handles to: scene objects and components.
// Engine objects are neither copied nor moved; their owner (a scene, a parent object, an object for
// its components) deletes them, and handles (see Handle.h) read as empty from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused.
    std::uint64_t InstanceId() const { return id_; }

    // True from a call to Destroy until the object is actually deleted at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    bool destroyRequested_ = false;

private:
    friend class Engine;
    friend class SceneObject;
    // Handles read as empty from here on; done before deletion starts, so code run by destructors
    // finds no half-destroyed object through a handle.
    void MarkDead() { token_->alive = false; }

    std::shared_ptr<LifeToken> token_;
    std::uint64_t id_;
};

}  // namespace loom

#pragma once

#include <memory>

namespace engine {

namespace detail {
class World;
}

// The base of everything the engine owns and hands out (objects and components). Its life token expires
// the moment the engine frees it, which is what Ref<T> and Event read.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> LifeToken() const { return life_; }
    // False once freed, and for an object the engine never took over.
    bool IsAlive() const { return !life_.expired(); }

private:
    friend class detail::World;
    std::weak_ptr<const void> life_;
};

} // namespace engine
